/*
 * Plays a script line's values into the dialog models a command opens, as a person would type
 * them, and turns any refusal into the line's failure. Begin binds the command and resets the
 * per-command state; each Run…Dialog then calls Open, types only the fields the line gives, and
 * confirms with the dialog's own OK. Messages shown through the shared CMessageTap are counted
 * before typing, so Refused and HasWarning look only at what this dialog showed. Fail keeps the
 * first error in m_failure, which the caller reads through Failure() whatever a Run method
 * returned.
 */
#include "script/ScriptDialogs.h"

#include <algorithm>
#include <cmath>

#include "base/Format.h"
#include "catalogue/RoomTypes.h"
#include "dialogs/AddBranchDlgModel.h"
#include "dialogs/AddHydroBoxDlgModel.h"
#include "dialogs/AddIDUDlgModel.h"
#include "dialogs/AddODUDlgModel.h"
#include "dialogs/DelUnitDlgModel.h"
#include "dialogs/IdusAssignDlgModel.h"
#include "dialogs/OtherModelSelDlgModel.h"
#include "dialogs/RecomModsDlgModel.h"
#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"
#include "model/ProjectSettings.h"
#include "script/ScriptTokenizer.h"
#include "selection/EngineContext.h"

// Falls back from the literal text to the language text's id, and to a fixed placeholder when
// neither is set (a negative id counts as none).
std::string MessageText(const CMessage& message) {
    if (!message.m_strText.empty()) return message.m_strText;
    return message.m_nTextId >= 0 ? StrFormat("language text %d", message.m_nTextId) : std::string("(empty message)");
}

// Must be called before each command: the stored pointer is what Open checks, and clearing
// m_bOpened and m_failure lets the next command open its one dialog and report its own error.
void CScriptDialogs::Begin(const CEditScriptCommand& command) {
    m_pCommand = &command;
    m_bOpened = false;
    m_failure.reset();
}

// Length and elbows are typed only when they differ from what the dialog already shows, so an
// unchanged field runs no leave handler.
bool CScriptDialogs::RunBranchDialog(CAddBranchDlgModel& dialog) {
    if (!Open()) return false;
    const CEditScriptValues& v = m_pCommand->m_values;
    const std::optional<std::string> name = NewName();
    // Messages already in the tap belong to earlier commands; only those from this index on count
    // as this dialog's answer.
    const size_t nFirst = m_tap.m_messages.size();
    if (v.m_strLength && *v.m_strLength != dialog.m_strLength) {
        dialog.SetLengthText(*v.m_strLength);
        dialog.LeaveLength(false);
    }
    if (v.m_strElbows && *v.m_strElbows != dialog.m_strElbows) {
        dialog.SetElbowsText(*v.m_strElbows);
        dialog.LeaveElbows(false);
    }
    if (name && *name != dialog.m_strName) {
        dialog.m_strName = *name;
        if (!dialog.LeaveName(false)) return Refused(nFirst);
    }
    if (!dialog.OnOK()) return Refused(nFirst);
    // OK closes the dialog but may still refuse a rename (with a warning): the line fails.
    if (HasWarning(nFirst)) Refused(nFirst);
    return true;
}

// Open is still called so the command counts as having opened its dialog before the line fails.
bool CScriptDialogs::RunPipeDialog(CEditPipeDlgModel&) {
    Open();
    return Fail("a pipe's own dialog only shows its values; change them on the unit or joint it feeds");
}

// The delete dialog has no checks: the line's option is set and the caller goes on as if it were
// confirmed.
bool CScriptDialogs::RunDeleteDialog(CDelUnitDlgModel& dialog) {
    if (!Open()) return false;
    dialog.m_nOption = m_pCommand->m_nDeleteOption;
    return true;
}

