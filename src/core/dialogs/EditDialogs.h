#pragma once
// The dialogs over their models: the window layer shows each dialog, tests and the edit script
// answer them. Each Run… returns true when the dialog was closed with OK (the model's OK step has
// then succeeded). The commands' requests (CCommandDialogs) are answered here by building the
// model of the dialog asked for and running it.
#include <string>

#include "editing/CommandDialogs.h"

class CAddBranchDlgModel;
class CAddHydroBoxDlgModel;
class CAddIDUDlgModel;
class CAddODUDlgModel;
class CDelUnitDlgModel;
class CEditPipeDlgModel;
class CIdusAssignDlgModel;
class COtherModelSelDlgModel;
class CRecomModsDlgModel;

class CEditDialogs : public CCommandDialogs {
public:
    bool OpenJoint(CDiagramEditor& editor, CDeviceNode& node, int nMode, std::string& strName) override;
    bool OpenNewIndoorUnit(CDiagramEditor& editor, CDeviceNode& node, const std::string& strType,
                           std::string& strName) override;
    bool OpenDelete(CDiagramEditor& editor, int& nOption) override;
    bool OpenNode(CDiagramEditor& editor, CDeviceNode& node, int nMode) override;

    virtual bool RunBranchDialog(CAddBranchDlgModel& dialog) = 0;
    virtual bool RunPipeDialog(CEditPipeDlgModel& dialog) = 0;
    virtual bool RunDeleteDialog(CDelUnitDlgModel& dialog) = 0;
    virtual bool RunIDUDialog(CAddIDUDlgModel& dialog) = 0;
    // Outdoor unit (mode 1 open, 3 properties).
    virtual bool RunODUDialog(CAddODUDlgModel& /*dialog*/) { return false; }
    // Hot-water generator (mode 1 open, 3 properties).
    virtual bool RunHydroBoxDialog(CAddHydroBoxDlgModel& /*dialog*/) { return false; }
    // Opened from the unit dialogs' "Other..." button; OK leaves the choice in the model's Result().
    virtual bool RunOtherModelDialog(COtherModelSelDlgModel& /*dialog*/) { return false; }
    // Adapter boards of the indoor units (after the outdoor dialog confirms a model with several
    // boards, or from the main window for every subsystem).
    virtual bool RunIdusAssignDialog(CIdusAssignDlgModel& /*dialog*/) { return false; }
    // Re-selection of the indoor units below a node.
    virtual bool RunReselectDialog(CRecomModsDlgModel& /*dialog*/) { return false; }
};
