/*
 * Runs parsed edit-script commands against a diagram editor, one at a time, stopping at the first
 * that fails. CScriptRunner swaps a CMessageTap in as the context's message service and
 * CScriptDialogs in as the editor's dialogs for as long as it lives, and its destructor puts the
 * previous ones back. Each command goes through Step: set-up lines go to RunSetupLine, `subsystem`
 * picks the working tree, and every other command is checked and then mapped to an editor command
 * id in RunCommand. Failures are kept as a CEditScriptError carrying the line number of the
 * command that produced them.
 */
#include "script/EditScript.h"

#include <algorithm>
#include <cmath>

#include "base/Format.h"
#include "dialogs/HydroBoxConfig.h"
#include "dialogs/RecomModsDlgModel.h"
#include "document/VeliskDoc.h"
#include "editing/DiagramEditor.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "script/EditScriptSetup.h"
#include "script/ScriptDialogs.h"
#include "script/ScriptTokenizer.h"
#include "selection/EngineContext.h"

namespace {

// Builds the phrase that messages use for a node, from its kind. An empty outlet is named after
// its parent when that parent has a name, and a null node reads as "nothing".
std::string Describe(const CDeviceNode* node) {
    if (!node) return "nothing";
    const std::string name = QuotedName(node->GetName());
    switch (node->m_nKind) {
        case NODE_ODU: return "the outdoor unit " + name;
        case NODE_IDU: return "indoor unit " + name;
        case NODE_PIPE: return "a pipe";
        case NODE_BRANCH2:
        case NODE_HEADER4:
        case NODE_HEADER10: return "joint " + name;
        case NODE_EMPTY: return node->m_pParent && !node->m_pParent->GetName().empty()
                                    ? "an empty outlet of " + QuotedName(node->m_pParent->GetName())
                                    : "an empty outlet";
        case NODE_CHS: return "switch box " + name;
        case NODE_HYDROBOX: return "the hot-water generator " + name;
        case NODE_WATERTANK: return "the water tank " + name;
        default: return "node " + name;
    }
}

// Named units and joints of a tree, pre-order (pipes are not in the child lists).
CDeviceNode* FindInTree(CDeviceNode* node, const std::string& strName) {
    // A match must also not be an empty outlet, so an outlet that shares a unit's name is passed
    // over. When two nodes share a name, the first one met in pre-order is returned.
    if (!node) return nullptr;
    if (node->GetName() == strName && node->m_nKind != NODE_EMPTY) return node;
    for (const auto& child : node->m_childList)
        if (CDeviceNode* found = FindInTree(child.get(), strName)) return found;
    return nullptr;
}

class CScriptRunner {
public:
    // Members are initialised in declaration order, so the previous message service and dialogs
    // are captured before the constructor body replaces them with the tap and the script dialogs.
    explicit CScriptRunner(CDiagramEditor& editor)
        : m_editor(editor),
          m_context(editor.Context()),
          m_pPreviousMessages(&m_context.Messages()),
          m_pPreviousDialogs(editor.Dialogs()),
          m_tap(*m_pPreviousMessages),
          m_dialogs(m_context, m_tap) {
        m_context.SetMessageService(&m_tap);
        m_editor.SetDialogs(&m_dialogs);
    }
    // Restores in the reverse order of the constructor, so the editor and context go back to
    // exactly what they had before the run.
    ~CScriptRunner() {
        m_editor.SetDialogs(m_pPreviousDialogs);
        m_context.SetMessageService(m_pPreviousMessages);
    }
    CScriptRunner(const CScriptRunner&) = delete;
    CScriptRunner& operator=(const CScriptRunner&) = delete;

    // m_pCommand is set before Step because Fail, RunCommand and DisabledReason all read the
    // current command from it. m_failure is cleared for each command, so only that command's
    // failure can stop the run.
    bool Run(const std::vector<CEditScriptCommand>& commands, CEditScriptError& error) {
        for (const CEditScriptCommand& command : commands) {
            m_pCommand = &command;
            m_failure.reset();
            Step(command);
            if (m_failure) {
                error = *m_failure;
                return false;
            }
        }
        return true;
    }

private:
    // Returns false so it can end an expression, but callers ignore the value and read m_failure
    // instead. The text id is -1 because the message comes from the script itself.
    bool Fail(std::string strMessage) {
        m_failure = CEditScriptError{m_pCommand->m_nLine, std::move(strMessage), -1};
        return false;
    }