bool CScriptDialogs::RunIDUDialog(CAddIDUDlgModel& dialog) {
    if (!Open()) return false;
    const size_t nFirst = m_tap.m_messages.size();
    const CEditScriptValues& v = m_pCommand->m_values;
    const std::optional<std::string> name = NewName();
    // The fields the line gives, typed and left as in the window; the pipe first, since leaving
    // its fields writes it into the unit, whose path the calculation walks.
    if (v.m_strLength) {
        dialog.SetLengthText(*v.m_strLength);
        dialog.LeaveLength(false);
    }
    if (v.m_strElbows) {
        dialog.SetElbowsText(*v.m_strElbows);
        dialog.LeaveElbows(false);
    }
    // A false from FillUnitFields has already recorded its own failure, so it is passed on without
    // Refused.
    if (!FillUnitFields(dialog)) return false;
    if (name && *name != dialog.m_strName) {
        dialog.m_strName = *name;
        if (!dialog.LeaveName(false)) return Refused(nFirst);
    }
    // Recommend lets the dialog pick the model itself; a named model instead goes through the load
    // check and then ChooseModel.
    if (v.m_bRecommend) {
        if (!dialog.Recommend()) return Refused(nFirst, "no " + dialog.m_strType + " model was recommended");
    } else if (v.m_strModel) {
        // What Recommend computes before a model is taken. A faulty pipe run or switch-box pipe
        // refuses the values; so does a load that cannot be corrected in area mode, where OK
        // would store it (in load mode OK stores the load as entered).
        if (!dialog.CalculateLoad() || (dialog.m_nSelectMode == 0 && m_tap.m_messages.size() > nFirst))
            return Refused(nFirst);
        if (!ChooseModel(dialog, *v.m_strModel)) return false;
    }
    // OK remembers the selection mode in the settings file; a script leaves the settings alone.
    CAppSettings& settings = m_context.Settings();
    // Saved before OnOK and written back after it whether OK succeeded or not.
    const std::string strSavedMode = settings.m_strIDUSelectorBy;
    const bool bOk = dialog.OnOK();
    settings.m_strIDUSelectorBy = strSavedMode;
    if (!bOk) return Refused(nFirst);
    // OK closes the dialog but may still refuse a rename (with a warning): the line fails.
    if (name && HasWarning(nFirst)) Refused(nFirst);
    return true;
}

// Opened from within the indoor or outdoor dialog, so it does not call Open and does not count as
// a second dialog. An unlisted name confirms with index -1 and returns false, which makes the
// calling ChooseOther or OnOther report failure.
bool CScriptDialogs::RunOtherModelDialog(COtherModelSelDlgModel& dialog) {
    const std::vector<std::string>& models = dialog.Models();
    const auto it = std::find(models.begin(), models.end(), m_strOtherModel);
    dialog.OnOK(it == models.end() ? -1 : static_cast<int>(it - models.begin()));
    return it != models.end();
}

bool CScriptDialogs::RunODUDialog(CAddODUDlgModel& dialog) {
    if (!Open()) return false;
    const size_t nFirst = m_tap.m_messages.size();
    const CEditScriptValues& v = m_pCommand->m_values;
    // The ratio must be one of the dialog's choices; the error lists the first, second and last
    // choices.
    if (v.m_strRatio) {
        if (!dialog.ShowsRatio()) return Fail("the project's series has no capacity ratio to choose");
        const std::vector<std::string>& ratios = dialog.RatioChoices();
        if (std::find(ratios.begin(), ratios.end(), *v.m_strRatio) == ratios.end())
            return Fail("ratio takes one of " + ratios.front() + ", " + ratios[1] + ", … " + ratios.back() + ", not " +
                        *v.m_strRatio);
        dialog.PickRatio(*v.m_strRatio);
    }
    if (v.m_strLength) {
        dialog.SetLengthText(*v.m_strLength);
        dialog.LeaveLength(false);
    }
    if (v.m_strElbows) {
        dialog.SetElbowsText(*v.m_strElbows);
        dialog.LeaveElbows(false);
    }
    if (v.m_strSubsystemName && *v.m_strSubsystemName != dialog.m_strSubsystem) {
        dialog.m_strSubsystem = *v.m_strSubsystemName;
        if (!dialog.LeaveSubsystem(false)) return Refused(nFirst);
    }
    if (const std::optional<std::string> name = NewName(); name && *name != dialog.m_strName) {
        dialog.m_strName = *name;
        if (!dialog.LeaveName(false)) return Refused(nFirst);
    }
    // OnRecommend runs even when a model is named, since it works out the connected capacity the
    // choice depends on. With the recommend flag, no model is chosen and the recommended one stays
    // selected.
    if (v.m_strModel) {
        // As in the window: Recommend works the connected capacity out; the model is then the
        // recommended one, one from the list, or one taken through "Other...".
        dialog.OnRecommend();
        // Any warning or error raised by the recommendation refuses the line with that message.
        if (m_tap.m_messages.size() > nFirst && HasWarning(nFirst)) return Refused(nFirst);
        if (!v.m_bRecommend && !ChooseOutdoorModel(dialog, *v.m_strModel)) return false;
        if (dialog.SelectedModel().empty()) return Refused(nFirst, "no outdoor model was recommended");
    }
    if (v.m_strModules && !OrderModules(dialog, *v.m_strModules)) return false;
    if (!dialog.OnOK()) return Refused(nFirst);
    return true;
}

