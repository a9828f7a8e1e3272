// Every command of the menus, the toolbar and the diagram's context menu, enabled exactly when its
// rule says, over the states a project goes through: no project, a new empty subsystem, its empty
// outlet, the heat-recovery and hot-water samples with a unit or a hot-water device selected, a
// full copy buffer over an empty outlet, and everything undone.
#include <QtTest>

#include <QMenu>
#include <QToolBar>

#include <set>

#include "GuiFixture.h"
#include "diagram/VeliskView.h"
#include "editing/DiagramEditor.h"
#include "model/DeviceNode.h"
#include "model/TBoxBitMap.h"
#include "model/SubAirConditionSystem.h"
#include "ui/MainFrame.h"
#include "ui/UnitPane.h"
#include "ui/VeliskApp.h"

namespace {

// The commands whose rule depends on the project; all others of the menus are always enabled.
enum ECmd : int {
    Undo = ID_EDIT_UNDO, Redo = ID_EDIT_REDO, Cut = ID_EDIT_CUT, Copy = ID_EDIT_COPY, Paste = ID_EDIT_PASTE,
    Delete = ID_EDIT_DELETE, AddBranch = ID_EDIT_ADDBRANCH, Insert = ID_EDIT_INSERT, Open = ID_EDIT_OPEN,
    Properties = ID_EDIT_PROPERTIES, Modify = ID_SUBSYSTEM_MODIFY, CopySub = ID_SUBSYSTEM_COPY,
    DeleteSub = ID_SUBSYSTEM_DELETE, Check = ID_SYSTEM_CHECK, Output = ID_OUTPUT, Electrical = ID_ELECTRICAL,
    Remote = ID_REMOTE_MONITOR, Boards = ID_ADAPTER_BOARDS, Reselect = ID_RESELECT,
};
const int kRuled[] = {Undo, Redo, Cut, Copy, Paste, Delete, AddBranch, Insert, Open, Properties, Modify, CopySub,
                      DeleteSub, Check, Output, Electrical, Remote, Boards, Reselect};
const int kAlways[] = {ID_FILE_NEW,        ID_FILE_OPEN,      ID_FILE_SAVE,       ID_FILE_SAVE_AS,  ID_APP_EXIT,
                       ID_VIEW_TOOLBAR,    ID_VIEW_STATUS_BAR, ID_VIEW_SHORTCUTS, ID_VIEW_OVERVIEW, ID_VIEW_CUSTOMIZE,
                       ID_SUBSYSTEM_NEW,   ID_ROOM_TYPES,     ID_OPTIONS,         ID_IMPERIAL,      ID_METRIC,
                       ID_USER_GUIDE,      ID_APP_ABOUT};

const char* kHeatRecovery = "HeatRecoveryOffice.qvp";
const char* kHotWater = "HotWaterVilla.qvp";

struct CState {
    const char* m_szName;
    const char* m_szSample;    // null: a new project
    bool m_bNoProject;         // the wizard was cancelled: no subsystem at all
    const char* m_szSelect;    // node to select by name; "outlet": the new subsystem's empty outlet
    bool m_bCutThenSelectOutlet;  // cut the selection (buffer full), select the outlet it left
    bool m_bUndoAll;           // ... then undo everything
    std::set<int> m_enabled;   // of kRuled
    bool m_bAddUnits;          // the add-unit entries of the context menu (for the offered types)
};

const CState kStates[] = {
    {"no project", nullptr, true, nullptr, false, false, {}, false},
    {"empty subsystem", nullptr, false, nullptr, false, false, {Properties, Modify, CopySub, DeleteSub, Check}, false},
    {"outlet selected", nullptr, false, "outlet", false, false, {AddBranch, Modify, CopySub, DeleteSub, Check}, false},
    {"heat recovery", kHeatRecovery, false, nullptr, false, false,
     {Properties, Modify, CopySub, DeleteSub, Check, Output, Electrical, Remote, Boards, Reselect}, false},
    // Heat recovery: no cut.
    {"unit selected", kHeatRecovery, false, "GF Lobby", false, false,
     {Copy, Delete, Insert, Open, Properties, Modify, CopySub, DeleteSub, Check, Output, Electrical, Remote, Boards,
      Reselect},
     false},
    {"hot water unit", kHotWater, false, "Living room", false, false,
     {Cut, Copy, Delete, Insert, Open, Properties, Modify, CopySub, DeleteSub, Check, Output, Electrical, Remote,
      Reselect},
     false},
    // Hot-water devices are not inserted before, deleted, cut or copied; no indoor unit below the
    // hydro box leaves nothing to re-select.
    {"hot water device", kHotWater, false, "Hydro box", false, false,
     {Open, Properties, Modify, CopySub, DeleteSub, Check, Output, Electrical, Remote}, false},
    // The cut leaves an empty outlet: a unit without model, so no output.
    {"copy buffer full", kHotWater, false, "Living room", true, false,
     {Undo, Paste, AddBranch, Modify, CopySub, DeleteSub, Check}, true},
    {"all undone", kHotWater, false, "Living room", true, true,
     {Redo, Cut, Copy, Delete, Insert, Open, Properties, Modify, CopySub, DeleteSub, Check, Output, Electrical, Remote,
      Reselect},
     false},
};

CDeviceNode* FindNode(CDeviceNode* node, const std::string& name) {
    if (!node) return nullptr;
    if (node->m_strName == name) return node;
    for (const auto& child : node->m_childList)
        if (CDeviceNode* found = FindNode(child.get(), name)) return found;
    return nullptr;
}

void CollectActions(const QMenu& menu, std::vector<QAction*>& actions) {
    for (QAction* action : menu.actions()) {
        if (action->menu()) CollectActions(*action->menu(), actions);
        else if (!action->isSeparator()) actions.push_back(action);
    }
}

}  // namespace