    void Step(const CEditScriptCommand& command) {
        CVeliskDoc& doc = m_editor.Document();
        if (IsSetupOp(command.m_op)) {
            // Project, catalogue and system set-up: no selection needed; a refusal keeps the window's message.
            const size_t nFirst = m_tap.m_messages.size();
            std::string strError;
            if (RunSetupLine(m_context, doc, command, strError)) return;
            if (m_tap.m_messages.size() > nFirst) {
                const CMessage& message = m_tap.m_messages.back();
                m_failure = CEditScriptError{command.m_nLine, MessageText(message), message.m_nTextId};
            } else {
                // When the window showed no message and strError is empty, the fallback reads like
                // "project was refused".
                Fail(strError.empty() ? std::string(ScriptOpWord(command.m_op)) + " was refused" : strError);
            }
            return;
        }
        if (command.m_op == EEditScriptOp::Subsystem) {
            // SelectSubsystem is only asked when the document has a system list, so a project
            // without one gives the "no subsystem" failure.
            CSubAirConditionSystem* sub = doc.GetSystemList() ? doc.SelectSubsystem(command.m_strName) : nullptr;
            if (!sub) {
                Fail("the project has no subsystem " + QuotedName(command.m_strName));
                return;
            }
            // Choosing a subsystem selects its root, the outdoor unit.
            m_editor.Select(sub->m_pRoot.get());
            return;
        }
        CSubAirConditionSystem* sub = m_editor.Subsystem();
        if (!sub || !sub->m_pRoot) {
            Fail("no subsystem is chosen; start with: subsystem NAME");
            return;
        }
        // These operations either choose the node themselves or do not act on the selection, so
        // they are the ones that may run with nothing selected.
        const bool bNeedsSelection = command.m_op != EEditScriptOp::Select && command.m_op != EEditScriptOp::Undo &&
                                     command.m_op != EEditScriptOp::Redo && command.m_op != EEditScriptOp::Outdoor &&
                                     command.m_op != EEditScriptOp::HotWater;
        if (bNeedsSelection && !m_editor.Selected()) {
            Fail("nothing is selected; choose a node with select");
            return;
        }
        // A sub-kind of -1 finds no kind. That is only an error for add unit and replace, because
        // `unit` without a type keeps the unit's own type.
        const CIduSubKind* kind = FindIduSubKind(command.m_nSubKind);
        if (!kind && (command.m_op == EEditScriptOp::AddUnit || command.m_op == EEditScriptOp::Replace)) {
            Fail("unknown indoor type");
            return;
        }
        switch (command.m_op) {
            // Already handled above.
            case EEditScriptOp::Subsystem: break;
            case EEditScriptOp::Select: Select(*sub, command); break;
            // The second argument says whether the command should open a dialog. Replace, copy,
            // cut, paste, undo and redo are not expected to open one.
            case EEditScriptOp::AddBranch: RunCommand(ID_EDIT_ADDBRANCH, true); break;
            case EEditScriptOp::AddUnit: RunCommand(kind->m_nAddCommand, true); break;
            case EEditScriptOp::Insert: RunCommand(ID_EDIT_INSERT, true); break;
            case EEditScriptOp::Replace: RunCommand(kind->m_nReplaceCommand, false); break;
            case EEditScriptOp::Delete: RunCommand(ID_EDIT_DELETE_UNIT, true); break;
            case EEditScriptOp::Copy: RunCommand(ID_EDIT_COPY_UNIT, false); break;
            case EEditScriptOp::Cut: RunCommand(ID_EDIT_CUT_UNIT, false); break;
            case EEditScriptOp::Paste: RunCommand(ID_EDIT_PASTE_UNIT, false); break;
            case EEditScriptOp::Rename:
            case EEditScriptOp::Pipe: RunCommand(ID_EDIT_PROPERTIES, true); break;
            case EEditScriptOp::Unit:
                // The properties command is enabled on other nodes too, so the indoor-unit rule is
                // checked here to give a clearer message.
                if (m_editor.Selected()->m_nKind != NODE_IDU) {
                    Fail("unit needs an indoor unit selected, not " + Describe(m_editor.Selected()));
                    return;
                }
                RunCommand(ID_EDIT_PROPERTIES, true);
                break;
            case EEditScriptOp::Undo: RunCommand(ID_EDIT_UNDO_CMD, false); break;
            case EEditScriptOp::Redo: RunCommand(ID_EDIT_REDO_CMD, false); break;
            case EEditScriptOp::Outdoor:
                // Always the current subsystem's outdoor unit, whatever is selected.
                m_editor.Select(sub->m_pRoot.get());
                RunCommand(ID_EDIT_PROPERTIES, true);
                break;
            case EEditScriptOp::Reselect: Reselect(*sub); break;
            case EEditScriptOp::HotWater: HotWater(*sub); break;
            case EEditScriptOp::Project:
            case EEditScriptOp::Room:
            case EEditScriptOp::Electrical:
            case EEditScriptOp::Monitor: break;  // run before a subsystem is needed
        }
    }

