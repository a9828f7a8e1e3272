#pragma once
// The dialogs the editing commands open, as the commands see them: the window layer shows each
// dialog over its model, tests and the edit script answer them. Each returns true when the dialog
// was closed with OK (the model's OK step has then succeeded).
class CAddBranchDlgModel;
class CAddIDUDlgModel;
class CDelUnitDlgModel;
class CDeviceNode;
class CEditPipeDlgModel;

class CEditDialogs {
public:
    virtual ~CEditDialogs() = default;
    virtual bool RunBranchDialog(CAddBranchDlgModel& dialog) = 0;
    virtual bool RunPipeDialog(CEditPipeDlgModel& dialog) = 0;
    virtual bool RunDeleteDialog(CDelUnitDlgModel& dialog) = 0;
    virtual bool RunIDUDialog(CAddIDUDlgModel& dialog) = 0;
    // Outdoor unit and hot-water generator (mode 1 open, 3 properties).
    virtual bool RunODUDialog(CDeviceNode& /*node*/, int /*nMode*/) { return false; }
    virtual bool RunHydroBoxDialog(CDeviceNode& /*node*/, int /*nMode*/) { return false; }
};
