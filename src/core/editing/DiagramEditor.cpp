/*
 * Runs each editing command as one history step of the current subsystem. Run checks IsEnabled,
 * the command object executes, and RunCommand labels the step from the selection before and after
 * it, pushes it into the subsystem's history and calls Changed so the window repaints. Indoor add
 * and replace commands are matched by their sub-kind command numbers before the fixed command
 * numbers are tried. During an add, m_pCurTool holds the tool only while the command runs. Copy
 * fills the copy buffer outside the history, while Cut and Paste reach the buffer through
 * friendship. RunAction wraps a change made outside the editor, and any subsystems it adds, in one
 * undoable step.
 */
#include "editing/DiagramEditor.h"

#include <set>
#include <tuple>
#include <utility>

#include "catalogue/DeviceInfo.h"
#include "document/VeliskDoc.h"
#include "editing/AddBranchCmd.h"
#include "editing/AddIDUCmd.h"
#include "editing/CutCmd.h"
#include "editing/DeleteCmd.h"
#include "editing/InsertCmd.h"
#include "editing/OpenCmd.h"
#include "editing/PasteCmd.h"
#include "editing/PropertyCmd.h"
#include "editing/ReplaceCmd.h"
#include "model/DeviceNode.h"
#include "model/AirConditionSystem.h"
#include "model/SubAirConditionSystem.h"
#include "selection/EngineContext.h"
#include "selection/SelectorLogic.h"

CDiagramEditor::CDiagramEditor(CEngineContext& context, CVeliskDoc& doc) : m_context(context), m_doc(doc) {
    // The buffer is a node of this document from the start, so CopyBuffer is not null after
    // construction and the paste test can read its name.
    m_pCopyBuffer = std::make_unique<CDeviceNode>(&m_doc);
}

CDiagramEditor::~CDiagramEditor() = default;

CSubAirConditionSystem* CDiagramEditor::Subsystem() const { return m_context.CurrentSubsystem(); }

CDeviceNode* CDiagramEditor::Selected() const { return m_context.SelectedNode(); }

void CDiagramEditor::Select(CDeviceNode* pNode) { m_context.SetSelectedNode(pNode); }

void CDiagramEditor::Changed() {
    // Without a callback the change goes unreported, but the tree is changed all the same.
    if (m_onChanged) m_onChanged();
}

void CDiagramEditor::InitialUpdate() {
    // A fresh buffer, so nothing copied from the tree shown before can be pasted into this one.
    m_pCopyBuffer = std::make_unique<CDeviceNode>(&m_doc);
    CSubAirConditionSystem* sub = Subsystem();
    Select(sub ? sub->m_pRoot.get() : nullptr);
}

bool CDiagramEditor::IsTypeAvailable(const std::string& strType) const {
    // The hook takes precedence; the selection engine is asked only when no hook is set.
    if (m_isTypeAvailable) return m_isTypeAvailable(strType);
    return m_context.Selector().IsTypeAvailable(strType);
}

bool CDiagramEditor::IsPlacedUnit(const CDeviceNode* pNode) {
    if (!pNode) return false;
    // Outdoor units, pipes, empty outlets and switch boxes are not placed units. Joints, headers,
    // indoor units and the hot-water devices are, and IsEnabled excludes the hot-water devices
    // separately where needed.
    switch (pNode->m_nKind) {
        case NODE_ODU:
        case NODE_PIPE:
        case NODE_EMPTY:
        case NODE_CHS: return false;
        default: return true;
    }
}

namespace {
// Insert, delete, cut and copy leave the hot-water devices alone: they belong to the outdoor unit's
// water side, and a copy pasted into the refrigerant tree would become a refrigerant node.
bool IsHotWaterDevice(const CDeviceNode* pNode) {
    return pNode && (pNode->m_nKind == NODE_HYDROBOX || pNode->m_nKind == NODE_WATERTANK);
}

bool HoldsHotWaterDevice(const CDeviceNode* pNode) {
    // Depth-first over the whole subtree; it stops at the first hot-water device found.
    if (IsHotWaterDevice(pNode)) return true;
    if (!pNode) return false;
    for (const auto& child : pNode->m_childList)
        if (HoldsHotWaterDevice(child.get())) return true;
    return false;
}
}  // namespace

