#pragma once
// The other-model dialog over its core model: one line per model, OK takes the selected line.
#include <QDialog>

class COtherModelSelDlgModel;
class QListWidget;
class QPushButton;

class COtherModelSelDlg : public QDialog {
    Q_OBJECT
public:
    COtherModelSelDlg(COtherModelSelDlgModel& model, QWidget* parent = nullptr);

    QListWidget* List() const { return m_pList; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

private:
    COtherModelSelDlgModel& m_model;
    QListWidget* m_pList;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
};
