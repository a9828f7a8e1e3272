#pragma once
// The dialogs the editing commands open, shown modally over the diagram. Each runs through a
// hook when one is set (tests answer the dialogs there), else with exec().
#include <functional>

#include "dialogs/EditDialogs.h"

class CAddBranchDlg;
class CDelUnitDlg;
class CEditPipeDlg;
class COtherModelSelDlg;
class QWidget;

class CDiagramDialogs : public CEditDialogs {
public:
    explicit CDiagramDialogs(QWidget* parent) : m_pParent(parent) {}

    bool RunBranchDialog(CAddBranchDlgModel& dialog) override;
    bool RunPipeDialog(CEditPipeDlgModel& dialog) override;
    bool RunDeleteDialog(CDelUnitDlgModel& dialog) override;
    bool RunIDUDialog(CAddIDUDlgModel& dialog) override;
    bool RunODUDialog(CAddODUDlgModel& dialog) override;
    bool RunOtherModelDialog(COtherModelSelDlgModel& dialog) override;
    bool RunIdusAssignDialog(CIdusAssignDlgModel& dialog) override;
    bool RunReselectDialog(CRecomModsDlgModel& dialog) override;
    bool RunHydroBoxDialog(CAddHydroBoxDlgModel& dialog) override;

    std::function<int(CAddBranchDlg&)> m_execBranch;
    std::function<int(CEditPipeDlg&)> m_execPipe;
    std::function<int(CDelUnitDlg&)> m_execDelete;
    std::function<int(COtherModelSelDlg&)> m_execOtherModel;
    std::function<int(class CAddIDUDlg&)> m_execIDU;
    std::function<int(class CAddODUDlg&)> m_execODU;
    std::function<int(class CIdusAssignDlg&)> m_execIdusAssign;
    std::function<int(class RecomModsDlg&)> m_execReselect;
    std::function<int(class CAddHydroBoxDlg&)> m_execHydroBox;

private:
    QWidget* m_pParent;
};
