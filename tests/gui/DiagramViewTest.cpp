// The diagram view driven like a user: clicks select, the context menu offers the editing commands
// with their enabling, keys edit and undo, palette drops add joints, empty canvas pans.
#include <QtTest>

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <set>
#include <vector>

#include "DiagramPainter.h"
#include "GuiFixture.h"
#include "diagram/VeliskView.h"
#include "dialogs/AddBranchDlg.h"
#include "dialogs/DelUnitDlg.h"
#include "dialogs/DiagramDialogs.h"
#include "editing/DiagramEditor.h"
#include "model/DeviceNode.h"
#include "ui/MainFrame.h"
#include "ui/ProblemsPane.h"
#include "ui/UnitPane.h"
#include "ui/VeliskApp.h"

namespace {
// Throws std::out_of_range from at() when the node has fewer than i + 1 children, so a test with a
// wrong layout stops there instead of reading past the list.
CDeviceNode* Child(CDeviceNode* node, size_t i) { return node->m_childList.at(i).get(); }

// Depth-first search in child order that returns the first node of the kind, checking the node
// itself before its children. It follows m_childList only, not m_pPipe, and the node passed in
// must not be null.
CDeviceNode* FindKind(CDeviceNode* node, int kind) {
    if (node->m_nKind == kind) return node;
    for (const auto& child : node->m_childList)
        if (CDeviceNode* found = FindKind(child.get(), kind)) return found;
    return nullptr;
}

// Integer midpoint of a node rectangle. For example, {388, 219, 448, 239} gives (418, 229).
QPoint Centre(const CRect& rc) { return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

// The entries of a menu as "text" or "submenu/text", with the command of each entry.
struct CMenuEntry {
    // The entry's text, with each enclosing submenu's text before it and a slash between them.
    QString m_strPath;
    // The integer in the action's data(), or 0 when it holds none; submenu headers are always
    // stored with 0.
    int m_nCommand;
    bool m_bEnabled;
};
// Walks the menu in display order and skips separators. A submenu is listed first as its own entry
// and then its entries, prefixed with "submenu/", so the order matches what a user sees.
void ListMenu(const QMenu& menu, const QString& prefix, std::vector<CMenuEntry>& entries) {
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) continue;
        if (QMenu* sub = action->menu()) {
            entries.push_back({prefix + action->text(), 0, action->isEnabled()});
            ListMenu(*sub, prefix + action->text() + "/", entries);
        } else {
            entries.push_back({prefix + action->text(), action->data().toInt(), action->isEnabled()});
        }
    }
}

// A started program with the diagram in front: menus are recorded instead of shown, the branch
// dialog is answered with a forward length of 5 and OK, the delete dialog with a scripted option.
struct CEditingApp : CStartedApp {
    CEditingApp() {
        // Stands in for showing the context menu. It records the entries and counts how many menus
        // were opened, and runs at most one chosen command per menu.
        View().m_execContextMenu = [this](QMenu& menu, const QPoint&) {
            m_menu.clear();
            ListMenu(menu, "", m_menu);
            ++m_nMenus;
            if (m_nChoose) {
                // The choice is cleared before the command runs, so it is spent even if that
                // command opens another menu; later right clicks only record.
                const int id = m_nChoose;
                m_nChoose = 0;
                View().Action(id)->trigger();
            }
        };
        // The branch dialog always gets a length of 5 and OK, which is why a joint added here has
        // GetLength() == 5.0.
        View().Dialogs().m_execBranch = [](CAddBranchDlg& dialog) {
            dialog.LengthEdit()->setText("5");
            dialog.OkButton()->click();
            return dialog.result();
        };
        // Records each time the delete dialog is asked and its title and option texts, and whether
        // the third option is hidden. It then answers according to m_nDeleteOption.
        View().Dialogs().m_execDelete = [this](CDelUnitDlg& dialog) {
            ++m_nDeleteAsked;
            m_strDeleteTexts = {dialog.windowTitle(), dialog.KeepDownstreamButton()->text(),
                                dialog.DeleteAllButton()->text()};
            m_bThirdHidden = dialog.DeleteChildrenButton()->isHidden();
            // A negative option cancels. Option 1 picks delete-all, and any other value picks
            // keep-downstream.
            if (m_nDeleteOption < 0) {
                dialog.CancelButton()->click();
            } else {
                (m_nDeleteOption == 1 ? dialog.DeleteAllButton() : dialog.KeepDownstreamButton())->setChecked(true);
                dialog.OkButton()->click();
            }
            return dialog.result();
        };
        // Key clicks go to the focused widget of the active window, so the frame must be active
        // before any test sends keys.
        Frame().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Frame()));
    }
    CVeliskView& View() { return *Frame().View(); }
    CDeviceNode* Root() { return View().Root(); }
    CDeviceNode* Selected() { return View().Selected(); }

    // The viewport point of a canvas point, scrolled into sight first (at any zoom).
    QPoint Reveal(const QPoint& canvas) {
        const QSize client = View().viewport()->size();
        const double zoom = View().Zoom();
        View().ScrollToCanvas(canvas - QPoint(int(client.width() / 2 / zoom), int(client.height() / 2 / zoom)));
        return View().FromCanvas(canvas);
    }
    void Click(const QPoint& canvas, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(View().viewport(), button, {}, Reveal(canvas));
    }
    void DoubleClick(const QPoint& canvas) { QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, Reveal(canvas)); }
    // Sent to the view itself rather than to its viewport, since the view handles keyboard
    // commands.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&View(), Qt::Key(key), modifiers);
    }
    // Adds a joint on an empty outlet through the context menu's Add > Branch joint.
    CDeviceNode* AddBranchByMenu(CDeviceNode* outlet) {
        m_nChoose = ID_EDIT_ADDBRANCH;
        Click(Centre(outlet->m_rcNode), Qt::RightButton);
        return outlet;
    }
    // Only leaf entries with a command id count; submenu headers are stored with id 0 and are
    // therefore left out.
    std::set<int> EnabledCommands() const {
        std::set<int> ids;
        for (const CMenuEntry& e : m_menu)
            if (e.m_nCommand && e.m_bEnabled) ids.insert(e.m_nCommand);
        return ids;
    }

    std::vector<CMenuEntry> m_menu;
    int m_nMenus = 0;
    int m_nChoose = 0;  // command the next menu runs
    // Defaults to 1, delete everything, until a test sets another answer.
    int m_nDeleteOption = 1;
    int m_nDeleteAsked = 0;
    QStringList m_strDeleteTexts;
    // Filled only when the delete dialog is shown, and overwritten each time it is.
    bool m_bThirdHidden = false;
};