bool CDiagramEditor::IsEnabled(int nCommandId) const {
    CSubAirConditionSystem* sub = Subsystem();
    // Nothing is enabled without a current subsystem that has a root.
    if (!sub || !sub->m_pRoot) return false;
    const CDeviceNode* selected = Selected();
    const bool bNoneOrEmpty = !selected || selected->m_nKind == NODE_EMPTY;
    // The indoor sub-kind commands are looked up first: the add commands (false) need no selection
    // or an empty outlet, and the replace commands (true) need a selected indoor unit. Either way
    // the catalogue must offer the sub-kind's type word.
    if (const CIduSubKind* add = FindIduSubKindByCommand(nCommandId, false))
        return bNoneOrEmpty && IsTypeAvailable(add->m_szType);
    if (const CIduSubKind* replace = FindIduSubKindByCommand(nCommandId, true))
        return selected && selected->m_nKind == NODE_IDU && IsTypeAvailable(replace->m_szType);
    switch (nCommandId) {
        case ID_EDIT_ADDBRANCH: return bNoneOrEmpty;
        case ID_EDIT_INSERT:
        case ID_EDIT_DELETE_UNIT: return IsPlacedUnit(selected) && !IsHotWaterDevice(selected);
        // Cut is like delete but is also disabled in heat-recovery projects.
        case ID_EDIT_CUT_UNIT: return IsPlacedUnit(selected) && !IsHotWaterDevice(selected) && !m_doc.IsHeatRecovery();
        case ID_EDIT_COPY_UNIT: return IsPlacedUnit(selected) && !HoldsHotWaterDevice(selected);
        case ID_EDIT_OPEN: return IsPlacedUnit(selected);
        case ID_EDIT_PASTE_UNIT:
            // Something to paste, onto an empty outlet that is not part of the buffer itself.
            return m_pCopyBuffer && !m_pCopyBuffer->GetName().empty() && bNoneOrEmpty &&
                   !(selected && m_pCopyBuffer->Contains(selected));
        // Properties take any selected node except an empty outlet or a switch box, so outdoor
        // units and pipes included.
        case ID_EDIT_PROPERTIES: return selected && selected->m_nKind != NODE_EMPTY && selected->m_nKind != NODE_CHS;
        case ID_EDIT_UNDO_CMD: return sub->m_history.CanUndo();
        case ID_EDIT_REDO_CMD: return sub->m_history.CanRedo();
        default: return false;
    }
}

bool CDiagramEditor::Run(int nCommandId) {
    // The enable test is repeated here, so a disabled command never runs, whichever caller asked
    // for it.
    if (!IsEnabled(nCommandId)) return false;
    if (const CIduSubKind* add = FindIduSubKindByCommand(nCommandId, false)) {
        AddIDU(add->m_nSubKind);
        return true;
    }
    if (const CIduSubKind* replace = FindIduSubKindByCommand(nCommandId, true)) {
        Replace(replace->m_nSubKind);
        return true;
    }
    switch (nCommandId) {
        case ID_EDIT_ADDBRANCH: AddBranch(); return true;
        case ID_EDIT_INSERT: Insert(); return true;
        case ID_EDIT_DELETE_UNIT: Delete(); return true;
        case ID_EDIT_COPY_UNIT: Copy(); return true;
        case ID_EDIT_CUT_UNIT: Cut(); return true;
        case ID_EDIT_PASTE_UNIT: Paste(); return true;
        case ID_EDIT_OPEN: Open(); return true;
        case ID_EDIT_PROPERTIES: Properties(); return true;
        // Undo and redo report whether the history moved; every other command that ran reports
        // true.
        case ID_EDIT_UNDO_CMD: return Undo();
        case ID_EDIT_REDO_CMD: return Redo();
        default: return false;
    }
}

