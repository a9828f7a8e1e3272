#pragma once
// The editing side of the diagram view: runs the editing commands on the selected node of the
// current subsystem, keeps the copy buffer and the tool of a running add, and says which commands
// are enabled. The desktop view, its context menu, the palette drops and the edit script all go
// through here; the window layer only supplies the dialogs and repaints on Changed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/CommandHistory.h"
#include "model/DeviceNode.h"
#include "model/TBoxBitMap.h"

class CEngineContext;
class CDeviceNode;
class CCommandDialogs;
class CMyCmd;
class CNodeSnapshot;
class CSubAirConditionSystem;
class CVeliskDoc;

// Command numbers of the editing commands (menus, context menu and accelerators share them).
enum EEditCommand {
    ID_EDIT_ADDBRANCH = 32829,
    ID_EDIT_INSERT = 32781,
    ID_EDIT_DELETE_UNIT = 32783,
    ID_EDIT_COPY_UNIT = 32825,
    ID_EDIT_CUT_UNIT = 32827,
    ID_EDIT_PASTE_UNIT = 32828,
    ID_EDIT_OPEN = 32822,
    ID_EDIT_PROPERTIES = 32785,
    ID_EDIT_UNDO_CMD = 32784,
    ID_EDIT_REDO_CMD = 32838,
};

class CDiagramEditor {
public:
    CDiagramEditor(CEngineContext& context, CVeliskDoc& doc);
    ~CDiagramEditor();
    CDiagramEditor(const CDiagramEditor&) = delete;
    CDiagramEditor& operator=(const CDiagramEditor&) = delete;

    CEngineContext& Context() const { return m_context; }
    CVeliskDoc& Document() const { return m_doc; }
    CSubAirConditionSystem* Subsystem() const;
    CDeviceNode* Selected() const;
    void Select(CDeviceNode* pNode);

    // The dialogs commands open (null: every dialog counts as cancelled).
    void SetDialogs(CCommandDialogs* pDialogs) { m_pDialogs = pDialogs; }
    CCommandDialogs* Dialogs() const { return m_pDialogs; }
    // Whether the catalogue offers an indoor type word for the project (default: the selection engine).
    std::function<bool(const std::string&)> m_isTypeAvailable;
    // After every change of the tree: the window marks the document modified and repaints.
    std::function<void()> m_onChanged;
    void Changed();

    // Initial update: an empty copy buffer, the current root selected.
    void InitialUpdate();
    const CDeviceNode* CopyBuffer() const { return m_pCopyBuffer.get(); }
    // The tool of the add command running now (null between commands).
    const CTBoxBitMap* CurrentTool() const { return m_pCurTool; }

    // ---- commands ----
    // Any command by number (add and replace of indoor sub-kinds included). False when it is
    // disabled or unknown; nothing runs then.
    bool Run(int nCommandId);
    bool IsEnabled(int nCommandId) const;
    // A tool dropped on the selected outlet: an indoor unit or a joint by the tool's kind.
    bool Drop(const CTBoxBitMap& tool);
    void AddBranch();
    void AddIDU(int nSubKind);
    void Insert();
    void Replace(int nSubKind);
    void Delete();
    void Copy();
    void Cut();
    void Paste();
    void Open();
    void Properties();
    bool Undo();
    bool Redo();
    // A change worked out above the editor (a proposed subsystem built in place) made to the
    // selected node's subtree as one undoable step of the current subsystem. addSubsystems, when
    // given, then adds whole subsystems and returns their names: they belong to the same step (undo
    // removes them, redo calls it again) and the current subsystem stays current. False when
    // nothing is selected; nothing runs then.
    bool RunAction(std::function<void(CDeviceNode&)> action, std::function<std::vector<std::string>()> addSubsystems = {});

    // The newest copy a command kept: the next command's copies share what is unchanged in it.
    const std::shared_ptr<const CNodeSnapshot>& LastSnapshot() const { return m_pLastSnapshot; }
    void SetLastSnapshot(std::shared_ptr<const CNodeSnapshot> pSnapshot) { m_pLastSnapshot = std::move(pSnapshot); }

    // Whether the commands that act on a placed unit (insert, delete, copy, open) have one selected.
    static bool IsPlacedUnit(const CDeviceNode* pNode);
    bool IsTypeAvailable(const std::string& strType) const;

private:
    void RunCommand(std::unique_ptr<CMyCmd> pCmd, EEditKind kind);
    void RunAdd(const CTBoxBitMap& tool, bool bFromPalette);

    CEngineContext& m_context;
    CVeliskDoc& m_doc;
    CCommandDialogs* m_pDialogs = nullptr;
    std::unique_ptr<CDeviceNode> m_pCopyBuffer;
    const CTBoxBitMap* m_pCurTool = nullptr;
    std::shared_ptr<const CNodeSnapshot> m_pLastSnapshot;

    friend class CCutCmd;
    friend class CPasteCmd;
    void CopySelection();
};