    // The properties of the current subsystem's hot-water generator, whatever is selected.
    void HotWater(CSubAirConditionSystem& sub) {
        // The generator is looked for from the subsystem's root and selected, so the properties
        // dialog opens on it whatever was selected before.
        if (CDeviceNode* generator = FindHotWaterGenerator(*sub.m_pRoot)) {
            m_editor.Select(generator);
            RunCommand(ID_EDIT_PROPERTIES, true);
            return;
        }
        Fail("subsystem " + QuotedName(sub.m_strName) + " has no hot-water generator (only the hot-water series has one)");
    }

    // The main window's re-select command on the selection.
    void Reselect(CSubAirConditionSystem& sub) {
        CDeviceNode* node = m_editor.Selected();
        // Checked before the dialog model is built. A node that cannot be re-selected gets a
        // message naming what it is.
        if (!CRecomModsDlgModel::CanReselect(node)) {
            Fail("reselect does not apply to " + Describe(node));
            return;
        }
        // The dialog model is answered by the script dialogs armed with the current line. The
        // subsystem is marked modified only when they report no failure.
        CRecomModsDlgModel dialog(m_context, *node);
        m_dialogs.Begin(*m_pCommand);
        m_dialogs.RunReselectDialog(dialog);
        if (const auto& failure = m_dialogs.Failure()) {
            m_failure = *failure;
            return;
        }
        sub.SetModified();
    }

    // Picks the base node first: the root, the current selection (for a bare `select outlet N`),
    // or a named node. It then optionally steps to a child of that node.
    void Select(CSubAirConditionSystem& sub, const CEditScriptCommand& command) {
        CDeviceNode* node = nullptr;
        if (command.m_bRoot) {
            node = sub.m_pRoot.get();
        } else if (command.m_strName.empty()) {
            node = m_editor.Selected();
            if (!node) {
                Fail("nothing is selected to take an outlet of");
                return;
            }
        } else {
            node = FindInTree(sub.m_pRoot.get(), command.m_strName);
            if (!node) {
                Fail(NotFound(sub, command.m_strName));
                return;
            }
        }
        // Outlets are 1-based. With three children, `outlet 2` selects m_childList[1], and `outlet
        // 4` fails with "… has no outlet 4 (it has 3)".
        if (command.m_nOutlet > 0) {
            const size_t nCount = node->m_childList.size();
            if (static_cast<size_t>(command.m_nOutlet) > nCount) {
                Fail(StrFormat("%s has no outlet %d (it has %d)", Describe(node).c_str(), command.m_nOutlet,
                               static_cast<int>(nCount)));
                return;
            }
            node = node->m_childList[command.m_nOutlet - 1].get();
        }
        m_editor.Select(node);
    }