// A point in each kind of hit zone around the first joint under the outdoor unit, with the node
// a click there selects.
struct CZoneCase {
    const char* m_szWhere;
    QPoint m_pt;
    const CDeviceNode* m_pExpected;
};
// The canvas points are fixed for the layout that one joint on the outdoor unit's outlet produces.
// The joint box at (238, 174) is the centre of its rectangle {208, 164, 268, 184}. A point on the
// pipe strip selects the pipe node, and empty canvas clears the selection.
std::vector<CZoneCase> ZoneCases(CDeviceNode* root, CDeviceNode* joint) {
    return {
        {"outdoor unit", {50, 50}, root},
        {"joint box", {238, 174}, joint},
        {"the joint's pipe strip (105 x 4)", {150, 174}, joint->m_pPipe.get()},
        {"left of the joint, in its zone", {150, 190}, joint},
        {"second outlet", Centre(Child(joint, 1)->m_rcNode), Child(joint, 1)},
        {"empty canvas", {700, 600}, nullptr},
    };
}

// The bitmap id is stored as decimal text under the view's tool MIME type. The caller owns the
// returned object, and the tests wrap it in a unique_ptr.
QMimeData* ToolMime(int bitmap) {
    auto* mime = new QMimeData;
    mime->setData(CVeliskView::szToolMimeType, QByteArray::number(bitmap));
    return mime;
}
}  // namespace

class CDiagramViewTest : public QObject {
    Q_OBJECT

private slots:
    void clicksSelectTheNodeUnderTheMouseAndEmptyCanvasClears() {
        CEditingApp s;
        CDeviceNode* outlet = Child(s.Root(), 0);
        s.AddBranchByMenu(outlet);
        // After the add, the same pointer refers to the joint.
        CDeviceNode* joint = outlet;  // the outlet became the joint
        QCOMPARE(joint->m_nKind, int(NODE_BRANCH2));
        const std::vector<CZoneCase> cases = ZoneCases(s.Root(), joint);
        for (const CZoneCase& c : cases) {
            s.Click(c.m_pt);
            QVERIFY2(s.Selected() == c.m_pExpected, c.m_szWhere);
        }
    }