namespace {
// Wraps an outside change as a history command. Around the action it records the catalogue record
// names and the system list's two counters, so that Revert can drop the records the step added and
// restore the counters.
class CActionCmd : public CMyCmd {
public:
    CActionCmd(CDiagramEditor& editor, std::function<void(CDeviceNode&)> action, std::function<std::vector<std::string>()> addSubsystems = {})
        : CMyCmd(editor), m_action(std::move(action)), m_addSubsystems(std::move(addSubsystems)) {}

protected:
    void Action() override {
        // Record names are needed only when subsystems are added, because only then are records
        // dropped on revert.
        if (m_addSubsystems) m_recordsBefore = RecordNames();
        const CAirConditionSystem& list = *m_editor.Document().GetSystemList();
        m_countersBefore = {list.m_nNextSubsystemNo, list.m_nNextCodeNo};
        // The action gets the node selected when the command executes; with nothing selected only
        // the subsystem callback runs.
        if (CDeviceNode* node = Selected()) m_action(*node);
        AddSubsystems();
        m_countersAfter = {list.m_nNextSubsystemNo, list.m_nNextCodeNo};
    }

    void Perform(bool bReplay) override {
        // The base replay covers the node tree. The subsystems are not part of it, so on redo the
        // callback is called again and m_added takes the new names.
        CMyCmd::Perform(bReplay);
        if (bReplay) AddSubsystems();
    }

    // The added subsystems go first, so the current one is restored among the rest as it was.
    void Revert() override {
        CAirConditionSystem& list = *m_editor.Document().GetSystemList();
        // Each subsystem the step added is removed by the name the callback returned.
        for (const std::string& name : m_added) list.RemoveSubsystem(name);
        m_added.clear();
        CMyCmd::Revert();
        // Without a subsystem callback no records or counters were tracked, so there is nothing
        // more to restore.
        if (!m_addSubsystems) return;
        DropRecordsAdded();
        // The list's counters go back unless something else moved them on since.
        if (std::pair{list.m_nNextSubsystemNo, list.m_nNextCodeNo} == m_countersAfter)
            std::tie(list.m_nNextSubsystemNo, list.m_nNextCodeNo) = m_countersBefore;
    }

private:
    // Adding a subsystem makes it current: the step stays with the subsystem it runs in.
    void AddSubsystems() {
        if (!m_addSubsystems) return;
        // The callback may make an added subsystem current; the home subsystem and its selection
        // are put back afterwards.
        CSubAirConditionSystem* home = m_editor.Subsystem();
        CDeviceNode* selected = Selected();
        m_added = m_addSubsystems();
        m_editor.Document().SetCurrentSubsystem(home);
        Select(selected);
    }

    // The catalogue records the project keeps (and saves) for its models.
    std::set<std::string> RecordNames() const {
        // The letter prefix keeps the three maps apart in one set: an indoor and an outdoor record
        // both keyed "X" become "IX" and "OX".
        const CAirConditionSystem& list = *m_editor.Document().GetSystemList();
        std::set<std::string> names;
        for (const auto& entry : list.m_mapIDURecords) names.insert("I" + entry.first);
        for (const auto& entry : list.m_mapODURecords) names.insert("O" + entry.first);
        for (const auto& entry : list.m_mapCorrection) names.insert("C" + entry.first);
        return names;
    }