    // Searches the other subsystems for the name, so the message can tell which subsystem to
    // choose first.
    std::string NotFound(const CSubAirConditionSystem& sub, const std::string& strName) const {
        if (const CAirConditionSystem* list = m_editor.Document().GetSystemList()) {
            for (const auto& other : list->m_subsystemList) {
                if (other.get() != &sub && FindInTree(other->m_pRoot.get(), strName))
                    return QuotedName(strName) + " is in subsystem " + QuotedName(other->m_strName) + "; choose it first with: subsystem " +
                           QuotedName(other->m_strName);
            }
        }
        // Used when no other subsystem has the name either.
        return "subsystem " + QuotedName(sub.m_strName) + " has no unit or joint named " + QuotedName(strName);
    }

    // Enablement is checked first, so a disabled command never arms the dialogs. A failure the
    // dialogs recorded takes precedence over the "did nothing" check.
    void RunCommand(int nCommandId, bool bOpensDialog) {
        if (!m_editor.IsEnabled(nCommandId)) {
            Fail(DisabledReason(nCommandId));
            return;
        }
        m_dialogs.Begin(*m_pCommand);
        m_editor.Run(nCommandId);
        if (const auto& failure = m_dialogs.Failure()) {
            m_failure = *failure;
            return;
        }
        // For commands that should open a dialog, running without one opening counts as a failure,
        // because the line's values were never applied.
        if (bOpensDialog && !m_dialogs.Opened())
            Fail(std::string(ScriptOpWord(m_pCommand->m_op)) + " did nothing on " + Describe(m_editor.Selected()));
    }

    // Gives the likeliest reason the editor disabled nNumber, from the operation and the
    // selection. Paste always returns here: either nothing named was copied, or the outlet is
    // wrong.
    std::string DisabledReason(int nCommandId) const {
        const CDeviceNode* selected = m_editor.Selected();
        const std::string word = ScriptOpWord(m_pCommand->m_op);
        const std::string what = Describe(selected);
        const bool bNoneOrEmpty = !selected || selected->m_nKind == NODE_EMPTY;
        switch (m_pCommand->m_op) {
            case EEditScriptOp::AddBranch:
            case EEditScriptOp::AddUnit:
                if (!bNoneOrEmpty) return word + " needs an empty outlet selected, not " + what;
                break;
            case EEditScriptOp::Replace:
                if (!selected || selected->m_nKind != NODE_IDU) return "replace needs an indoor unit selected, not " + what;
                break;
            case EEditScriptOp::Cut:
                if (m_editor.Document().IsHeatRecovery() && CDiagramEditor::IsPlacedUnit(selected))
                    return "cut is not available in heat-recovery projects";
                break;
            case EEditScriptOp::Paste:
                if (!m_editor.CopyBuffer() || m_editor.CopyBuffer()->GetName().empty()) return "nothing has been copied";
                return "paste needs an empty outlet outside what was copied, not " + what;
            case EEditScriptOp::Undo: return "nothing to undo";
            case EEditScriptOp::Redo: return "nothing to redo";
            default: break;
        }
        // When the disabled command is the indoor kind's own add or replace command, the type is
        // the reason. This runs once the selection rules above have passed.
        if (const CIduSubKind* kind = FindIduSubKind(m_pCommand->m_nSubKind);
            kind && (nCommandId == kind->m_nAddCommand || nCommandId == kind->m_nReplaceCommand))
            return std::string("indoor type ") + kind->m_szType + " is not offered for the project's range";
        return word + " does not apply to " + what;
    }

    CDiagramEditor& m_editor;
    CEngineContext& m_context;
    CMessageService* m_pPreviousMessages;
    CCommandDialogs* m_pPreviousDialogs;
    CMessageTap m_tap;
    CScriptDialogs m_dialogs;
    const CEditScriptCommand* m_pCommand = nullptr;
    // Empty while the current command is still fine. Run copies it out and stops at the first one
    // set.
    std::optional<CEditScriptError> m_failure;
};

}  // namespace

// The runner is a local, so the editor's dialogs and message service are restored when this
// returns, on success and on failure alike.
bool RunEditScript(CDiagramEditor& editor, const std::vector<CEditScriptCommand>& commands, CEditScriptError& error) {
    CScriptRunner runner(editor);
    return runner.Run(commands, error);
}
