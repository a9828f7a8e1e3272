#pragma once
// The pipe dialog over its core model: a pipe's length and elbows, shown read-only.
#include <QDialog>

class CEditPipeDlgModel;
class QLineEdit;
class QPushButton;

class CEditPipeDlg : public QDialog {
    Q_OBJECT
public:
    CEditPipeDlg(CEditPipeDlgModel& model, QWidget* parent = nullptr);

    QLineEdit* LengthEdit() const { return m_pLength; }
    QLineEdit* ElbowsEdit() const { return m_pElbows; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

private:
    CEditPipeDlgModel& m_model;
    QLineEdit* m_pLength;
    QLineEdit* m_pElbows;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
};