    // Records the step brought that no unit uses any more: the project is saved as before it.
    void DropRecordsAdded() {
        CAirConditionSystem& list = *m_editor.Document().GetSystemList();
        // Collects the model of every node in every subsystem, so a record is dropped only when no
        // unit anywhere uses it.
        std::set<std::string> used;
        std::function<void(const CDeviceNode&)> walk = [&](const CDeviceNode& node) {
            used.insert(node.GetModel());
            for (const auto& child : node.m_childList) walk(*child);
        };
        for (const auto& sub : list.m_subsystemList)
            if (sub->m_pRoot) walk(*sub->m_pRoot);
        // The components listed in a used outdoor record count as used too.
        for (const auto& [name, record] : list.m_mapODURecords)
            if (used.count(name) && record) used.insert(record->m_componentList.begin(), record->m_componentList.end());
        // A record is erased only if it was absent before the step and is now unused. A record "A"
        // brought by the step and used by no unit goes; any record that existed before the step
        // stays.
        std::erase_if(list.m_mapIDURecords, [&](const auto& entry) { return !m_recordsBefore.count("I" + entry.first) && !used.count(entry.first); });
        std::erase_if(list.m_mapODURecords, [&](const auto& entry) { return !m_recordsBefore.count("O" + entry.first) && !used.count(entry.first); });
        std::erase_if(list.m_mapCorrection, [&](const auto& entry) { return !m_recordsBefore.count("C" + entry.first) && !used.count(entry.first); });
    }

    std::function<void(CDeviceNode&)> m_action;
    std::function<std::vector<std::string>()> m_addSubsystems;
    // Names of the subsystems added by the last run or replay; Revert empties the list after
    // removing them.
    std::vector<std::string> m_added;
    std::set<std::string> m_recordsBefore;
    std::pair<int, int> m_countersBefore, m_countersAfter;  // next subsystem and system code numbers
};
}  // namespace

bool CDiagramEditor::RunAction(std::function<void(CDeviceNode&)> action, std::function<std::vector<std::string>()> addSubsystems) {
    // Nothing runs without a current subsystem and a selected node; the step is labelled as a
    // proposal.
    if (!Subsystem() || !Selected()) return false;
    RunCommand(std::make_unique<CActionCmd>(*this, std::move(action), std::move(addSubsystems)), EEditKind::Propose);
    return true;
}

void CDiagramEditor::RunCommand(std::unique_ptr<CMyCmd> pCmd, EEditKind kind) {
    CSubAirConditionSystem* sub = Subsystem();
    // Without a selected node nothing runs: no history step that redo would replay on another node.
    if (!sub || !Selected()) return;
    // The name and id are read before execution because the command may rename, replace or remove
    // the selected node.
    const std::string before = Selected()->m_strName;
    const int nBeforeId = Selected()->m_nNodeId;
    pCmd->Execute();
    // Named for the undo and redo tips: what was added under its new name, what went under its old one.
    CEditLabel label{kind, before, {}};
    const CDeviceNode* after = Selected();
    // For these kinds the tip names the node selected after the command, so the new joint, unit,
    // insert, replacement or pasted copy appears under its new name.
    const bool bNamesTheResult = kind == EEditKind::AddJoint || kind == EEditKind::AddUnit || kind == EEditKind::Insert ||
                                 kind == EEditKind::Replace || kind == EEditKind::Paste;
    if (after && bNamesTheResult) label.m_strName = after->m_strName;
    // An edit that leaves the same node selected under another name becomes a rename. For example,
    // Properties on unit "A" saved as "B" keeps the node id, so the label reads Rename with "A"
    // and "B".
    if (after && kind == EEditKind::Edit && after->m_nNodeId == nBeforeId && after->m_strName != before) {
        label.m_kind = EEditKind::Rename;
        label.m_strNewName = after->m_strName;
    }
    pCmd->m_label = std::move(label);
    // The history takes ownership of the command, and the step is undoable from here on.
    sub->m_history.Push(std::move(pCmd));
    Changed();
}

