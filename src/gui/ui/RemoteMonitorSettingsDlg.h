#pragma once
// The remote-monitoring configuration window over its core model: the subsystem list with the
// in-place used-board editor, the communication distance and the optional controllers.
#include <QDialog>

#include <array>
#include <functional>

#include "dialogs/RemoteMonitorSettingsDlgModel.h"

class CEngineContext;
class CFieldLeaveWatcher;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class CRemoteMonitorSettingsDlg : public QDialog {
    Q_OBJECT
public:
    CRemoteMonitorSettingsDlg(CRemoteMonitorSettingsDlgModel& model, QWidget* parent = nullptr);
    CRemoteMonitorSettingsDlgModel& Model() { return m_model; }
    QTableWidget* List() const { return m_pList; }
    QLineEdit* DistanceEdit() const { return m_pDistance; }
    QCheckBox* OptionBox(int nOption) const { return m_boxes[nOption]; }
    QPushButton* OkButton() const { return m_pOk; }
    // The used-board editor while it is open, else null.
    QLineEdit* UsedBoardsEditor() const { return m_pEditor; }

    // A double click on a cell: column 4 opens the editor where the model allows it.
    void OnCellDoubleClicked(int nRow, int nColumn);
    void OnOK();

private:
    // The editor is left: false when its text was refused (the model has shown why).
    bool LeaveEditor();
    void ShowOptions();

    CRemoteMonitorSettingsDlgModel& m_model;
    QTableWidget* m_pList;
    QLineEdit* m_pDistance;
    std::array<QCheckBox*, REMOTE_OPTION_COUNT> m_boxes{};
    QPushButton* m_pOk;
    CFieldLeaveWatcher* m_pWatcher;
    QLineEdit* m_pEditor = nullptr;
};

// The command's side of the dialog: a model over the settings and the window, run modally (exec
// replaces the modal run in tests).
class CRemoteMonitorDialogView : public CRemoteMonitorDialog {
public:
    using FExec = std::function<int(CRemoteMonitorSettingsDlg&)>;
    CRemoteMonitorDialogView(CEngineContext& context, QWidget* parent, FExec exec)
        : m_context(context), m_pParent(parent), m_exec(std::move(exec)) {}
    bool DoModal(CRemoteMonitorSettings& settings) override;

private:
    CEngineContext& m_context;
    QWidget* m_pParent;
    FExec m_exec;
};
