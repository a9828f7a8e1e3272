#pragma once
// The adapter-board dialog over its core model: the subsystem combo, the grid of indoor units
// against boards (each board cell shows whether the row's unit is on that board), the check
// button with its message list, OK and Cancel.
#include <QDialog>
#include <QPixmap>

class CIdusAssignDlgModel;
class QComboBox;
class QListWidget;
class QPushButton;
class QTableWidget;

class CIdusAssignDlg : public QDialog {
    Q_OBJECT
public:
    CIdusAssignDlg(CIdusAssignDlgModel& model, QWidget* parent = nullptr);

    CIdusAssignDlgModel& Model() { return m_model; }
    QComboBox* Combo() const { return m_pCombo; }
    QTableWidget* Grid() const { return m_pGrid; }
    QPushButton* CheckButton() const { return m_pCheck; }
    QListWidget* MessageList() const { return m_pMessages; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

    // The marks a board cell shows: the unit is on the board, or it is not.
    static QPixmap BoardMark(bool bAssigned);

private:
    void FillGrid();
    void ShowMessages();

    CIdusAssignDlgModel& m_model;
    QComboBox* m_pCombo;
    QTableWidget* m_pGrid;
    QPushButton* m_pCheck;
    QListWidget* m_pMessages;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
};