// Also opened from inside another dialog, so it takes no Open and no values; the grid's proposal
// is confirmed unchanged.
bool CScriptDialogs::RunIdusAssignDialog(CIdusAssignDlgModel& dialog) {
    dialog.OnOK();
    return true;
}

bool CScriptDialogs::RunReselectDialog(CRecomModsDlgModel& dialog) {
    if (!Open()) return false;
    // An empty unit list means every row below the node is checked.
    const std::vector<std::string>& names = m_pCommand->m_units;
    const auto& rows = dialog.Rows();
    // Every named unit is checked against the rows before any box is changed, so an unknown name
    // leaves the dialog untouched.
    for (const std::string& name : names) {
        if (std::none_of(rows.begin(), rows.end(), [&](const auto& row) { return row.m_strName == name; }))
            return Fail(QuotedName(name) + " is not an indoor unit below " + QuotedName(dialog.Node().GetName()));
    }
    for (size_t i = 0; i < rows.size(); ++i)
        dialog.SetChecked(i, names.empty() || std::find(names.begin(), names.end(), rows[i].m_strName) != names.end());
    dialog.RecommendAgain();
    dialog.OnOK();
    return true;
}

bool CScriptDialogs::RunHydroBoxDialog(CAddHydroBoxDlgModel& dialog) {
    if (!Open()) return false;
    const size_t nFirst = m_tap.m_messages.size();
    const CEditScriptValues& v = m_pCommand->m_values;
    // Without an option word the dialog's current option is kept; the range check and the offered
    // check apply to it either way.
    const int nOption = v.m_strOption ? ParseInt(*v.m_strOption) : dialog.Option();
    if (nOption < 1 || nOption > 5) return Fail("option runs from 1 to 5");
    if (!dialog.IsOptionEnabled(nOption))
        return Fail(StrFormat("option %d is not offered for the outdoor model ", nOption) + QuotedName(dialog.OutdoorModel()) +
                    "; only option 1 is");
    dialog.SetOption(nOption);
    // Giving a load selects load mode, otherwise area mode; when both are given load mode wins but
    // both texts are typed. The index is typed only inside this floor-heating block.
    if (v.m_strLoad || v.m_strArea) {
        if (!dialog.IsFloorHeatingEnabled())
            return Fail(StrFormat("option %d has no floor heating; a load or an area needs option 2, 4 or 5", nOption));
        dialog.SetFloorHeating(true);
        dialog.SetLoadMode(v.m_strLoad.has_value());
        if (v.m_strLoad) dialog.SetLoadText(*v.m_strLoad);
        if (v.m_strArea) dialog.SetAreaText(*v.m_strArea);
        if (v.m_strIndex) dialog.SetIndexText(*v.m_strIndex);
        if (!dialog.Calculate()) return Refused(nFirst);
    }
    if (v.m_strGenerator) {
        const int n = ListIndex(dialog.Generators(), *v.m_strGenerator, "generator");
        if (n < 0) return false;
        dialog.SelectGenerator(n);
    }
    if (v.m_strTank) {
        if (!dialog.ShowsTank()) return Fail("option 5 has no water tank");
        const int n = ListIndex(dialog.Tanks(), *v.m_strTank, "tank");
        if (n < 0) return false;
        dialog.SelectTank(n);
    }
    if (!dialog.OnOK()) return Refused(nFirst);
    return true;
}

// Returns the position of the exact, case-sensitive match. Otherwise the failure names every
// offered entry, e.g. "tank "X" is not offered; choose "A", "B"", and -1 is returned for the
// caller to stop on.
int CScriptDialogs::ListIndex(const std::vector<std::string>& entries, const std::string& strWanted, const char* pszWhat) {
    const auto it = std::find(entries.begin(), entries.end(), strWanted);
    if (it != entries.end()) return static_cast<int>(it - entries.begin());
    std::string list;
    for (const std::string& entry : entries) list += (list.empty() ? "" : ", ") + QuotedName(entry);
    Fail(std::string(pszWhat) + " " + QuotedName(strWanted) + " is not offered" + (list.empty() ? "" : "; choose " + list));
    return -1;
}

