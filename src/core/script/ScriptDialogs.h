#pragma once
// The script's answers to the dialogs a command opens, and the tap that keeps every message a
// script run shows.
#include <optional>
#include <string>
#include <vector>

#include "base/MessageService.h"
#include "dialogs/EditDialogs.h"
#include "script/EditScript.h"

class CEngineContext;

// Keeps every message shown while a script runs and passes it on to the service installed before.
class CMessageTap : public CMessageService {
public:
    explicit CMessageTap(CMessageService& next) : m_next(next) {}
    EMsgAnswer Show(const CMessage& message) override {
        m_messages.push_back(message);
        return m_next.Show(message);
    }
    std::vector<CMessage> m_messages;

private:
    CMessageService& m_next;
};

// The text of a message, or which language text it was.
std::string MessageText(const CMessage& message);

// Answers the dialogs a command opens with the values of the command's line, through the dialog
// models: a field is typed only when the line changes it, and a refusal keeps the dialog's message.
class CScriptDialogs : public CEditDialogs {
public:
    CScriptDialogs(CEngineContext& context, CMessageTap& tap) : m_context(context), m_tap(tap) {}

    void Begin(const CEditScriptCommand& command);
    bool Opened() const { return m_bOpened; }
    const std::optional<CEditScriptError>& Failure() const { return m_failure; }

    bool RunBranchDialog(CAddBranchDlgModel& dialog) override;
    bool RunPipeDialog(CEditPipeDlgModel&) override;
    bool RunDeleteDialog(CDelUnitDlgModel& dialog) override;
    bool RunIDUDialog(CAddIDUDlgModel& dialog) override;
    // Opened from the indoor dialog's "Other..." for the model the line names.
    bool RunOtherModelDialog(COtherModelSelDlgModel& dialog) override;
    bool RunODUDialog(CAddODUDlgModel& dialog) override;
    // The boards of a model with several: the grid's own proposal is taken as it stands.
    bool RunIdusAssignDialog(CIdusAssignDlgModel& dialog) override;
    // The rows the line names (or all) are checked and recommended again; OK takes the proposals.
    bool RunReselectDialog(CRecomModsDlgModel& dialog) override;
    // The option, then floor heating with its load worked out by Calculate, then the models.
    bool RunHydroBoxDialog(CAddHydroBoxDlgModel& dialog) override;

private:
    // The entry of a dialog's list the line names; -1 (and the line fails) when it is not offered.
    int ListIndex(const std::vector<std::string>& entries, const std::string& strWanted, const char* pszWhat);
    // One dialog per line: a second one (none of the commands opens two) is refused.
    bool Open();
    // The name the line gives the node: rename's argument or an add's or insert's "name".
    std::optional<std::string> NewName() const;
    bool Fail(std::string strMessage, int nTextId = -1);
    // The dialog stayed open: the line fails with the last message the dialog showed.
    bool Refused(size_t nFirst, std::string strSilent = "the dialog refused the values");
    bool HasWarning(size_t nFirst) const;
    // The indoor fields the line gives besides the pipe and the model; the room must be one the
    // dialog lists.
    bool FillUnitFields(CAddIDUDlgModel& dialog);
    // The line's model from the dialog's model list or, when it is not listed there, through "Other...".
    bool ChooseModel(CAddIDUDlgModel& dialog, const std::string& strModel);
    // The line's outdoor model: listed by the recommendation, or taken through "Other...".
    bool ChooseOutdoorModel(CAddODUDlgModel& dialog, const std::string& strModel);
    // Brings the modules into the line's order with the window's one-place moves.
    bool OrderModules(CAddODUDlgModel& dialog, const std::string& strOrder);

    CEngineContext& m_context;
    CMessageTap& m_tap;
    const CEditScriptCommand* m_pCommand = nullptr;
    bool m_bOpened = false;
    std::optional<CEditScriptError> m_failure;
    std::string m_strOtherModel;  // what the other-model dialog is to take
};