void CDiagramEditor::RunAdd(const CTBoxBitMap& tool, bool bFromPalette) {
    // The tool is visible to the command through CurrentTool and to the document only while the
    // command runs. AddBranch and AddIDU pass a temporary tool that dies when this call returns,
    // and that is why both pointers are cleared afterwards.
    m_pCurTool = &tool;
    m_doc.m_pCurTool = &tool;
    // A joint tool runs the add-branch command; any other tool kind adds an indoor unit.
    if (tool.m_nKind == NODE_BRANCH2)
        RunCommand(std::make_unique<CAddBranchCmd>(*this), EEditKind::AddJoint);
    else
        RunCommand(std::make_unique<CAddIDUCmd>(*this), EEditKind::AddUnit);
    m_pCurTool = nullptr;
    // A palette drop leaves the palette's pick as it is.
    if (!bFromPalette) m_doc.m_pCurTool = nullptr;
}

// A two-way joint tool with sub-kind -1.
void CDiagramEditor::AddBranch() { RunAdd(CTBoxBitMap(kBranchBitmap, NODE_BRANCH2, -1), false); }

void CDiagramEditor::AddIDU(int nSubKind) {
    // An unknown sub-kind adds nothing.
    const CIduSubKind* kind = FindIduSubKind(nSubKind);
    if (kind) RunAdd(CTBoxBitMap(kind->m_nBitmapId, NODE_IDU, nSubKind), false);
}

bool CDiagramEditor::Drop(const CTBoxBitMap& tool) {
    CDeviceNode* target = Selected();
    // A drop needs a selected empty outlet that has a parent, and only an indoor-unit or joint
    // tool is accepted. IsEnabled is not consulted; true means the add was started.
    if (!target || target->m_nKind != NODE_EMPTY || !target->m_pParent) return false;
    if (tool.m_nKind != NODE_IDU && tool.m_nKind != NODE_BRANCH2) return false;
    RunAdd(tool, true);
    return true;
}

void CDiagramEditor::Insert() { RunCommand(std::make_unique<CInsertCmd>(*this), EEditKind::Insert); }

void CDiagramEditor::Replace(int nSubKind) {
    // An unknown sub-kind replaces nothing.
    if (const CIduSubKind* kind = FindIduSubKind(nSubKind))
        RunCommand(std::make_unique<CReplaceCmd>(*this, kind->m_nBitmapId, nSubKind), EEditKind::Replace);
}

void CDiagramEditor::Delete() { RunCommand(std::make_unique<CDeleteCmd>(*this), EEditKind::Delete); }

void CDiagramEditor::CopySelection() {
    const CDeviceNode* selected = Selected();
    // The buffer keeps its earlier contents when nothing is selected, the selection still has an
    // empty outlet, or it holds a hot-water device. It is replaced only after the new deep copy is
    // built.
    if (!selected || selected->HasEmptyOutlet() || HoldsHotWaterDevice(selected)) return;
    auto buffer = std::make_unique<CDeviceNode>(&m_doc);
    buffer->DeepCopyFrom(*selected);
    m_pCopyBuffer = std::move(buffer);
}

void CDiagramEditor::Copy() {
    // Copy is not a history step. Changed still runs so that the window can refresh, for example
    // the paste command's state.
    CopySelection();
    Changed();
}

void CDiagramEditor::Cut() { RunCommand(std::make_unique<CCutCmd>(*this), EEditKind::Cut); }

void CDiagramEditor::Paste() { RunCommand(std::make_unique<CPasteCmd>(*this), EEditKind::Paste); }

void CDiagramEditor::Open() { RunCommand(std::make_unique<COpenCmd>(*this), EEditKind::Edit); }

void CDiagramEditor::Properties() { RunCommand(std::make_unique<CPropertyCmd>(*this), EEditKind::Edit); }

bool CDiagramEditor::Undo() {
    CSubAirConditionSystem* sub = Subsystem();
    // Changed runs only when the history actually moved a step.
    if (!sub || !sub->m_history.Undo()) return false;
    Changed();
    return true;
}

bool CDiagramEditor::Redo() {
    CSubAirConditionSystem* sub = Subsystem();
    if (!sub || !sub->m_history.Redo()) return false;
    Changed();
    return true;
}