bool CScriptDialogs::Open() {
    // No command bound means Begin was not called; this returns false without recording a failure.
    if (!m_pCommand) return false;
    if (m_bOpened) return Fail("the command opened a second dialog");
    m_bOpened = true;
    return true;
}

std::optional<std::string> CScriptDialogs::NewName() const {
    // For a rename the line's name argument is the new name; for other commands it is the optional
    // "name" value, possibly absent.
    if (m_pCommand->m_op == EEditScriptOp::Rename) return m_pCommand->m_strName;
    return m_pCommand->m_values.m_strName;
}

bool CScriptDialogs::Fail(std::string strMessage, int nTextId) {
    // Only the first failure is kept, so a later Fail during the same command cannot overwrite the
    // reason that stopped it. The line number is 0 when no command is bound.
    if (!m_failure) m_failure = CEditScriptError{m_pCommand ? m_pCommand->m_nLine : 0, std::move(strMessage), nTextId};
    return false;
}

bool CScriptDialogs::Refused(size_t nFirst, std::string strSilent) {
    // When the dialog showed messages, the last one is the reason and keeps its language-text id;
    // a dialog that refused silently gets strSilent.
    if (m_tap.m_messages.size() > nFirst) {
        const CMessage& message = m_tap.m_messages.back();
        return Fail(MessageText(message), message.m_nTextId);
    }
    return Fail(std::move(strSilent));
}

bool CScriptDialogs::HasWarning(size_t nFirst) const {
    // Information messages do not count; a warning or an error from nFirst on does.
    for (size_t i = nFirst; i < m_tap.m_messages.size(); ++i) {
        const EMsgIcon icon = m_tap.m_messages[i].m_icon;
        if (icon == EMsgIcon::Warning || icon == EMsgIcon::Error) return true;
    }
    return false;
}

bool CScriptDialogs::FillUnitFields(CAddIDUDlgModel& dialog) {
    const CEditScriptValues& v = m_pCommand->m_values;
    // The unit type is selected only for a plain unit command and only when the command's sub-kind
    // is a known one.
    if (const CIduSubKind* kind = FindIduSubKind(m_pCommand->m_nSubKind); kind && m_pCommand->m_op == EEditScriptOp::Unit)
        dialog.SelectType(kind->m_szType);
    // The mode is set before the value is typed, so the value goes into the area field or the load
    // field the mode shows.
    if (v.m_strArea) dialog.SetSelectMode(0);
    if (v.m_strLoad) dialog.SetSelectMode(1);
    if (v.m_strRoom) {
        // The room is looked up in the context's room-type catalogue before the dialog is asked to
        // select it.
        if (!m_context.RoomTypes().Find(*v.m_strRoom)) return Fail("unknown room type " + QuotedName(*v.m_strRoom));
        dialog.SelectRoom(*v.m_strRoom);
    }
    if (v.m_strArea) dialog.SetValueText(*v.m_strArea);
    if (v.m_strLoad) dialog.SetValueText(*v.m_strLoad);
    if (v.m_strHeight) dialog.SetHeightText(*v.m_strHeight);
    if (v.m_strBoxLength || v.m_strBoxElbows) {
        // The switch-box fields are shown in heat-recovery projects only.
        if (!dialog.ShowsSwitchBoxPipe()) return Fail("box-length and box-elbows belong to heat-recovery projects");
        if (v.m_strBoxLength) dialog.SetChsLengthText(*v.m_strBoxLength);
        if (v.m_strBoxElbows) dialog.SetChsElbowsText(*v.m_strBoxElbows);
    }
    return true;
}

