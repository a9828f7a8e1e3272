#pragma once
// The branch dialog over its core model: the forward pipe of a joint (length, elbows), its
// subsystem and its name. The widgets only mirror the model; the model filters, checks and writes.
#include <QDialog>

class CAddBranchDlgModel;
class QLabel;
class QLineEdit;
class QPushButton;

class CAddBranchDlg : public QDialog {
    Q_OBJECT
public:
    CAddBranchDlg(CAddBranchDlgModel& model, QWidget* parent = nullptr);

    CAddBranchDlgModel& Model() { return m_model; }
    QLineEdit* LengthEdit() const { return m_pLength; }
    QLineEdit* ElbowsEdit() const { return m_pElbows; }
    QLineEdit* SubsystemEdit() const { return m_pSubsystem; }
    QLineEdit* NameEdit() const { return m_pName; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnOK();
    // Leaving a field: the model's check, told whether the focus goes to Cancel.
    void LeaveField(QLineEdit* edit, QWidget* newFocus, Qt::FocusReason reason);

    CAddBranchDlgModel& m_model;
    QLineEdit* m_pLength;
    QLineEdit* m_pElbows;
    QLineEdit* m_pSubsystem;
    QLineEdit* m_pName;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    // A refused name put the focus back while a click on OK was starting: that click does not count.
    bool m_bSwallowOkPress = false;
};
