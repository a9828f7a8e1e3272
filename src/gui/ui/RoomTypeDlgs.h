#pragma once
// The room-type list and edit windows over their core models. The list's Add and Edit open the
// edit window; Delete asks and removes; the catalogue writes are the models'.
#include <QDialog>

#include <functional>

#include "dialogs/RoomTypeDlgModels.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

class CRoomTypeEditDlg : public QDialog {
    Q_OBJECT
public:
    CRoomTypeEditDlg(CRoomTypeEditDlgModel& model, QWidget* parent = nullptr);
    CRoomTypeEditDlgModel& Model() { return m_model; }
    QLineEdit* NameEdit() const { return m_pName; }
    QLineEdit* CoolLoadEdit() const { return m_pCoolLoad; }
    QLineEdit* WindLoadEdit() const { return m_pWindLoad; }
    QPushButton* OkButton() const { return m_pOk; }

private:
    CRoomTypeEditDlgModel& m_model;
    QLineEdit* m_pName;
    QLineEdit* m_pCoolLoad;
    QLineEdit* m_pWindLoad;
    QPushButton* m_pOk;
};

class CRoomTypeListDlg : public QDialog {
    Q_OBJECT
public:
    CRoomTypeListDlg(CRoomTypeListDlgModel& model, QWidget* parent = nullptr);
    CRoomTypeListDlgModel& Model() { return m_model; }
    QTableWidget* List() const { return m_pList; }
    QPushButton* Button(const char* name) const;

    // Runs the edit window modally (tests script it).
    std::function<int(CRoomTypeEditDlg&)> m_execEdit;

    void OnAdd();
    void OnEdit();
    void OnDelete();

private:
    bool RunEdit(CRoomTypeEditDlgModel& edit);
    void FillList();

    CRoomTypeListDlgModel& m_model;
    QTableWidget* m_pList;
};