class CCommandEnablingTest : public QObject {
    Q_OBJECT

private slots:
    void everyCommandFollowsItsRuleInEveryState() {
        for (const CState& state : kStates) CheckState(state);
    }

private:
    void CheckState(const CState& state) {
        const QString name = QString::fromUtf8(state.m_szName);
        CStartedApp s(kDefaultProFile, !state.m_bNoProject);
        QVERIFY2(s.ok, qPrintable(name));
        CMainFrame& frame = s.Frame();
        CVeliskView& view = *frame.View();
        if (state.m_szSample)
            QVERIFY(frame.OpenPath(std::string(VELISK_PROGRAM_DIR) + "/Samples/" + state.m_szSample));
        if (state.m_szSelect) {
            CDeviceNode* node = std::string(state.m_szSelect) == "outlet" ? view.Root()->m_childList.at(0).get()
                                                                         : FindNode(view.Root(), state.m_szSelect);
            QVERIFY2(node, state.m_szSelect);
            view.SetSelection(node);
        }
        if (state.m_bCutThenSelectOutlet) {
            CDeviceNode* parent = view.Selected()->m_pParent;
            const size_t index = std::find_if(parent->m_childList.begin(), parent->m_childList.end(),
                                              [&](const auto& child) { return child.get() == view.Selected(); }) -
                                 parent->m_childList.begin();
            frame.Action(ID_EDIT_CUT)->trigger();
            view.SetSelection(parent->m_childList.at(index).get());
            QCOMPARE(view.Selected()->m_nKind, NODE_EMPTY);
        }
        if (state.m_bUndoAll) {
            while (frame.Action(ID_EDIT_UNDO)->isEnabled()) frame.Action(ID_EDIT_UNDO)->trigger();
            view.SetSelection(FindNode(view.Root(), state.m_szSelect));
        }
        frame.UpdateCommands();

        auto expected = [&](int id) { return state.m_enabled.count(id) > 0; };
        // Menus.
        for (int id : kRuled) {
            QAction* action = frame.Action(id);
            QVERIFY2(action, qPrintable(QString("%1: command %2 missing").arg(name).arg(id)));
            QVERIFY2(action->isEnabled() == expected(id),
                     qPrintable(QString("%1: %2 (%3) should be %4").arg(name, action->text()).arg(id)
                                    .arg(expected(id) ? "enabled" : "disabled")));
        }
        for (int id : kAlways) {
            QAction* action = frame.Action(id);
            QVERIFY2(action && action->isEnabled(), qPrintable(QString("%1: command %2 always enabled").arg(name).arg(id)));
        }
        // The toolbar shows the same actions.
        for (QAction* action : frame.ToolBar()->actions()) {
            if (action->isSeparator()) continue;
            const int id = CommandOf(frame, action);
            QVERIFY2(id != 0, qPrintable(name + ": toolbar entry " + action->text() + " is no menu command"));
            const bool bRuled = std::find(std::begin(kRuled), std::end(kRuled), id) != std::end(kRuled);
            QCOMPARE(action->isEnabled(), bRuled ? expected(id) : true);
        }
        // Context menu: the editing commands as in the menus; add-unit entries for the offered types;
        // replace entries only on an indoor unit.
        std::unique_ptr<QMenu> menu = view.CreateContextMenu();
        std::vector<QAction*> entries;
        CollectActions(*menu, entries);
        const std::vector<std::string> offered = s.app->OfferedTypes();
        const bool bIndoor = view.Selected() && view.Selected()->m_nKind == NODE_IDU;
        for (QAction* action : entries) {
            const int id = CommandOf(frame, action);
            if (id != 0) {
                QVERIFY2(action->isEnabled() == expected(id), qPrintable(name + ": context " + action->text()));
                continue;
            }
            const int editorId = action->data().toInt();
            const CIduSubKind* add = FindIduSubKindByCommand(editorId, false);
            const CIduSubKind* replace = FindIduSubKindByCommand(editorId, true);
            QVERIFY2(add || replace, qPrintable(name + ": unknown context entry " + action->text()));
            const CIduSubKind* kind = add ? add : replace;
            const bool bOffered = std::find(offered.begin(), offered.end(), kind->m_szType) != offered.end();
            const bool bWanted = add ? state.m_bAddUnits && bOffered : bIndoor && bOffered;
            QVERIFY2(action->isEnabled() == bWanted, qPrintable(name + ": context " + action->text()));
        }
    }

    static int CommandOf(CMainFrame& frame, QAction* action) {
        for (int id : kRuled)
            if (frame.Action(id) == action) return id;
        for (int id : kAlways)
            if (frame.Action(id) == action) return id;
        return 0;
    }
};

QTEST_MAIN(CCommandEnablingTest)
#include "CommandEnablingTest.moc"