bool CScriptDialogs::ChooseModel(CAddIDUDlgModel& dialog, const std::string& strModel) {
    CAirConditionSystem* list = dialog.Node().GetSystemList();
    // The model must have a record in the node's system list; a missing list or a record with an
    // empty name counts as unknown.
    const CDeviceIDUInfo* record = list ? list->GetIDURecord(strModel) : nullptr;
    if (!record || record->m_strName.empty()) return Fail("unknown indoor model " + QuotedName(strModel));
    // The series check applies only when the record's series names a known indoor sub-kind, so
    // records of other series pass on to the list checks.
    if (FindIduSubKindByType(record->m_strSeriesName) && record->m_strSeriesName != dialog.m_strType)
        return Fail(QuotedName(record->m_strName) + " is a " + record->m_strSeriesName + " model, not " + dialog.m_strType);
    const std::vector<std::string>& listed = dialog.Models();
    if (std::find(listed.begin(), listed.end(), record->m_strName) != listed.end()) {
        dialog.SelectModel(record->m_strName);
        return true;
    }
    // ChooseOther opens the other-model dialog, which is answered by RunOtherModelDialog with this
    // name.
    m_strOtherModel = record->m_strName;
    if (dialog.ChooseOther(*this)) return true;
    // Without any list for the series (the synthetic models, a catalogue without model lists)
    // the record alone vouches for the model.
    const CProjectSettings* settings = dialog.Node().m_pDocument ? dialog.Node().m_pDocument->GetSettings() : nullptr;
    if (settings && !COtherModelSelDlgModel(m_context, *settings, dialog.m_strType, false).HasList()) {
        dialog.SelectModel(record->m_strName);
        return true;
    }
    return Fail(QuotedName(record->m_strName) + " is not offered for " + dialog.m_strType + " in the project's range");
}

bool CScriptDialogs::ChooseOutdoorModel(CAddODUDlgModel& dialog, const std::string& strModel) {
    const std::vector<std::string>& listed = dialog.Models();
    if (std::find(listed.begin(), listed.end(), strModel) != listed.end()) {
        dialog.ChooseModel(strModel);
        return true;
    }
    m_strOtherModel = strModel;
    if (dialog.OnOther(*this)) return true;
    return Fail(QuotedName(strModel) + " is not an outdoor model offered in the project's range");
}

bool CScriptDialogs::OrderModules(CAddODUDlgModel& dialog, const std::string& strOrder) {
    std::vector<std::string> wanted;
    // Splits on commas and trims script spaces; the loop runs while start is at or before the end,
    // so a trailing comma or an empty string yields an empty item. For "B, A" wanted is {"B",
    // "A"}.
    for (size_t start = 0; start <= strOrder.size();) {
        size_t end = strOrder.find(',', start);
        if (end == std::string::npos) end = strOrder.size();
        std::string item = strOrder.substr(start, end - start);
        while (!item.empty() && IsScriptSpace(item.front())) item.erase(item.begin());
        while (!item.empty() && IsScriptSpace(item.back())) item.pop_back();
        wanted.push_back(item);
        start = end + 1;
    }
    if (!dialog.CanReorderModules()) return Fail("the outdoor model's modules have no order to confirm");
    std::vector<std::string> have = dialog.Modules();
    // The line must name exactly the model's modules, each as often as the model has it, compared
    // as sorted copies so the order does not matter here.
    std::vector<std::string> sortedHave = have, sortedWanted = wanted;
    std::sort(sortedHave.begin(), sortedHave.end());
    std::sort(sortedWanted.begin(), sortedWanted.end());
    if (sortedHave != sortedWanted) {
        std::string list;
        for (const std::string& m : have) list += (list.empty() ? "" : ",") + m;
        return Fail("modules must name the model's modules " + QuotedName(list) + " in the wanted order");
    }
    // Any move confirms the order; one already right is confirmed by a move there and back.
    if (have == wanted && have.size() > 1) dialog.MoveModule(dialog.MoveModule(0, 1), -1);
    // Each wanted module is found at or after position i and moved up one place at a time until it
    // reaches i. For have A,B,C and wanted C,A,B: C moves from 2 to 1 and then to 0, giving C,A,B;
    // A and B are already in place.
    for (size_t i = 0; i < wanted.size(); ++i) {
        int at = static_cast<int>(std::find(dialog.Modules().begin() + i, dialog.Modules().end(), wanted[i]) -
                                  dialog.Modules().begin());
        while (at > static_cast<int>(i)) {
            // MoveModule returns the module's new position; an unchanged position means the dialog
            // refused the move.
            const int next = dialog.MoveModule(at, -1);
            if (next == at) return Fail("the modules cannot be moved into that order");
            at = next;
        }
    }
    return true;
}
