/*
 * Opens each editing dialog modally over the parent widget, built on the stack around the caller's
 * model, and reports whether it was accepted. Every Run method goes through Exec, which hands the
 * dialog to the matching hook when one is set, else calls exec(). The outdoor and indoor unit
 * dialogs also receive this object, so the dialogs they open themselves go through the same Run
 * methods and hooks.
 */
#include "dialogs/DiagramDialogs.h"

#include "dialogs/AddBranchDlg.h"
#include "dialogs/AddHydroBoxDlg.h"
#include "dialogs/AddIDUDlg.h"
#include "dialogs/AddODUDlg.h"
#include "dialogs/DelUnitDlg.h"
#include "dialogs/EditPipeDlg.h"
#include "dialogs/IdusAssignDlg.h"
#include "dialogs/OtherModelSelDlg.h"
#include "dialogs/OtherModelSelDlgModel.h"
#include "dialogs/RecomModsDlg.h"

namespace {
// A hook's return value stands in for exec()'s result: it returns QDialog::Accepted to answer OK,
// and any other value counts as cancelled.
template <class TDialog>
bool Exec(TDialog& dialog, const std::function<int(TDialog&)>& hook) {
    return (hook ? hook(dialog) : dialog.exec()) == QDialog::Accepted;
}
}  // namespace

bool CDiagramDialogs::RunBranchDialog(CAddBranchDlgModel& model) {
    CAddBranchDlg dialog(model, m_pParent);
    return Exec(dialog, m_execBranch);
}

bool CDiagramDialogs::RunPipeDialog(CEditPipeDlgModel& model) {
    CEditPipeDlg dialog(model, m_pParent);
    return Exec(dialog, m_execPipe);
}

bool CDiagramDialogs::RunDeleteDialog(CDelUnitDlgModel& model) {
    CDelUnitDlg dialog(model, m_pParent);
    return Exec(dialog, m_execDelete);
}

bool CDiagramDialogs::RunOtherModelDialog(COtherModelSelDlgModel& model) {
    // Without a list for the series nothing is offered and the dialog does not open.
    if (!model.HasList()) return false;
    COtherModelSelDlg dialog(model, m_pParent);
    return Exec(dialog, m_execOtherModel);
}

bool CDiagramDialogs::RunIdusAssignDialog(CIdusAssignDlgModel& model) {
    CIdusAssignDlg dialog(model, m_pParent);
    return Exec(dialog, m_execIdusAssign);
}

bool CDiagramDialogs::RunHydroBoxDialog(CAddHydroBoxDlgModel& model) {
    CAddHydroBoxDlg dialog(model, m_pParent);
    return Exec(dialog, m_execHydroBox);
}

bool CDiagramDialogs::RunReselectDialog(CRecomModsDlgModel& model) {
    RecomModsDlg dialog(model, m_pParent);
    return Exec(dialog, m_execReselect);
}

bool CDiagramDialogs::RunIDUDialog(CAddIDUDlgModel& model) {
    CAddIDUDlg dialog(model, *this, m_pParent);
    return Exec(dialog, m_execIDU);
}

bool CDiagramDialogs::RunODUDialog(CAddODUDlgModel& model) {
    // The ODU dialog opens the other-model dialog through *this, so RunOtherModelDialog, its list
    // check and m_execOtherModel apply there too.
    CAddODUDlg dialog(model, *this, m_pParent);
    return Exec(dialog, m_execODU);
}
