#pragma once
// The dialogs the editing commands open, as the commands see them: the window layer shows each
// dialog over its model, tests and the edit script answer them. Each returns true when the dialog
// was closed with OK (the model's OK step has then succeeded).
class CAddBranchDlgModel;
class CAddHydroBoxDlgModel;
class CAddIDUDlgModel;
class CAddODUDlgModel;
class CDelUnitDlgModel;
class CEditPipeDlgModel;
class CIdusAssignDlgModel;
class COtherModelSelDlgModel;
class CRecomModsDlgModel;

class CEditDialogs {
public:
    virtual ~CEditDialogs() = default;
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
