#pragma once
// The electrical configuration window over its core model: subsystem chooser, L1/L2/L3 radios for
// the selected single-phase rows, the two unit lists and an in-place conductor chooser.
#include <QDialog>

#include <functional>

#include "dialogs/PowerSupplySettingsDlgModel.h"
#include "electrical/PowerSystem.h"

class QButtonGroup;
class QComboBox;
class QPushButton;
class QTableWidget;

class CPowerSupplySettingsDlg : public QDialog {
    Q_OBJECT
public:
    CPowerSupplySettingsDlg(CPowerSupplySettingsDlgModel& model, QWidget* parent = nullptr);
    ~CPowerSupplySettingsDlg() override;
    CPowerSupplySettingsDlgModel& Model() { return m_model; }
    QComboBox* SubsystemChooser() const { return m_pSubsystem; }
    QTableWidget* SinglePhaseList() const { return m_pSingle; }
    QTableWidget* ThreePhaseList() const { return m_pThree; }
    QPushButton* OkButton() const { return m_pOk; }
    // The open in-place chooser, or null.
    QComboBox* Chooser() const;

    // Double-click on a cell of the single-phase list.
    void OnDoubleClick(int nRow, int nColumn);
    // The chooser lost the focus: its text goes to the row.
    void CloseChooser();
    void OnOK();

private:
    void FillLists();

    CPowerSupplySettingsDlgModel& m_model;
    QComboBox* m_pSubsystem;
    QTableWidget* m_pSingle;
    QTableWidget* m_pThree;
    QButtonGroup* m_pPhases;
    QPushButton* m_pOk;
    bool m_bClosing = false;  // the chooser may lose the focus while the window is torn down
};

// The dialog as the power-supply model opens it; exec runs it modally (tests script it).
class CElectricalDialogView : public CElectricalDialog {
public:
    using FExec = std::function<int(CPowerSupplySettingsDlg&)>;
    CElectricalDialogView(CEngineContext& context, const std::string& strCurSubsystem, QWidget* parent, FExec exec)
        : m_context(context), m_strCurSubsystem(strCurSubsystem), m_pParent(parent), m_exec(std::move(exec)) {}
    bool DoModal(CPowerSystem& power) override;
    bool Confirmed() const { return m_bConfirmed; }

private:
    bool m_bConfirmed = false;
    CEngineContext& m_context;
    std::string m_strCurSubsystem;
    QWidget* m_pParent;
    FExec m_exec;
};