    // Every zone must hit the same node at 25 %, 100 % and 400 %. This shows the hit test maps
    // viewport points back to canvas points at each scale and does not depend on the zoom.
    void everyZoneAndAPaletteDropWorkAtEveryZoom() {
        CEditingApp s;
        CDeviceNode* joint = s.AddBranchByMenu(Child(s.Root(), 0));
        const std::vector<CZoneCase> cases = ZoneCases(s.Root(), joint);
        for (double zoom : {0.25, 1.0, 4.0}) {
            s.View().SetZoom(zoom);
            QCOMPARE(s.View().Zoom(), zoom);
            // The status text is the zoom as a rounded percentage; for example, 0.25 shows "25 %".
            QCOMPARE(s.Frame().ZoomText(), QString("%1 %").arg(qRound(zoom * 100)));
            for (const CZoneCase& c : cases) {
                s.Click(c.m_pt);
                QVERIFY2(s.Selected() == c.m_pExpected, qPrintable(QString("%1 at %2").arg(c.m_szWhere).arg(zoom)));
            }
        }
        // A palette joint dropped at 400 % and at 25 % lands on the outlet under the pointer.
        for (double zoom : {4.0, 0.25}) {
            s.View().SetZoom(zoom);
            CDeviceNode* outlet = Child(joint, 0);
            QCOMPARE(outlet->m_nKind, int(NODE_EMPTY));
            std::unique_ptr<QMimeData> mime(ToolMime(kBranchBitmap));
            const QPoint pt = s.Reveal(Centre(outlet->m_rcNode));
            QDragEnterEvent enter(pt, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(s.View().viewport(), &enter);
            QDropEvent drop(pt, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(s.View().viewport(), &drop);
            QCOMPARE(outlet->m_nKind, int(NODE_BRANCH2));
            joint = outlet;
        }
    }

    // The ladder rises 1.25, 1.5, 2 and 3 from actual size, and two steps down from 1.0 reach
    // 0.75. Twenty steps out and thirty steps in are enough to show that the zoom stops at
    // kMinZoom and kMaxZoom instead of passing them.
    void zoomCommandsStepKeepThePointerPointAndFitTheDiagram() {
        CEditingApp s;
        s.AddBranchByMenu(Child(s.Root(), 0));
        s.View().ZoomActualSize();
        // The menu and keys step along the usual ladder.
        QList<double> steps;
        for (int i = 0; i < 4; ++i) {
            s.Frame().Action(ID_VIEW_ZOOM_IN)->trigger();
            steps << s.View().Zoom();
        }
        QCOMPARE(steps, (QList<double>{1.25, 1.5, 2.0, 3.0}));
        s.View().ZoomActualSize();
        s.Frame().Action(ID_VIEW_ZOOM_OUT)->trigger();
        s.Frame().Action(ID_VIEW_ZOOM_OUT)->trigger();
        QCOMPARE(s.View().Zoom(), 0.75);
        for (int i = 0; i < 20; ++i) s.View().ZoomOut();
        QCOMPARE(s.View().Zoom(), CVeliskView::kMinZoom);
        for (int i = 0; i < 30; ++i) s.View().ZoomIn();
        QCOMPARE(s.View().Zoom(), CVeliskView::kMaxZoom);
        s.Frame().Action(ID_VIEW_ZOOM_ACTUAL)->trigger();
        QCOMPARE(s.View().Zoom(), 1.0);

        // Ctrl with the wheel zooms about the pointer: the canvas point under it stays there.
        QWidget* viewport = s.View().viewport();
        const QPoint pointer(120, 90);
        const QPoint before = s.View().ToCanvas(pointer);
        // A Ctrl wheel event with an angle delta of 240 is expected to raise the zoom by exactly
        // one step, from 1.0 to 1.25.
        QWheelEvent in(QPointF(pointer), viewport->mapToGlobal(QPointF(pointer)), {}, QPoint(0, 240), Qt::NoButton,
                       Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &in);
        QCOMPARE(s.View().Zoom(), 1.25);
        // A difference of up to two pixels is allowed for the integer rounding in the canvas
        // mapping.
        QVERIFY((s.View().ToCanvas(pointer) - before).manhattanLength() <= 2);

        // The status bar's zoom takes a typed number; what is no number leaves the zoom alone.
        const struct {
            QString typed;
            double zoom;
        } typed[] = {{"150", 1.5}, {" 80 % ", 0.8}, {"67%", 0.67}, {"abc", 0.67}, {"-5", 0.67}, {"900", CVeliskView::kMaxZoom}};
        for (const auto& c : typed) {
            s.Frame().ApplyTypedZoom(c.typed);
            QCOMPARE(s.View().Zoom(), c.zoom);
            QCOMPARE(s.Frame().ZoomText(), QString("%1 %").arg(qRound(c.zoom * 100)));
        }

        // Fit: all that is drawn fills the viewport in one direction, with a small margin, nothing cut.
        s.Frame().resize(560, 420);
        QApplication::processEvents();
        s.Frame().Action(ID_VIEW_ZOOM_FIT)->trigger();
        const QRect drawn = s.View().Painter().DrawnExtent(*s.Root());
        QVERIFY(s.View().VisibleCanvasRect().contains(drawn));
        QVERIFY(s.View().Zoom() < 1.0);
        const QSize shown = (QSizeF(drawn.size()) * s.View().Zoom()).toSize();
        const QSize client = s.View().viewport()->size();
        // "Fills in one direction" means less than 30 pixels are left over on at least one axis.
        QVERIFY2(client.width() - shown.width() <= 30 || client.height() - shown.height() <= 30,
                 qPrintable(QString("%1x%2 in %3x%4").arg(shown.width()).arg(shown.height()).arg(client.width()).arg(client.height())));

        // Zoom to Selection: the selected joint and what hangs below it fill the viewport, closer than the fit.
        const double fitted = s.View().Zoom();
        // Follows single-child chains down from the root's first child. It stops at a node with
        // two or more children, or at a node with none.
        CDeviceNode* joint = s.Root()->FindByName(Child(s.Root(), 0)->m_strName);
        while (!joint->m_childList.empty() && joint->m_childList.size() < 2) joint = joint->m_childList.front().get();
        // The selection is set through the context, bypassing the view. UpdateCommands is then
        // needed before the action's enabled state reflects it.
        s.app->Context().SetSelectedNode(joint);
        s.Frame().UpdateCommands();
        QVERIFY(s.Frame().Action(ID_VIEW_ZOOM_SELECTION)->isEnabled());
        s.Frame().Action(ID_VIEW_ZOOM_SELECTION)->trigger();
        const QRect subtree = s.View().Painter().DrawnExtent(*joint);
        QVERIFY(s.View().VisibleCanvasRect().contains(subtree));
        QVERIFY(s.View().Zoom() > fitted);
        // A selected pipe is shown with its strip.
        CDeviceNode* pipe = joint->m_pPipe.get();
        QVERIFY(pipe);
        s.app->Context().SetSelectedNode(pipe);
        s.View().ZoomActualSize();
        s.View().ZoomToSelection();
        QVERIFY(s.View().Zoom() > 1.0);
        const CRect& strip = pipe->m_rcNode;
        QVERIFY(s.View().VisibleCanvasRect().contains(QRect(strip.left, strip.top, strip.Width(), strip.Height())));
        // With nothing selected, Zoom to Selection must be disabled again after the commands are
        // refreshed.
        s.app->Context().SetSelectedNode(nullptr);
        s.Frame().UpdateCommands();
        QVERIFY(!s.Frame().Action(ID_VIEW_ZOOM_SELECTION)->isEnabled());
    }

    void contextMenuShowsEveryEntryWithItsLanguageTextAndTheEditorsEnabling() {
        CEditingApp s;
        CAppContext& context = s.app->Context();
        s.Click({50, 50}, Qt::RightButton);
        QCOMPARE(s.m_nMenus, 1);
        auto text = [&context](int n, const char* suffix = "") {
            return QString::fromStdString(context.Text(n)) + suffix;
        };
        // The expected entries are built from the loaded language's texts. The same list of unit
        // texts fills two submenus, the one under text 93 and the one under text 223.
        QStringList expected = {text(31, "..."), text(93), text(93) + "/" + text(123)};
        const int units[] = {158, 159, 160, 157, 156, 161, 163, 297, 298, 299, 320};
        for (int n : units) expected << text(93) + "/" + text(n);
        expected << text(48, "...") << text(223);
        for (int n : units) expected << text(223) + "/" + text(n);
        for (int n : {56}) expected << text(n, "...");
        for (int n : {218, 219, 222, 49, 50}) expected << text(n);
        expected << text(51, "...");
        QStringList shown;
        for (const CMenuEntry& e : s.m_menu) shown << e.m_strPath;
        QCOMPARE(shown, expected);
        // This also pins text 31 to "Open" in the language the test program loads.
        QCOMPARE(shown.front(), QString("Open..."));

        // Enabling per selection; indoor units cannot be placed before their dialog exists.
        CDeviceNode* outlet = Child(s.Root(), 0);
        // This is the menu from the right click at (50, 50), on the outdoor unit, recorded above.
        QCOMPARE(s.EnabledCommands(), std::set<int>{ID_EDIT_PROPERTIES});  // the outdoor unit: its dialog
        s.Click(Centre(outlet->m_rcNode), Qt::RightButton);
        QCOMPARE(s.EnabledCommands(), std::set<int>{ID_EDIT_ADDBRANCH});
        s.AddBranchByMenu(outlet);
        s.Click(Centre(outlet->m_rcNode), Qt::RightButton);
        QCOMPARE(s.EnabledCommands(), (std::set<int>{ID_EDIT_OPEN, ID_EDIT_INSERT, ID_EDIT_DELETE_UNIT, ID_EDIT_COPY_UNIT,
                                                     ID_EDIT_CUT_UNIT, ID_EDIT_UNDO_CMD, ID_EDIT_PROPERTIES}));
        // The right click just before this selected the joint, so Ctrl+C copies it. The empty
        // outlet then offers paste.
        s.Key(Qt::Key_C, Qt::ControlModifier);
        s.Click(Centre(Child(outlet, 1)->m_rcNode), Qt::RightButton);
        QCOMPARE(s.EnabledCommands(), (std::set<int>{ID_EDIT_ADDBRANCH, ID_EDIT_PASTE_UNIT, ID_EDIT_UNDO_CMD}));
        // The main menu's entries are the same actions.
        QCOMPARE(s.Frame().Action(ID_EDIT_PASTE), s.View().Action(ID_EDIT_PASTE_UNIT));
        QVERIFY(s.Enabled(ID_EDIT_PASTE));
        QVERIFY(!s.Enabled(ID_EDIT_DELETE));
    }

    // The menu hook is never entered for a switch box, a hot-water device, a pipe or empty canvas,
    // so m_nMenus stays 0 across all three samples. The selection is still updated by each right
    // click.
    void pipesSwitchBoxesHotWaterDevicesAndEmptyCanvasHaveNoMenu() {
        CEditingApp s;
        struct CCase {
            const char* m_szSample;
            int m_nKind;
        };
        const CCase cases[] = {
            {"HeatRecoveryOffice.qvp", NODE_CHS},
            {"HotWaterVilla.qvp", NODE_HYDROBOX},
            {"HotWaterVilla.qvp", NODE_WATERTANK},
        };
        for (const CCase& c : cases) {
            QVERIFY(s.Frame().OpenPath(std::string(VELISK_PROGRAM_DIR) + "/Samples/" + c.m_szSample));
            CDeviceNode* node = FindKind(s.Root(), c.m_nKind);
            QVERIFY2(node, c.m_szSample);
            CDeviceNode* unit = FindKind(s.Root(), NODE_IDU);
            for (const CDeviceNode* target : {node, unit->m_pPipe.get()}) {
                s.Click(Centre(target->m_rcNode), Qt::RightButton);
                QCOMPARE(s.Selected(), target);  // selected all the same
            }
            // (3000, 3000) is taken as a point outside every node, so the right click clears the
            // selection.
            s.Click({3000, 3000}, Qt::RightButton);
            QCOMPARE(s.Selected(), nullptr);
        }
        QCOMPARE(s.m_nMenus, 0);
    }

    // The problem list, the marks, the tips and the status count all follow the frame's findings.
    // Undo must restore each of them to its earlier count.
    void aNewProblemIsListedMarkedAndTippedAndUndoTakesItAway() {
        CEditingApp s;
        auto findingsOf = [&s](const CDeviceNode* node) {
            int n = 0;
            for (const CFinding& f : s.Frame().Findings()) n += f.m_nNodeId == node->m_nNodeId ? 1 : 0;
            return n;
        };
        const size_t before = s.Frame().Findings().size();
        QVERIFY(before > 0);  // a new project's outdoor unit has no model yet
        QVERIFY(s.Frame().ProblemsDock()->isVisible());
        QCOMPARE(s.Frame().ProblemsPane()->topLevelItemCount(), int(before));

        // A joint: its two empty outlets are new problems, listed, marked and told on hover.
        CDeviceNode* joint = s.AddBranchByMenu(Child(s.Root(), 0));
        QCOMPARE(joint->m_nKind, int(NODE_BRANCH2));
        CDeviceNode* outlet = Child(joint, 1);
        QCOMPARE(findingsOf(outlet), 1);
        // The joint adds two findings, one for each empty outlet.
        QCOMPARE(s.Frame().Findings().size(), before + 2);
        QCOMPARE(s.Frame().ProblemsPane()->topLevelItemCount(), int(before + 2));
        QVERIFY(s.View().Painter().m_isMarked(*outlet));
        QVERIFY(!s.View().Painter().m_isMarked(*joint));
        QCOMPARE(s.View().TipAt(s.Reveal(Centre(outlet->m_rcNode))), QString::fromStdString(s.app->Context().Text(226)));
        QCOMPARE(s.View().TipAt(s.Reveal(Centre(joint->m_rcNode))), QString());
        // A name cut short in its label tells its whole text there.
        joint->m_strName = "Second floor east wing corridor joint";
        QCOMPARE(s.View().TipAt(s.Reveal(Centre(joint->m_rcBottomLabel))), QString::fromStdString(joint->m_strName));
        QCOMPARE(s.Frame().findChild<QLabel*>("problems")->text(), QString("%1 problems").arg(before + 2));

        const int id = outlet->m_nNodeId;
        s.Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.Frame().Findings().size(), before);
        for (const CFinding& f : s.Frame().Findings()) QVERIFY(f.m_nNodeId != id);
        QCOMPARE(s.Frame().ProblemsPane()->topLevelItemCount(), int(before));
    }

    // After one add, undo empties the stack, because the new project had no earlier step. Redo
    // restores the same rectangles and name.
    void addBranchFromTheMenuThenUndoAndRedoByKeys() {
        CEditingApp s;
        s.Frame().SetModified(false);
        CDeviceNode* outlet = Child(s.Root(), 0);
        s.AddBranchByMenu(outlet);
        QCOMPARE(outlet->m_nKind, int(NODE_BRANCH2));
        QCOMPARE(outlet->m_childList.size(), size_t(2));
        // The two outlets are laid out 55 canvas units apart vertically, one under the other.
        QCOMPARE(Child(outlet, 0)->m_rcNode, (CRect{388, 219, 448, 239}));
        QCOMPARE(Child(outlet, 1)->m_rcNode, (CRect{388, 274, 448, 294}));
        QCOMPARE(outlet->GetLength(), 5.0);
        QVERIFY(s.Frame().isWindowModified());
        QVERIFY(s.Frame().windowTitle().contains("[*]"));

        const std::string name = outlet->GetName();
        // The undo and redo buttons' tips and status texts name the step; the menu keeps its text.
        const QString undoText = s.Frame().Action(ID_EDIT_UNDO)->text();
        auto tips = [&s, undoText] {
            QAction* undo = s.Frame().Action(ID_EDIT_UNDO);
            QAction* redo = s.Frame().Action(ID_EDIT_REDO);
            const bool bSame = undo->statusTip() == undo->toolTip() && redo->statusTip() == redo->toolTip();
            return undo->toolTip() + " | " + redo->toolTip() + (bSame ? "" : " (status differs)") +
                   (undo->text() == undoText ? "" : " (menu text changed)");
        };
        // The tips and status texts change with the step, but the menu text is checked to stay as
        // it was.
        QCOMPARE(tips(), QString("Undo: add joint %1 | Redo").arg(QString::fromStdString(name)));
        auto isJoint = [&] { return Child(s.Root(), 0)->m_nKind == NODE_BRANCH2; };
        s.Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(tips(), QString("Undo | Redo: add joint %1").arg(QString::fromStdString(name)));
        QVERIFY(!isJoint());
        QCOMPARE(Child(s.Root(), 0)->m_childList.size(), size_t(0));
        QVERIFY(!s.Enabled(ID_EDIT_UNDO));
        s.Key(Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(isJoint());
        QCOMPARE(Child(Child(s.Root(), 0), 1)->m_rcNode, (CRect{388, 274, 448, 294}));
        QCOMPARE(Child(s.Root(), 0)->GetName(), name);
        s.Key(Qt::Key_Z, Qt::ControlModifier);
        // Ctrl+Shift+Z is a second redo key. After the undo just before it, it leaves nothing to
        // redo.
        s.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(isJoint());
        QVERIFY(!s.Enabled(ID_EDIT_REDO));
    }

    // Two nested joints are used so the keep-downstream option has a joint to move up. The dialog
    // hides its third option here.
    void deleteKeyAsksHowAndCancelKeepsTheTree() {
        CEditingApp s;
        CDeviceNode* joint = s.AddBranchByMenu(Child(s.Root(), 0));
        s.AddBranchByMenu(Child(joint, 1));
        s.Click(Centre(joint->m_rcNode));
        s.m_nDeleteOption = -1;
        s.Key(Qt::Key_Delete);
        QCOMPARE(s.m_nDeleteAsked, 1);
        CAppContext& context = s.app->Context();
        // The title and the two shown options must be the language's texts 76, 77 and 78.
        QCOMPARE(s.m_strDeleteTexts, (QStringList{QString::fromStdString(context.Text(76)),
                                                  QString::fromStdString(context.Text(77)),
                                                  QString::fromStdString(context.Text(78))}));
        QVERIFY(s.m_bThirdHidden);
        QCOMPARE(Child(s.Root(), 0)->m_nKind, int(NODE_BRANCH2));

        // Option 0 with one used outlet: the joint below takes the deleted joint's place.
        s.m_nDeleteOption = 0;
        s.Key(Qt::Key_Delete);
        CDeviceNode* moved = Child(s.Root(), 0);
        QCOMPARE(moved->m_nKind, int(NODE_BRANCH2));
        // The moved joint takes over the deleted joint's rectangle, whose centre is the joint box
        // point of ZoneCases.
        QCOMPARE(moved->m_rcNode, (CRect{208, 164, 268, 184}));
        QCOMPARE(s.Selected(), moved);
        // Option 1: everything goes.
        s.m_nDeleteOption = 1;
        s.Key(Qt::Key_Delete);
        QCOMPARE(Child(s.Root(), 0)->m_nKind, int(NODE_EMPTY));
        // Three asks in total: the cancelled one and the two answered ones.
        QCOMPARE(s.m_nDeleteAsked, 3);
    }

    // Delete and the clipboard keys belong to the pane that has the keyboard: in the unit palette
    // they do nothing to the diagram; the Edit menu runs them from anywhere.
    void editKeysActOnTheDiagramOnlyWhileItHasTheKeyboard() {
        CEditingApp s;
        CDeviceNode* joint = s.AddBranchByMenu(Child(s.Root(), 0));
        s.Click(Centre(joint->m_rcNode));
        s.m_nDeleteOption = -1;
        CUnitPane* palette = s.Frame().UnitPane();
        palette->setFocus();
        // Focus changes are processed through the event loop, so the test waits for them instead
        // of checking at once.
        QVERIFY(QTest::qWaitFor([&] { return palette->hasFocus(); }));
        QTest::keyClick(palette, Qt::Key_Delete);
        QTest::keyClick(palette, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(s.m_nDeleteAsked, 0);
        // The copy buffer has an empty name until something is copied.
        QVERIFY(s.View().Editor().CopyBuffer()->GetName().empty());
        s.Frame().Action(ID_EDIT_COPY)->trigger();
        QCOMPARE(s.View().Editor().CopyBuffer()->GetName(), joint->GetName());
        s.Frame().Action(ID_EDIT_DELETE)->trigger();
        QCOMPARE(s.m_nDeleteAsked, 1);
        s.View().setFocus();
        QTest::keyClick(&s.View(), Qt::Key_Delete);
        QCOMPARE(s.m_nDeleteAsked, 2);
    }

    void copyCutAndPasteByKeys() {
        CEditingApp s;
        CDeviceNode* joint = s.AddBranchByMenu(Child(s.Root(), 0));
        const std::string name = joint->GetName();
        s.Frame().SetModified(false);
        s.Click(Centre(joint->m_rcNode));
        s.Key(Qt::Key_C, Qt::ControlModifier);
        // Copying must leave the document unmodified.
        QVERIFY(!s.Frame().IsModified());  // copying changes nothing
        CDeviceNode* target = Child(joint, 1);
        s.Click(Centre(target->m_rcNode));
        s.Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(target->m_nKind, int(NODE_BRANCH2));
        // A pasted copy gets "#0" appended to its name, and message 245 is reported.
        QCOMPARE(target->GetName(), name + "#0");
        QCOMPARE(s.messages.TextIds(), std::vector<int>{245});
        QVERIFY(s.Frame().IsModified());

        // Cut empties the pasted joint; pasting the cut joint elsewhere names it anew.
        s.Click(Centre(target->m_rcNode));
        s.Key(Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(target->m_nKind, int(NODE_EMPTY));
        s.Click(Centre(Child(joint, 0)->m_rcNode));
        s.Key(Qt::Key_V, Qt::ControlModifier);
        // The buffer now holds the cut copy named name + "#0", so pasting it appends a second
        // "#0".
        QCOMPARE(Child(joint, 0)->GetName(), name + "#0#0");
        // Paste is refused on a placed unit.
        s.Click(Centre(joint->m_rcNode));
        QVERIFY(!s.Enabled(ID_EDIT_PASTE));
    }

    void paletteJointDropsOnAnOutletButNotOnAHeaderOutletNorIndoorTypesTheRangeLacks() {
        CEditingApp s;
        CDeviceNode* outlet = Child(s.Root(), 0);
        auto drag = [&s](CDeviceNode* target, int bitmap, bool bDrop) {
            std::unique_ptr<QMimeData> mime(ToolMime(bitmap));
            const QPoint pt = s.Reveal(Centre(target->m_rcNode));
            // Coming in over empty canvas: the view takes the drag in, the moves decide.
            QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(s.View().viewport(), &enter);
            QDragMoveEvent move(pt, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(s.View().viewport(), &move);
            // A drop counts as accepted only if the move was accepted with the copy action.
            const bool bAccepted = move.isAccepted() && move.dropAction() == Qt::CopyAction;
            if (bDrop) {
                QDropEvent drop(pt, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(s.View().viewport(), &drop);
            }
            return bAccepted;
        };
        // The new project's range offers no indoor types, so a duct bitmap is refused and the drop
        // has no effect.
        QVERIFY(!drag(outlet, 160, true));  // a duct unit: the project's range offers no indoor types
        QCOMPARE(outlet->m_nKind, int(NODE_EMPTY));
        QCOMPARE(s.View().DropEffect(), DROPEFFECT_NONE);
        QVERIFY(!drag(s.Root(), kBranchBitmap, false));
        QVERIFY(drag(outlet, kBranchBitmap, true));
        QCOMPARE(outlet->m_nKind, int(NODE_BRANCH2));
        QCOMPARE(Child(outlet, 1)->m_rcNode, (CRect{388, 274, 448, 294}));
        QVERIFY(s.Frame().IsModified());

        // Headers come from project files only; their outlets take indoor units, not joints.
        CDeviceNode* header = Child(outlet, 0);
        // The header is made directly, since the palette cannot place one. OnUpdate must then lay
        // out its outlets before their rectangles can be hit.
        header->MakeBranch(NODE_HEADER4, kBranchBitmap, "Header");
        s.View().OnUpdate();
        QVERIFY(!drag(Child(header, 0), kBranchBitmap, true));
        QCOMPARE(Child(header, 0)->m_nKind, int(NODE_EMPTY));
        // The refused drag still selects the outlet it passed over.
        QCOMPARE(s.Selected(), Child(header, 0));  // dragging over selects
    }

    void doubleClickOpensTheJointDialogAndLeftDragOnEmptyCanvasPans() {
        CEditingApp s;
        CDeviceNode* joint = s.AddBranchByMenu(Child(s.Root(), 0));
        int asked = 0;
        s.View().Dialogs().m_execBranch = [&asked](CAddBranchDlg& dialog) {
            ++asked;
            dialog.CancelButton()->click();
            return dialog.result();
        };
        s.DoubleClick(Centre(joint->m_rcNode));
        QCOMPARE(asked, 1);
        s.DoubleClick(Centre(Child(joint, 0)->m_rcNode));  // an empty outlet opens nothing
        QCOMPARE(asked, 1);

        // A window small enough to scroll: the mouse over the client area picks the position.
        s.Frame().resize(560, 420);
        QApplication::processEvents();
        QScrollBar* h = s.View().horizontalScrollBar();
        QScrollBar* v = s.View().verticalScrollBar();
        QVERIFY(h->maximum() > 0 && v->maximum() > 0);
        s.View().ScrollTo({0, 0});
        QWidget* viewport = s.View().viewport();
        const QSize client = viewport->size();
        // The point is taken near the bottom right of the viewport, and HitTest confirms that
        // nothing is there.
        const QPoint empty(client.width() - 20, client.height() - 10);  // below the outdoor unit's side text
        QVERIFY(!s.View().HitTest(empty));
        QTest::mousePress(viewport, Qt::LeftButton, {}, empty);
        QVERIFY(s.View().IsPanning());
        QTest::mouseMove(viewport, QPoint(client.width() - 1, client.height() - 1));
        QCOMPARE(viewport->cursor().shape(), Qt::ClosedHandCursor);
        // Panning follows the pointer through the event loop, so QTRY waits for the scroll to
        // reach both maxima.
        QTRY_COMPARE(s.View().ScrollPosition(), QPoint(h->maximum(), v->maximum()));
        QTest::mouseMove(viewport, QPoint(client.width() / 2, client.height() / 2));
        QTRY_VERIFY(s.View().ScrollPosition().x() < h->maximum());
        // Moving outside the viewport ends the pan before the button is released, and the cursor
        // then returns to an arrow.
        QTest::mouseMove(viewport, QPoint(client.width() + 40, 10));  // leaving the client area ends it
        QTRY_VERIFY(!s.View().IsPanning());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(client.width() + 40, 10));
        QCOMPARE(viewport->cursor().shape(), Qt::ArrowCursor);

        // The wheel: 10 pixels of its own per notch, then the usual scrolling; never above the top.
        s.View().ScrollTo({0, 0});
        QWheelEvent up(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &up);
        // At the top, a notch upward leaves the vertical scroll at 0.
        QCOMPARE(v->value(), 0);
        QWheelEvent down(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &down);
        // One notch down moves at least 10 pixels, or to the maximum if that is smaller.
        QVERIFY(v->value() >= std::min(v->maximum(), 10));
        QVERIFY(v->value() > 0);
    }
};

// Builds a test program that runs every private slot of CDiagramViewTest.
QTEST_MAIN(CDiagramViewTest)
#include "DiagramViewTest.moc"
