#pragma once
// The delete dialog over its core model: delete the unit and connect the one downstream, or the
// unit with everything downstream.
#include <QDialog>

class CDelUnitDlgModel;
class QPushButton;
class QRadioButton;

class CDelUnitDlg : public QDialog {
    Q_OBJECT
public:
    CDelUnitDlg(CDelUnitDlgModel& model, QWidget* parent = nullptr);

    QRadioButton* KeepDownstreamButton() const { return m_pKeep; }
    QRadioButton* DeleteAllButton() const { return m_pAll; }
    QRadioButton* DeleteChildrenButton() const { return m_pChildren; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

private:
    CDelUnitDlgModel& m_model;
    QRadioButton* m_pKeep;
    QRadioButton* m_pAll;
    QRadioButton* m_pChildren;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
};
