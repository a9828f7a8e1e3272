/*
 * Main window: it holds the open document, the engine context and the diagram view, and turns
 * menu, toolbar and key commands into calls on them. Each command is a QAction kept in m_actions
 * by id; after each handler, and before a menu shows, UpdateCommands enables or disables them from
 * the document's state. Changes go through SetModified, which reworks the problems and drives the
 * recovery copies. Each copy is built on the UI thread and written by an std::async worker, so
 * every step that replaces or removes the recovery session first waits for that write.
 */
#include "ui/MainFrame.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "DiagramExport.h"
#include "DiagramPainter.h"
#include "DiagramPictures.h"
#include "DiagramPrint.h"
#include "base/CompoundFile.h"
#include "base/Format.h"
#include "base/ProgramFolder.h"
#include "design/ScheduleImportModel.h"
#include "dialogs/DiagramDialogs.h"
#include "diagram/VeliskView.h"
#include "dialogs/IdusAssignDlgModel.h"
#include "dialogs/RecomModsDlgModel.h"
#include "document/Project.h"
#include "document/ProjectFile.h"
#include "document/RecoveryStore.h"
#include "document/VeliskDoc.h"
#include "editing/DiagramEditor.h"
#include "model/AirConditionSystem.h"
#include "model/SubAirConditionSystem.h"
#include "ShownText.h"
#include "monitoring/RemoteMonitorSystem.h"
#include "report/DiagramPicture.h"
#include "check/OutputValidation.h"
#include "selection/EngineContext.h"
#include "selection/SelectorLogic.h"
#include "ui/CheckSystemErrDlg.h"
#include "ui/CommandRules.h"
#include "ui/Dialogs.h"
#include "ui/OutputDlgE.h"
#include "ui/PowerSupplySettingsDlg.h"
#include "ui/PrintLayout.h"
#include "ui/ProblemsPane.h"
#include "ui/ProjectPane.h"
#include "ui/ScheduleImportDlg.h"
#include "ui/RemoteMonitorSettingsDlg.h"
#include "ui/RoomTypeDlgs.h"
#include "ui/StartupRules.h"
#include "ui/ToolbarCustomizeDlg.h"
#include "ui/ToolbarLayout.h"
#include "ui/UiTexts.h"
#include "ui/UnitPane.h"
#include "ui/ViewInfoBar.h"

namespace {
// Commands after which the recovery copy is written without waiting for the timer.
constexpr int kBurstOfChanges = 20;

// The number of recent files kept in the settings and shown in the File menu.
constexpr int kRecentFiles = 4;
// Stored at the top level of QSettings, outside m_strStateGroup, so every state group shares one
// list.
const char* kRecentKey = "RecentFiles";

// Toolbar pictures the style has none for (or only ones that say something else): a sheet with a
// tick (system check), a sheet with an arrow leaving it (output), scissors (cut), two sheets (copy),
// a clipboard (paste) and a red cross (delete).
QIcon CommandIcon(int commandId) {
    // Each picture is drawn on a transparent 24 × 24 pixmap. An id with no case here gives an icon
    // of an empty transparent pixmap.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen outline(QColor(90, 100, 110), 1.2);
    const QPen lines(QColor(150, 160, 170), 1);
    auto sheet = [&](const QRectF& rc) {
        p.setPen(outline);
        p.setBrush(Qt::white);
        p.drawRect(rc);
        p.setPen(lines);
        // Ruled lines every 3 px, from 4.5 px below the top to 2 px above the bottom. For the 2.5
        // to 20.5 sheet this draws lines at y = 7, 10, 13 and 16.
        for (qreal y = rc.top() + 4.5; y < rc.bottom() - 2; y += 3) p.drawLine(QPointF(rc.left() + 2.5, y), QPointF(rc.right() - 2.5, y));
    };
    switch (commandId) {
        case ID_SYSTEM_CHECK:
            sheet(QRectF(3.5, 2.5, 13, 18));
            p.setPen(QPen(QColor(40, 150, 60), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({QPointF(10, 15), QPointF(14, 19.5), QPointF(21.5, 9)}));
            break;
        case ID_OUTPUT:
            sheet(QRectF(3.5, 2.5, 13, 18));
            p.setPen(QPen(QColor(30, 100, 190), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(QPointF(11, 16), QPointF(21, 16));
            p.drawPolyline(QPolygonF({QPointF(17.5, 12.5), QPointF(21, 16), QPointF(17.5, 19.5)}));
            break;
        case ID_EDIT_CUT:
            p.setPen(QPen(QColor(90, 100, 110), 1.8, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(8, 3), QPointF(15.5, 15));
            p.drawLine(QPointF(16, 3), QPointF(8.5, 15));
            p.setPen(QPen(QColor(200, 60, 50), 1.8));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(7, 18), 3.2, 3.2);
            p.drawEllipse(QPointF(17, 18), 3.2, 3.2);
            break;
        case ID_EDIT_COPY:
            sheet(QRectF(3.5, 2.5, 11, 14));
            sheet(QRectF(9.5, 7.5, 11, 14));
            break;
        case ID_EDIT_PASTE:
            p.setPen(outline);
            p.setBrush(QColor(205, 165, 105));
            p.drawRoundedRect(QRectF(3.5, 4.5, 15, 17), 1.5, 1.5);
            p.setBrush(QColor(150, 160, 170));
            p.drawRect(QRectF(7.5, 2.5, 7, 4));
            sheet(QRectF(10.5, 9.5, 10, 12));
            break;
        case ID_EDIT_DELETE:
            p.setPen(QPen(QColor(200, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(6, 6), QPointF(18, 18));
            p.drawLine(QPointF(18, 6), QPointF(6, 18));
            break;
        default: break;
    }
    return QIcon(pixmap);
}
}  // namespace

// The order of construction matters. The name dialog is registered with the context before any
// subsystem command can ask for a name. The view exists before BuildPanes, whose overview bar
// takes it. BuildMenus comes after both, because it uses the docks' toggle actions and the view's
// editing actions.
CMainFrame::CMainFrame(CVeliskDoc& doc, CBitmapLibrary& bitmaps, const CUiTexts& texts, QWidget* parent)
    : QMainWindow(parent), m_doc(doc), m_context(*doc.Engine()), m_bitmaps(bitmaps), m_texts(texts),
      m_pNameDialog(std::make_unique<CSubsystemNameDlg>(texts, this)),
      m_pPictures(std::make_unique<CRenderPictureProvider>(doc, bitmaps)) {
    setObjectName("mainFrame");
    resize(1100, 720);
    m_context.SetSubsystemNameDialog(m_pNameDialog.get());
    m_pView = new CVeliskView(doc, bitmaps, this);
    setCentralWidget(m_pView);
    // Every edit in the view is a change: SetModified reworks the problems and counts it towards
    // the recovery copy.
    connect(m_pView, &CVeliskView::documentChanged, this, [this] {
        SetModified(true);
        // The outdoor unit's dialog may have renamed the subsystem.
        RefreshProjectPane();
        m_pOverview->update();
        UpdateCommands();
    });
    BuildPanes();
    BuildMenus();
    // Re-selection depends on the selected node.
    connect(m_pView, &CVeliskView::selectionChanged, this, &CMainFrame::UpdateCommands);
    statusBar()->showMessage(m_texts.Text(EUiText::StatusReady));
    m_pZoomBox = new QComboBox(this);
    m_pZoomBox->setObjectName("zoom");
    m_pZoomBox->setEditable(true);
    m_pZoomBox->setInsertPolicy(QComboBox::NoInsert);
    // Preset steps of the zoom. The box is editable so any number can be typed, and NoInsert keeps
    // typed values out of the list.
    for (int percent : {25, 50, 75, 100, 125, 150, 200, 300, 400}) m_pZoomBox->addItem(QString("%1 %").arg(percent));
    m_pZoomBox->setMinimumContentsLength(6);
    m_pZoomBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // m_pProblemsLabel is created only here, after the panes and menus; until then SetModified
    // skips the findings.
    m_pProblemsLabel = new QLabel(this);
    m_pProblemsLabel->setObjectName("problems");
    statusBar()->addPermanentWidget(m_pProblemsLabel);
    statusBar()->addPermanentWidget(m_pZoomBox);
    m_pZoomBox->setEditText(ZoomText());
    // Fired by Enter or by choosing an entry. The focus goes back to the view so the keys act on
    // the diagram again.
    connect(m_pZoomBox, &QComboBox::textActivated, this, [this](const QString& text) {
        ApplyTypedZoom(text);
        m_pView->setFocus();
    });
    connect(m_pView, &CVeliskView::zoomChanged, this, [this] {
        m_pZoomBox->setEditText(ZoomText());
        m_pOverview->update();
    });
    // The marks and tips of the problems, on screen only (printing and pictures switch them off).
    m_pView->Painter().m_isMarked = [this](const CDeviceNode& node) {
        // m_markedNodes holds (subsystem name, node id) pairs, filled by RefreshFindings.
        return m_markedNodes.count({node.m_strSubsystem, node.m_nNodeId}) != 0;
    };
    m_pView->m_tipFor = [this](const CDeviceNode& node) { return ProblemsOf(node); };
    UpdateTitle();
}

CMainFrame::~CMainFrame() {
    // A copy being written reads the session and writes the error text: both outlive it.
    if (m_autosaveWrite.valid()) m_autosaveWrite.wait();
    // The dialog is unregistered only while it is still ours, so one set on the context later is
    // not cleared.
    if (m_context.SubsystemNameDialog() == m_pNameDialog.get()) m_context.SetSubsystemNameDialog(nullptr);
}

// Null for ids never registered in this session, such as the unit items or the user guide when the
// welcome settings leave them out.
QAction* CMainFrame::Action(int commandId) const {
    auto it = m_actions.find(commandId);
    return it == m_actions.end() ? nullptr : it->second;
}

// The id is kept as the action's data and in its object name, cmd<id>. Without a handler the
// action is marked "noWork", and UpdateCommands then disables it. Callers that connect their own
// work afterwards clear that mark, as exit and the zoom commands do. After a handler runs,
// UpdateCommands brings every action's state up to date.
QAction* CMainFrame::AddCommand(QMenu* menu, int id, const QString& text, void (CMainFrame::*handler)(),
                                const QKeySequence& shortcut) {
    auto* action = menu->addAction(text);
    // The toolbar's tip: the text without "...", and without the mnemonic Chinese texts carry in brackets.
    action->setToolTip(CUiTexts::Plain(text).remove(QStringLiteral("...")).trimmed());
    action->setObjectName(QString("cmd%1").arg(id));
    action->setData(id);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    if (handler) {
        connect(action, &QAction::triggered, this, [this, handler] {
            (this->*handler)();
            UpdateCommands();
        });
    } else {
        // The work behind this command is not part of the program yet.
        action->setProperty("noWork", true);
    }
    m_actions[id] = action;
    return action;
}

void CMainFrame::BuildMenus() {
    const CAppSettings& settings = m_context.Settings();
    using T = EUiText;
    QMenu* file = menuBar()->addMenu(m_texts.Text(T::MenuFile));
    file->setObjectName("fileMenu");
    AddCommand(file, ID_FILE_NEW, m_texts.Text(T::FileNew), &CMainFrame::OnFileNew, QKeySequence::New);
    AddCommand(file, ID_FILE_OPEN, m_texts.Text(T::FileOpen), &CMainFrame::OnFileOpen, QKeySequence::Open);
    // Save and Save As are added directly because their handlers return bool, which AddCommand's
    // void member pointer cannot take. They therefore get no tooltip or object name from
    // AddCommand.
    auto* save = file->addAction(m_texts.Text(T::FileSave), this, [this] { OnFileSave(); UpdateCommands(); });
    save->setShortcut(QKeySequence::Save);
    m_actions[ID_FILE_SAVE] = save;
    m_actions[ID_FILE_SAVE_AS] = file->addAction(m_texts.Text(T::FileSaveAs), this, [this] { OnFileSaveAs(); UpdateCommands(); });
    file->addSeparator();
    AddCommand(file, ID_FILE_IMPORT_SCHEDULE, m_texts.Text(T::FileImportSchedule), &CMainFrame::OnImportSchedule);
    AddCommand(file, ID_FILE_EXPORT_PICTURE, m_texts.Text(T::FileExportPicture), &CMainFrame::OnExportPicture);
    AddCommand(file, ID_FILE_PAGE_SETUP, m_texts.Text(T::FilePageSetup), &CMainFrame::OnPageSetup);
    AddCommand(file, ID_FILE_PRINT_PREVIEW, m_texts.Text(T::FilePrintPreview), &CMainFrame::OnPrintPreview);
    AddCommand(file, ID_FILE_PRINT, m_texts.Text(T::FilePrint), &CMainFrame::OnPrint, QKeySequence::Print);
    file->addSeparator();
    m_pRecentMenu = file->addMenu(m_texts.Text(T::FileRecent));
    RebuildRecentMenu();
    file->addSeparator();
    AddCommand(file, ID_APP_EXIT, m_texts.Text(T::FileExit), nullptr, QKeySequence::Quit);
    // Exit is created without work, then connected to close() and cleared of "noWork" so it stays
    // enabled. Closing goes through closeEvent and so asks about unsaved work.
    connect(m_actions[ID_APP_EXIT], &QAction::triggered, this, &QWidget::close);
    m_actions[ID_APP_EXIT]->setProperty("noWork", QVariant());

    // The editing commands are the diagram view's actions: one action per command, shared by this
    // menu, the toolbar, the view's context menu and the keys.
    QMenu* edit = menuBar()->addMenu(m_texts.Text(T::MenuEdit));
    edit->setObjectName("editMenu");
    // 0 marks a separator. The actions belong to the view; m_actions only holds the same pointers
    // so the toolbar and UpdateCommands can reach them.
    const int editCommands[] = {ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_DELETE, 0,
                                ID_EDIT_ADDBRANCH, ID_EDIT_INSERT, 0, ID_EDIT_OPEN, ID_EDIT_PROPERTIES};
    for (int id : editCommands) {
        if (id == 0) {
            edit->addSeparator();
            continue;
        }
        m_actions[id] = m_pView->Action(id);
        edit->addAction(m_actions[id]);
    }

    QMenu* view = menuBar()->addMenu(m_texts.Text(T::MenuView));
    m_pToolBar = addToolBar(m_texts.Text(T::ViewToolbar));
    m_pToolBar->setObjectName("toolbar");
    const std::pair<int, QStyle::StandardPixmap> icons[] = {
        {ID_FILE_NEW, QStyle::SP_FileIcon},       {ID_FILE_OPEN, QStyle::SP_DialogOpenButton},
        {ID_FILE_SAVE, QStyle::SP_DialogSaveButton}, {ID_EDIT_UNDO, QStyle::SP_ArrowBack},
        {ID_EDIT_REDO, QStyle::SP_ArrowForward},
    };
    // This must come after the Edit loop, because undo and redo are in m_actions only once that
    // loop has taken them from the view.
    for (const auto& [id, pixmap] : icons) m_actions[id]->setIcon(style()->standardIcon(pixmap));
    for (int id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_DELETE}) m_actions[id]->setIcon(CommandIcon(id));
    m_pToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Qt's own show and hide action of the toolbar, renamed and kept under ID_VIEW_TOOLBAR.
    QAction* toolbarToggle = m_pToolBar->toggleViewAction();
    toolbarToggle->setText(m_texts.Text(T::ViewToolbar));
    view->addAction(toolbarToggle);
    m_actions[ID_VIEW_TOOLBAR] = toolbarToggle;
    QAction* statusToggle = view->addAction(m_texts.Text(T::ViewStatusBar));
    statusToggle->setCheckable(true);
    statusToggle->setChecked(true);
    // The status-bar item starts checked because the status bar starts visible; toggling it shows
    // or hides the bar.
    connect(statusToggle, &QAction::toggled, statusBar(), &QWidget::setVisible);
    m_actions[ID_VIEW_STATUS_BAR] = statusToggle;
    QAction* shortcutsToggle = m_pShortcutsDock->toggleViewAction();
    shortcutsToggle->setText(m_texts.Text(T::ViewShortcuts));
    view->addAction(shortcutsToggle);
    m_actions[ID_VIEW_SHORTCUTS] = shortcutsToggle;
    QAction* overviewToggle = m_pOverviewDock->toggleViewAction();
    overviewToggle->setText(m_texts.Text(T::ViewOverview));
    view->addAction(overviewToggle);
    m_actions[ID_VIEW_OVERVIEW] = overviewToggle;
    QAction* problemsToggle = m_pProblemsDock->toggleViewAction();
    problemsToggle->setText(m_texts.Text(T::ViewProblems));
    view->addAction(problemsToggle);
    m_actions[ID_VIEW_PROBLEMS] = problemsToggle;
    view->addSeparator();
    // Zoom: the platform's keys, and Ctrl+= beside Ctrl++ where the plus needs Shift.
    QAction* zoomIn = AddCommand(view, ID_VIEW_ZOOM_IN, m_texts.Text(T::ViewZoomIn), nullptr);
    zoomIn->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    AddCommand(view, ID_VIEW_ZOOM_OUT, m_texts.Text(T::ViewZoomOut), nullptr, QKeySequence::ZoomOut);
    AddCommand(view, ID_VIEW_ZOOM_ACTUAL, m_texts.Text(T::ViewZoomActual), nullptr, QKeySequence(Qt::CTRL | Qt::Key_0));
    AddCommand(view, ID_VIEW_ZOOM_FIT, m_texts.Text(T::ViewZoomFit), nullptr, QKeySequence(Qt::CTRL | Qt::Key_9));
    AddCommand(view, ID_VIEW_ZOOM_SELECTION, m_texts.Text(T::ViewZoomSelection), nullptr, QKeySequence(Qt::CTRL | Qt::Key_8));
    // These five are created without a handler; here their "noWork" mark is cleared and each one
    // calls its view method. WindowShortcut lets their keys work wherever the focus is in the main
    // window. They do not call UpdateCommands afterwards.
    for (int id : {ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, ID_VIEW_ZOOM_ACTUAL, ID_VIEW_ZOOM_FIT, ID_VIEW_ZOOM_SELECTION}) {
        QAction* action = m_actions[id];
        action->setProperty("noWork", QVariant());
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, id] {
            if (id == ID_VIEW_ZOOM_IN) m_pView->ZoomIn();
            if (id == ID_VIEW_ZOOM_OUT) m_pView->ZoomOut();
            if (id == ID_VIEW_ZOOM_ACTUAL) m_pView->ZoomActualSize();
            if (id == ID_VIEW_ZOOM_FIT) m_pView->ZoomToFit();
            if (id == ID_VIEW_ZOOM_SELECTION) m_pView->ZoomToSelection();
        });
    }
    view->addSeparator();
    AddCommand(view, ID_VIEW_CUSTOMIZE, m_texts.Text(T::ViewCustomize), &CMainFrame::OnCustomizeToolbar);

    QMenu* system = menuBar()->addMenu(m_texts.Text(T::MenuSystem));
    AddCommand(system, ID_SUBSYSTEM_NEW, m_texts.Text(T::SysNew), &CMainFrame::OnSubsystemNew);
    AddCommand(system, ID_SUBSYSTEM_MODIFY, m_texts.Text(T::SysModify), &CMainFrame::OnSubsystemModify);
    AddCommand(system, ID_SUBSYSTEM_COPY, m_texts.Text(T::SysCopy), &CMainFrame::OnSubsystemCopy);
    AddCommand(system, ID_SUBSYSTEM_DELETE, m_texts.Text(T::SysDelete), &CMainFrame::OnSubsystemDelete);
    system->addSeparator();
    AddCommand(system, ID_SYSTEM_CHECK, m_texts.Text(T::SysCheck), &CMainFrame::OnSystemCheck);
    AddCommand(system, ID_OUTPUT, m_texts.Text(T::SysOutput), &CMainFrame::OnOutput);
    m_actions[ID_SYSTEM_CHECK]->setIcon(CommandIcon(ID_SYSTEM_CHECK));
    m_actions[ID_OUTPUT]->setIcon(CommandIcon(ID_OUTPUT));
    AddCommand(system, ID_ELECTRICAL, m_texts.Text(T::SysElectrical), &CMainFrame::OnElectrical);
    AddCommand(system, ID_REMOTE_MONITOR, m_texts.Text(T::SysRemote), &CMainFrame::OnRemoteMonitor);
    AddCommand(system, ID_ADAPTER_BOARDS, m_texts.Text(T::SysBoards), &CMainFrame::OnAdapterBoards);
    AddCommand(system, ID_RESELECT, m_texts.Text(T::SysReselect), &CMainFrame::OnReselect);

    QMenu* tools = menuBar()->addMenu(m_texts.Text(T::MenuTools));
    AddCommand(tools, ID_ROOM_TYPES, m_texts.Text(T::ToolRoomTypes), &CMainFrame::OnRoomTypes);
    AddCommand(tools, ID_OPTIONS, m_texts.Text(T::ToolOptions), &CMainFrame::OnOptions);
    // The language is chosen on the welcome screen only; the unit items go with the welcome choice.
    if (settings.m_nWelUnitCbb != 0) {
        tools->addSeparator();
        // 0 is the imperial system and 1 the metric one, the same values IsMetric and
        // GetUnitSystem are read against elsewhere.
        QAction* imperial = tools->addAction(m_texts.Text(T::ToolImperial), this, [this] { OnUnitSystem(0); UpdateCommands(); });
        QAction* metric = tools->addAction(m_texts.Text(T::ToolMetric), this, [this] { OnUnitSystem(1); UpdateCommands(); });
        imperial->setCheckable(true);
        metric->setCheckable(true);
        m_actions[ID_IMPERIAL] = imperial;
        m_actions[ID_METRIC] = metric;
    }

    QMenu* help = menuBar()->addMenu(m_texts.Text(T::MenuHelp));
    // Without this setting the user guide has no action; Action(ID_USER_GUIDE) is then null and
    // ApplyToolbar leaves it out.
    if (settings.m_nWelHelpBtn != 0) AddCommand(help, ID_USER_GUIDE, m_texts.Text(T::HelpGuide), &CMainFrame::OnUserGuide);
    AddCommand(help, ID_APP_ABOUT, m_texts.Text(T::HelpAbout), &CMainFrame::OnAbout);

    // Every menu brings the enabled states up to date just before it opens.
    for (QMenu* menu : {file, edit, view, system, tools, help}) {
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);
    }
    // The default toolbar comes first; RestoreWindowState may later replace it with the saved one.
    ApplyToolbar(DefaultToolbar());
}

// Every command the customisation dialog offers for the toolbar, in the order it lists them.
std::vector<int> CMainFrame::ToolbarCommands() {
    return {ID_FILE_NEW,      ID_FILE_OPEN,      ID_FILE_SAVE,        ID_FILE_SAVE_AS,     ID_EDIT_CUT,
            ID_EDIT_COPY,     ID_EDIT_PASTE,     ID_EDIT_DELETE,      ID_EDIT_UNDO,        ID_EDIT_REDO,
            ID_EDIT_ADDBRANCH, ID_EDIT_INSERT,   ID_EDIT_OPEN,        ID_EDIT_PROPERTIES,  ID_SUBSYSTEM_NEW,
            ID_SUBSYSTEM_MODIFY, ID_SUBSYSTEM_COPY, ID_SUBSYSTEM_DELETE, ID_SYSTEM_CHECK,   ID_OUTPUT,
            ID_ELECTRICAL,    ID_REMOTE_MONITOR, ID_ADAPTER_BOARDS,   ID_RESELECT,         ID_ROOM_TYPES,
            ID_OPTIONS,       ID_USER_GUIDE,     ID_APP_ABOUT};
}

// 0 entries are separators.
std::vector<int> CMainFrame::DefaultToolbar() {
    return {ID_FILE_NEW, ID_FILE_OPEN,   ID_FILE_SAVE, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_DELETE, 0,
            ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_SYSTEM_CHECK, ID_OUTPUT};
}

// m_toolbar records what was really put on the toolbar, separators included and unknown ids
// dropped. That list is what the customisation loads and saves, so a command missing in this
// session is not written back.
void CMainFrame::ApplyToolbar(const std::vector<int>& commands) {
    m_pToolBar->clear();
    m_toolbar.clear();
    for (int id : commands) {
        if (id == 0) {
            m_pToolBar->addSeparator();
        } else if (QAction* action = Action(id)) {
            m_pToolBar->addAction(action);
        } else {
            continue;  // a command this session has not (the help entry without its setting)
        }
        m_toolbar.push_back(id);
    }
}

// Qt's own menu of docks and toolbars, with Customise added. Qt may return null when there is
// nothing to list, and then nothing is added.
QMenu* CMainFrame::createPopupMenu() {
    QMenu* menu = QMainWindow::createPopupMenu();
    if (menu) {
        menu->addSeparator();
        menu->addAction(Action(ID_VIEW_CUSTOMIZE));
    }
    return menu;
}

// The model is built from every command and the default, then loaded with the toolbar as shown.
// Only an accepted dialog changes the toolbar, and what ApplyToolbar kept is saved under the state
// group.
void CMainFrame::OnCustomizeToolbar() {
    CToolbarLayoutModel model(ToolbarCommands(), DefaultToolbar());
    model.Load(m_toolbar);
    CToolbarCustomizeDlg dialog(model, m_texts, [this](int id) { return Action(id); }, this);
    const int result = m_hooks.m_execCustomize ? m_hooks.m_execCustomize(dialog) : dialog.exec();
    if (result != QDialog::Accepted) return;
    ApplyToolbar(model.Shown());
    QSettings settings;
    settings.beginGroup(m_strStateGroup);
    settings.setValue("MainFrame/toolbar", QString::fromStdString(CToolbarLayoutModel::Serialise(m_toolbar)));
}

// The shortcuts pane is a toolbox with the subsystem list and the unit palette, and the palette
// opens first. The overview starts floating at 200 × 200 and is placed by PlaceOverview. The
// problems dock starts hidden; RefreshFindings shows it the first time there is a problem.
void CMainFrame::BuildPanes() {
    m_pShortcuts = new QToolBox(this);
    m_pShortcuts->setObjectName("Shortcuts");
    m_pProjectPane = new CProjectPane(m_pShortcuts);
    m_pProjectPane->m_onSelect = [this](const std::string& name) { SelectSubsystem(name); };
    m_pUnitPane = new CUnitPane(m_doc, m_bitmaps, m_pShortcuts);
    m_pShortcuts->addItem(m_pProjectPane, m_texts.Text(EUiText::PaneSubsystems));
    m_pShortcuts->addItem(m_pUnitPane, m_texts.Text(EUiText::PanePalette));
    m_pShortcuts->setCurrentWidget(m_pUnitPane);

    m_pShortcutsDock = new QDockWidget(CUiTexts::Plain(m_texts.Text(EUiText::ViewShortcuts)), this);
    m_pShortcutsDock->setObjectName("ShortcutsDock");
    m_pShortcutsDock->setWidget(m_pShortcuts);
    m_pShortcutsDock->setMinimumWidth(170);
    addDockWidget(Qt::LeftDockWidgetArea, m_pShortcutsDock);

    m_pOverview = new CViewInfoBar(*m_pView, this);
    m_pOverviewDock = new QDockWidget(m_texts.Text(EUiText::PaneOverview), this);
    m_pOverviewDock->setObjectName("OverviewDock");
    m_pOverviewDock->setWidget(m_pOverview);
    addDockWidget(Qt::RightDockWidgetArea, m_pOverviewDock);
    m_pOverviewDock->setFloating(true);
    m_pOverviewDock->resize(200, 200);

    m_pProblemsPane = new CProblemsPane(m_texts, this);
    m_pProblemsPane->m_onChoose = [this](const CFinding& finding) { ShowFinding(finding); };
    m_pProblemsDock = new QDockWidget(m_texts.Text(EUiText::PaneProblems), this);
    m_pProblemsDock->setObjectName("ProblemsDock");
    m_pProblemsDock->setWidget(m_pProblemsPane);
    addDockWidget(Qt::BottomDockWidgetArea, m_pProblemsDock);
    m_pProblemsDock->hide();
}

// Geometry comes first, then the saved toolbar, then the state. restoreState comes after the
// toolbar's contents so the saved positions of the docks and toolbar apply to the final layout. A
// key never saved gives an empty byte array, which Qt's restore calls refuse, leaving the
// defaults.
void CMainFrame::RestoreWindowState() {
    QSettings settings;
    settings.beginGroup(m_strStateGroup);
    restoreGeometry(settings.value("MainFrame/geometry").toByteArray());
    if (settings.contains("MainFrame/toolbar")) {
        CToolbarLayoutModel model(ToolbarCommands(), DefaultToolbar());
        model.Load(CToolbarLayoutModel::Parse(settings.value("MainFrame/toolbar").toString().toStdString()));
        ApplyToolbar(model.Shown());
    }
    restoreState(settings.value("MainFrame/state").toByteArray());
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Once the window has its place (maximised, restored): a floating pane left where the window
    // does not cover it would open behind or beside it.
    QTimer::singleShot(0, this, &CMainFrame::PlaceOverview);
}

// This acts only on a floating, visible overview that is not wholly inside the window frame. It
// moves it to the view's bottom-right corner with 24 px to spare, held inside the view's top-left.
// Example: a view at global (200, 100) sized 800 × 600 has its bottom-right at (999, 699), so a
// 200 × 200 pane moves to (775, 475).
void CMainFrame::PlaceOverview() {
    if (!m_pOverviewDock->isFloating() || !m_pOverviewDock->isVisible()) return;
    const QRect window = frameGeometry();
    const QRect pane = m_pOverviewDock->frameGeometry();
    if (!window.contains(pane)) {
        const QRect area(m_pView->mapToGlobal(QPoint(0, 0)), m_pView->size());
        const QPoint corner = area.bottomRight() - QPoint(pane.width() + 24, pane.height() + 24);
        m_pOverviewDock->move(QPoint(std::max(area.left(), corner.x()), std::max(area.top(), corner.y())));
    }
    m_pOverviewDock->raise();
}

// Cancelling the save question keeps the window open. Geometry and dock state are stored only when
// the close goes ahead.
void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!SaveModified()) {
        event->ignore();
        return;
    }
    QSettings settings;
    settings.beginGroup(m_strStateGroup);
    settings.setValue("MainFrame/geometry", saveGeometry());
    settings.setValue("MainFrame/state", saveState());
    event->accept();
}

// Actions without work are disabled first; the rest follow the document's state below.
void CMainFrame::UpdateCommands() {
    for (auto& [id, action] : m_actions) {
        if (action->property("noWork").toBool()) action->setEnabled(false);
    }
    bool bCurrent = HasCurrentSubsystem(m_doc);
    // These need a current subsystem to act on.
    for (int id : {ID_SUBSYSTEM_MODIFY, ID_SUBSYSTEM_COPY, ID_SUBSYSTEM_DELETE, ID_FILE_EXPORT_PICTURE, ID_FILE_PRINT,
                   ID_FILE_PRINT_PREVIEW})
        m_actions[id]->setEnabled(bCurrent);
    // Proposals follow the project's range: there must be one.
    m_actions[ID_FILE_IMPORT_SCHEDULE]->setEnabled(m_doc.GetSettings() && !m_doc.GetSettings()->m_strSeries.empty());
    m_actions[ID_SYSTEM_CHECK]->setEnabled(CanCheckSystem(m_doc));
    m_actions[ID_ADAPTER_BOARDS]->setEnabled(CanAssignBoards(m_doc));
    // Re-selection and zoom to selection follow the view's selected node, which is why
    // selectionChanged is connected to this method.
    m_actions[ID_RESELECT]->setEnabled(CRecomModsDlgModel::CanReselect(m_context.SelectedNode()));
    m_actions[ID_VIEW_ZOOM_SELECTION]->setEnabled(m_context.SelectedNode() != nullptr);
    // Output needs every unit in a subsystem to have a model. The hook can stand in for that test;
    // otherwise the selector logic lists the units without one, and any name found counts as a
    // unit left to choose.
    m_actions[ID_OUTPUT]->setEnabled(CanOutput(m_doc, [this](const CSubAirConditionSystem& sub) {
        if (m_hooks.m_hasUnitsWithoutModel) return m_hooks.m_hasUnitsWithoutModel(sub);
        std::vector<std::string> names;
        CSelectorLogic::ListUnitsWithoutModel(sub.m_pRoot.get(), names);
        return !names.empty();
    }));
    // Remote monitoring needs what output needs: every unit chosen and a current subsystem.
    m_actions[ID_REMOTE_MONITOR]->setEnabled(m_actions[ID_OUTPUT]->isEnabled());
    // Electrical settings follow output's state as well, so both must come after it has been set.
    m_actions[ID_ELECTRICAL]->setEnabled(m_actions[ID_OUTPUT]->isEnabled());
    // The view sets the editing actions itself; the undo and redo tips are reworked after it.
    m_pView->UpdateActions();
    UpdateUndoTips();
    if (QAction* imperial = Action(ID_IMPERIAL)) imperial->setChecked(!m_context.Settings().IsMetric());
    if (QAction* metric = Action(ID_METRIC)) metric->setChecked(m_context.Settings().IsMetric());
}

// Each kind of edit fills its text with the node's name; a rename also gives the new name.
// simplified() folds the whitespace, so a text with no name leaves no double spaces, and None
// gives an empty string.
QString CMainFrame::EditText(const CEditLabel& label) const {
    const QString name = ShownText(label.m_strName);
    QString text;
    switch (label.m_kind) {
        case EEditKind::AddJoint: text = m_texts.Text(EUiText::StepAddJoint).arg(name); break;
        case EEditKind::AddUnit: text = m_texts.Text(EUiText::StepAddUnit).arg(name); break;
        case EEditKind::Insert: text = m_texts.Text(EUiText::StepInsert).arg(name); break;
        case EEditKind::Replace: text = m_texts.Text(EUiText::StepReplace).arg(name); break;
        case EEditKind::Delete: text = m_texts.Text(EUiText::StepDelete).arg(name); break;
        case EEditKind::Cut: text = m_texts.Text(EUiText::StepCut).arg(name); break;
        case EEditKind::Paste: text = m_texts.Text(EUiText::StepPaste).arg(name); break;
        case EEditKind::Edit: text = m_texts.Text(EUiText::StepEdit).arg(name); break;
        case EEditKind::Rename: text = m_texts.Text(EUiText::StepRename).arg(name, ShownText(label.m_strNewName)); break;
        case EEditKind::Propose: text = m_texts.Text(EUiText::StepPropose); break;
        case EEditKind::None: break;
    }
    return text.simplified();
}

// With no current subsystem there is no history, so both labels are null and the actions keep
// their plain texts.
void CMainFrame::UpdateUndoTips() {
    // The tips and the status bar name the step (the menu keeps its plain texts).
    CSubAirConditionSystem* sub = m_context.CurrentSubsystem();
    const struct {
        int id;
        EUiText tip;
        const CEditLabel* label;
    } steps[] = {{ID_EDIT_UNDO, EUiText::UndoTip, sub ? sub->m_history.UndoLabel() : nullptr},
                 {ID_EDIT_REDO, EUiText::RedoTip, sub ? sub->m_history.RedoLabel() : nullptr}};
    for (const auto& step : steps) {
        QAction* action = Action(step.id);
        if (!action) continue;
        const QString what = step.label ? EditText(*step.label) : QString();
        // The menu text without its "&" and without a trailing one-letter mnemonic in brackets:
        // "Undo (&U)" becomes "Undo".
        const QString plain = action->text().remove('&').remove(QRegularExpression(" \\(.\\)$"));
        const QString tip = what.isEmpty() ? plain : m_texts.Text(step.tip).arg(what);
        action->setToolTip(tip);
        action->setStatusTip(tip);
    }
}

// Zoom() is a factor: 1.25 shows as "125 %".
QString CMainFrame::ZoomText() const { return QString("%1 %").arg(qRound(m_pView->Zoom() * 100)); }

// "150", "150%" and "150 %" are all accepted. The C-locale reading is tried first, then the system
// locale, so "12,5" also works where the comma is the decimal sign. Zero, negative and non-finite
// values change nothing.
bool CMainFrame::ApplyTypedZoom(const QString& text) {
    QString number = text.trimmed();
    if (number.endsWith('%')) number.chop(1);
    bool bNumber = false;
    double percent = number.trimmed().toDouble(&bNumber);
    if (!bNumber) percent = QLocale().toDouble(number.trimmed(), &bNumber);
    if (bNumber && std::isfinite(percent) && percent > 0) m_pView->SetZoom(percent / 100);
    // What was typed gives way to the zoom as it stands (a number beyond the limits is held at them).
    m_pZoomBox->setEditText(ZoomText());
    return bNumber && percent > 0;
}

void CMainFrame::UpdateTitle() {
    // Language text 244 is the name of a project not yet saved; "Untitled" and "Velisk" stand in
    // when the texts are empty. The "[*]" is where Qt shows the modified mark.
    QString name = m_strPath.empty() ? m_texts.LanguageText(244) : QFileInfo(QString::fromStdString(m_strPath)).fileName();
    if (name.isEmpty()) name = "Untitled";
    QString title = m_texts.LanguageText(0);
    if (title.isEmpty()) title = "Velisk";
    setWindowTitle(name + "[*] - " + title);
    setWindowModified(m_bModified);
}

// The stamp of the file as it stands is kept with the path; recovery copies carry it so a later
// start can tell whether the file was saved again since.
void CMainFrame::SetDocumentPath(const std::string& strPath) {
    m_strPath = strPath;
    m_originalStamp = StampOf(strPath);
    UpdateTitle();
}

// The write in flight finishes before the copy is removed. The copy this session was restored from
// also goes, and the count of changes starts again.
void CMainFrame::DropRecoveryCopy() {
    if (m_pRecovery) {
        if (m_autosaveWrite.valid()) m_autosaveWrite.wait();
        m_pRecovery->Remove();
    }
    if (m_restoredFrom) DiscardCopy(*m_restoredFrom);
    m_restoredFrom.reset();
    m_nChangesSinceCopy = 0;
}

void CMainFrame::SetModified(bool bModified) {
    m_bModified = bModified;
    setWindowModified(bModified);
    // Every change is worked out again at once: the problems follow each command, undo and dialog.
    if (bModified && m_pProblemsLabel) RefreshFindings(false);
    if (!bModified) {
        // Saved, opened, new or given up: the copy is of nothing unsaved any more.
        if (m_pAutosaveTimer) m_pAutosaveTimer->stop();
        DropRecoveryCopy();
        return;
    }
    // With autosave off, changes are still marked but no copy is made.
    if (!IsAutosaveOn()) return;
    // A burst of commands writes the copy at once; otherwise the timer's next turn does.
    if (++m_nChangesSinceCopy >= kBurstOfChanges) AutosaveNow();
    else if (!m_pAutosaveTimer->isActive()) m_pAutosaveTimer->start();
}

// Any earlier session and its failure mark are given up before the new one. A non-positive or NaN
// interval leaves autosave off, though the folder is still kept for OnOptions.
void CMainFrame::StartRecovery(const std::string& strFolder, double dMinutes) {
    // A copy in flight reads the session about to go.
    if (m_autosaveWrite.valid()) m_autosaveWrite.wait();
    m_autosaveWrite = {};
    m_pRecovery.reset();
    m_bAutosaveFailed = false;
    m_strRecoveryFolder = strFolder;
    if (!(dMinutes > 0)) return;
    auto session = std::make_unique<CRecoverySession>(strFolder);
    // A folder the session cannot use leaves m_pRecovery empty, with one message in the status
    // bar.
    if (!session->Ready()) {
        statusBar()->showMessage(m_texts.Text(EUiText::AutosaveOff).arg(QString::fromStdString(strFolder)));
        return;
    }
    m_pRecovery = std::move(session);
    // The timer is single-shot and made once; SetModified starts it and AutosaveNow restarts it
    // after each write.
    if (!m_pAutosaveTimer) {
        m_pAutosaveTimer = new QTimer(this);
        m_pAutosaveTimer->setSingleShot(true);
        connect(m_pAutosaveTimer, &QTimer::timeout, this, [this] { AutosaveNow(); });
    }
    // The interval is held between 1 s and 24 h: 2 minutes gives 120000 ms, and 0.001 minutes
    // (0.06 s) is raised to 1000 ms.
    m_pAutosaveTimer->setInterval(int(std::clamp(dMinutes * 60, 1.0, 24 * 3600.0) * 1000));
}

// This returns false when autosave is off, nothing is unsaved, or the last write failed. Waiting
// for the previous write first means at most one write runs at a time.
bool CMainFrame::AutosaveNow() {
    if (!IsAutosaveOn() || !m_bModified) return false;
    if (!WaitForAutosave()) return false;
    m_pAutosaveTimer->stop();
    m_nChangesSinceCopy = 0;
    // The project stream is made here; the worker wraps it into the file. Saving it must not
    // change the document's file version as a real save would.
    const int nVersion = m_doc.m_nFileVersion;
    std::vector<uint8_t> contents = SaveProjectContents(m_doc);
    m_doc.m_nFileVersion = nVersion;
    const CProjectSettings* settings = m_doc.GetSettings();
    const std::string name = settings ? settings->GetProjectName() : std::string();
    // The worker gets a raw pointer to the session; that is why every place that resets
    // m_pRecovery first waits on m_autosaveWrite.
    CRecoverySession* session = m_pRecovery.get();
    m_autosaveWrite = std::async(std::launch::async, [this, session, contents = std::move(contents), name, path = m_strPath,
                                                      stamp = m_originalStamp] {
        std::string strError;
        std::vector<uint8_t> bytes;
        const bool bWritten = BuildCompoundFile(contents, bytes, strError) &&
                              session->Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                             path, stamp, name, strError);
        // The worker writes m_strAutosaveError only on failure, and the UI thread reads it only
        // after get() in WaitForAutosave, so the two never touch it at once.
        if (!bWritten) m_strAutosaveError = strError;
        return bWritten;
    });
    // Restarted so the next copy comes one interval after this one if changes keep coming.
    m_pAutosaveTimer->start();
    return true;
}

// With no write pending, the answer is whether autosave is on. get() blocks until the worker ends
// and leaves the future empty, so each result is read once.
bool CMainFrame::WaitForAutosave() {
    if (!m_autosaveWrite.valid()) return IsAutosaveOn();
    if (m_autosaveWrite.get()) {
        // This session's copy now holds the restored work: the copy it came from can go.
        if (m_restoredFrom) DiscardCopy(*m_restoredFrom);
        m_restoredFrom.reset();
        return true;
    }
    // A folder that stopped taking the copies (full, gone): autosave goes off with one word in the
    // status bar, and the last copy written stays, as does the lock that keeps it this session's.
    statusBar()->showMessage(m_texts.Text(EUiText::AutosaveFailed).arg(QString::fromStdString(m_strAutosaveError)));
    m_pAutosaveTimer->stop();
    m_bAutosaveFailed = true;
    return false;
}

// Empty while autosave is off.
std::string CMainFrame::RecoveryCopyPath() const { return IsAutosaveOn() ? m_pRecovery->CopyPath() : std::string(); }

// A preset answers every copy without a question, for runs without a person; otherwise each copy
// is asked about. Cancel leaves a copy for the next start. After one copy has been restored the
// loop stops, but a copy that fails to open lets the next one be offered.
void CMainFrame::OfferRecovery(const std::string& strFolder, ERecoveryAnswer preset) {
    for (const CRecoveryCopy& copy : FindOrphanedCopies(strFolder)) {
        const EMsgAnswer answer = preset == ERecoveryAnswer::Restore   ? EMsgAnswer::Yes
                                  : preset == ERecoveryAnswer::Discard ? EMsgAnswer::No
                                                                       : AskAboutRecovery(copy);
        if (answer == EMsgAnswer::No) DiscardCopy(copy);
        // Restored: the rest wait for the next start (one project is open at a time).
        if (answer == EMsgAnswer::Yes && RestoreCopy(copy, preset == ERecoveryAnswer::Ask)) return;
    }
}

bool CMainFrame::RestoreCopy(const CRecoveryCopy& copy, bool bAsk) {
    // This is read before opening, while the copy still describes the original file.
    const bool bChanged = copy.OriginalChanged();
    // Without a person there nothing waits on a message box: the loader's words go to the log.
    CRecordingMessageService quiet;
    CMessageService* pMessages = &m_context.Messages();
    if (!bAsk) m_context.SetMessageService(&quiet);
    // bRecent is false: the recovery file's path never enters the recent list.
    const bool bOpened = OpenPath(copy.m_strCopyPath, false);
    if (!bAsk) m_context.SetMessageService(pMessages);
    if (!bOpened) {
        const QString text = m_texts.Text(EUiText::RecoveryDamaged).arg(QString::fromStdString(copy.m_strCopyPath));
        for (const CMessage& message : quiet.m_messages) qWarning("%s", message.m_strText.c_str());
        if (!bAsk) qWarning("%s", qPrintable(text));
        statusBar()->showMessage(text);
        return false;
    }
    // Over a file saved again since, Save would lose that newer work: the copy becomes a new project.
    SetDocumentPath(bChanged ? std::string() : copy.m_strOriginalPath);
    if (!bChanged) m_originalStamp = copy.m_original;
    SetModified(true);
    UpdateTitle();
    // The restored work is this session's copy at once; the old copy goes only once that is written.
    m_restoredFrom = copy;
    if (AutosaveNow()) WaitForAutosave();
    return true;
}

EMsgAnswer CMainFrame::AskAboutRecovery(const CRecoveryCopy& copy) {
    // The time is written in the language of the texts, in its short format.
    const QString when = QLocale(m_texts.IsChinese() ? QLocale::Chinese : QLocale::English)
                             .toString(QDateTime::fromSecsSinceEpoch(copy.m_nSavedAt), QLocale::ShortFormat);
    const QString path = copy.m_strOriginalPath.empty() ? m_texts.Text(EUiText::RecoveryUnsaved)
                                                        : QString::fromStdString(copy.m_strOriginalPath);
    // The question, then the project name, the original path or the unsaved text, and the time,
    // with a warning added when the original was saved again since.
    QString text = m_texts.Text(EUiText::RecoveryQuestion) + "\n" + QString::fromStdString(copy.m_strProjectName) + " — " + path + " — " + when;
    if (copy.OriginalChanged()) text += "\n\n" + m_texts.Text(EUiText::RecoveryChanged);
    return m_context.ShowMessage(text.toStdString(), EMsgIcon::Question, EMsgButtons::YesNoCancel, 0);
}

void CMainFrame::RefreshProjectPane() {
    std::vector<std::string> names;
    for (const auto& sub : m_doc.GetSystemList()->m_subsystemList) names.push_back(sub->m_strName);
    // Names go in the list's order, with the current subsystem passed for the pane to mark.
    m_pProjectPane->Refresh(names, m_doc.m_strCurSubsystem);
}

void CMainFrame::RefreshPalette() {
    // With no hook the palette is emptied.
    m_pUnitPane->Refresh(m_hooks.m_offeredTypes ? m_hooks.m_offeredTypes() : std::vector<std::string>{}, m_texts);
    // Wide enough for the longest label, so no tool's name is cut off.
    const int width = m_pUnitPane->sizeHintForColumn(0) + 2 * m_pUnitPane->frameWidth() +
                      m_pUnitPane->verticalScrollBar()->sizeHint().width() + 8;
    m_pShortcutsDock->setMinimumWidth(std::max(170, width));
}

void CMainFrame::RefreshAll() {
    // The selection never outlives the tree it points into.
    CDeviceNode* root = m_pView->Root();
    // When the tree is gone, the root (possibly null) is selected instead.
    if (!root || !root->Contains(m_context.SelectedNode())) m_context.SetSelectedNode(root);
    // The view is updated before the findings are drawn over it, and the commands come last, once
    // the selection and document are settled.
    RefreshProjectPane();
    m_pView->OnUpdate();
    RefreshFindings();
    UpdateTitle();
    UpdateCommands();
}

// Without a project the list is empty and marked unknown. A full check runs when asked for or when
// nothing is known yet. Otherwise only the current subsystem is checked again.
void CMainFrame::RefreshFindings(bool bWholeProject) {
    if (!m_doc.GetProject()) {
        m_findings.clear();
        m_bFindingsKnown = false;
    } else if (bWholeProject || !m_bFindingsKnown) {
        m_findings = FindProblems(m_context, m_doc);
        m_bFindingsKnown = true;
    } else {
        UpdateProblems(m_findings, m_context, m_doc, m_doc.m_strCurSubsystem);
    }
    std::map<std::string, int> counts;
    m_markedNodes.clear();
    for (const CFinding& finding : m_findings) {
        if (!finding.m_strSubsystem.empty()) ++counts[finding.m_strSubsystem];
        // A negative node id means the finding is not tied to one unit, so no node is marked for
        // it.
        if (finding.m_nNodeId >= 0) m_markedNodes.emplace(finding.m_strSubsystem, finding.m_nNodeId);
    }
    m_pProblemsPane->Refresh(m_findings);
    m_pProjectPane->SetProblemCounts(counts, m_texts.Text(EUiText::StatusOneProblem), m_texts.Text(EUiText::StatusProblems));
    const size_t count = m_findings.size();
    // 0 findings: ready for output; 1: the single-problem text; more: the count in the plural
    // text.
    m_pProblemsLabel->setText(count == 0   ? m_texts.Text(EUiText::StatusReadyForOutput)
                              : count == 1 ? m_texts.Text(EUiText::StatusOneProblem)
                                           : m_texts.Text(EUiText::StatusProblems).arg(count));
    // The dock opens by itself only the first time problems appear; once the user hides it, it
    // stays hidden.
    if (count > 0 && !m_bProblemsShown) {
        m_bProblemsShown = true;
        m_pProblemsDock->show();
    }
    m_pView->viewport()->update();
    m_pOverview->update();
}

// The tooltip gives one line for each finding of this node in this subsystem, and is empty when
// there are none.
QString CMainFrame::ProblemsOf(const CDeviceNode& node) const {
    QStringList lines;
    for (const CFinding& finding : m_findings)
        if (finding.m_nNodeId == node.m_nNodeId && finding.m_strSubsystem == node.m_strSubsystem)
            lines << CProblemsPane::TextOf(finding, m_texts);
    return lines.join('\n');
}

// The finding's subsystem becomes current first, so the node is looked up in the right tree. A
// finding with no node, or with one not found, stops here.
void CMainFrame::ShowFinding(const CFinding& finding) {
    if (!finding.m_strSubsystem.empty() && finding.m_strSubsystem != m_doc.m_strCurSubsystem)
        SelectSubsystem(finding.m_strSubsystem);
    CDeviceNode* root = m_pView->Root();
    CDeviceNode* node = root && finding.m_nNodeId >= 0 ? root->FindById(finding.m_nNodeId) : nullptr;
    if (!node) return;
    m_pView->SetSelection(node);
    // Into view with some room around it, unless it is already shown whole.
    const CRect& rc = node->m_rcNode;
    const QRect box(QPoint(rc.left, rc.top), QPoint(rc.right, rc.bottom));
    // The node's top-left lands 120 px right of and 80 px below the view's top-left corner.
    if (!m_pView->VisibleCanvasRect().contains(box)) m_pView->ScrollToCanvas(box.topLeft() - QPoint(120, 80));
    UpdateCommands();
}

// True means the caller may go on. Yes goes on only if the save succeeds, No discards the work,
// and Cancel or any other answer stops.
bool CMainFrame::SaveModified() {
    if (!m_bModified) return true;
    switch (m_context.ShowText(164, EMsgIcon::Question, EMsgButtons::YesNoCancel)) {
        case EMsgAnswer::Yes: return OnFileSave();
        case EMsgAnswer::No:
            // Work thrown away never comes back after a crash.
            DropRecoveryCopy();
            return true;
        default: return false;
    }
}

void CMainFrame::OnFileNew() {
    if (!SaveModified()) return;
    // Cancelling the wizard keeps the open project, its path and its selection.
    if (!m_hooks.m_newDocument || !m_hooks.m_newDocument()) return;
    m_context.SetSelectedNode(nullptr);
    // A new project is unsaved work from the start, so it is marked modified and autosave covers
    // it. The palette is built before the view takes in the new document.
    m_doc.m_bFresh = 0;
    SetDocumentPath("");
    SetModified(true);
    RefreshPalette();
    m_pView->OnInitialUpdate();
    RefreshAll();
}

bool CMainFrame::OpenPath(const std::string& strPath, bool bRecent) {
    // The old tree is about to go, so the selection is dropped first.
    m_context.SetSelectedNode(nullptr);
    if (!m_hooks.m_openDocument || !m_hooks.m_openDocument(strPath)) {
        // Even after a failure the panes and view are brought into line with what the document now
        // holds.
        RefreshAll();
        return false;
    }
    SetDocumentPath(strPath);
    // An opened file is saved work, so this also drops the recovery copy.
    SetModified(false);
    if (bRecent) AddRecent(QString::fromStdString(strPath));
    RefreshPalette();
    m_pView->OnInitialUpdate();
    RefreshAll();
    return true;
}

void CMainFrame::OnFileOpen() {
    if (!SaveModified()) return;
    QString filter = m_texts.Text(EUiText::OpenFilter);
    QString path = m_hooks.m_chooseOpenFile ? m_hooks.m_chooseOpenFile(QString(), filter)
                                            : QFileDialog::getOpenFileName(this, QString(), QString(), filter);
    // An empty path is a cancelled dialog.
    if (!path.isEmpty()) OpenPath(path.toStdString());
}

void CMainFrame::OpenRecent(const QString& path) {
    if (!SaveModified()) return;
    OpenPath(path.toStdString());
}

bool CMainFrame::OnFileSave() {
    // A project that has never been saved asks for a name first.
    if (m_strPath.empty()) return OnFileSaveAs();
    if (!m_hooks.m_saveDocument || !m_hooks.m_saveDocument(m_strPath)) return false;
    SetModified(false);
    return true;
}

bool CMainFrame::OnFileSaveAs() {
    QString filter = m_texts.Text(EUiText::OpenFilter);
    QString suggested = m_strPath.empty() ? QString("Untitled.qvp") : QString::fromStdString(m_strPath);
    // The suffix is left to ChooseSavePath's default.
    const QString path = ChooseSavePath(suggested, filter);
    if (path.isEmpty()) return false;
    if (!m_hooks.m_saveDocument || !m_hooks.m_saveDocument(path.toStdString())) return false;
    SetDocumentPath(path.toStdString());
    SetModified(false);
    AddRecent(path);
    return true;
}

// The hook can stand in for the dialog.
QString CMainFrame::ChooseSavePath(const QString& suggested, const QString& filter, const QString& suffix) {
    QString path;
    if (m_hooks.m_chooseSaveFile) {
        path = m_hooks.m_chooseSaveFile(suggested, filter);
    } else {
        // The dialog adds the extension itself, so its own question covers the file really written.
        QFileDialog dialog(this, QString(), suggested, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffix);
        dialog.selectFile(suggested);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) path = dialog.selectedFiles().first();
    }
    if (path.isEmpty()) return QString();
    // A dialog that did not add it (a platform's own) asked about another name than the one written.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += "." + suffix;
        if (QFileInfo::exists(path)) {
            if (m_context.ShowMessage(m_texts.Text(EUiText::ReplaceFile).arg(QFileInfo(path).fileName()).toStdString(),
                                      EMsgIcon::Warning, EMsgButtons::YesNo, 0) != EMsgAnswer::Yes)
                return QString();
        }
    }
    return path;
}

// The path moves to the front without duplicates, and the list is cut to kRecentFiles. Example:
// [a, b, c, d] with c added gives [c, a, b, d]; with e added it gives [e, c, a, b].
void CMainFrame::AddRecent(const QString& path) {
    QSettings settings;
    QStringList files = settings.value(kRecentKey).toStringList();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kRecentFiles) files.removeLast();
    settings.setValue(kRecentKey, files);
    RebuildRecentMenu();
}

void CMainFrame::RebuildRecentMenu() {
    m_pRecentMenu->clear();
    QStringList files = QSettings().value(kRecentKey).toStringList();
    for (int i = 0; i < files.size() && i < kRecentFiles; ++i) {
        QString path = files[i];
        // Entries show as "&1 path", "&2 path" and so on, so the digit is their key. Each one goes
        // through SaveModified before opening.
        QAction* action = m_pRecentMenu->addAction(QString("&%1 %2").arg(i + 1).arg(path), this,
                                                   [this, path] { OpenRecent(path); });
        m_actions[ID_FILE_MRU_FIRST + i] = action;
    }
    // An empty list leaves the submenu disabled.
    m_pRecentMenu->setEnabled(!files.isEmpty());
}

void CMainFrame::SelectSubsystem(const std::string& strName) {
    m_doc.m_strCurSubsystem = strName;
    m_doc.SelectSubsystem(strName);
    // The new subsystem's root is selected so no node of the old tree stays selected.
    m_context.SetSelectedNode(m_pView->Root());
    RefreshAll();
}

void CMainFrame::OnSubsystemNew() {
    // The project is marked modified only when the list reports a change, but the window is
    // refreshed either way.
    if (m_doc.GetSystemList()->AddSubsystem(m_context.SubsystemNameDialog())) SetModified(true);
    RefreshAll();
}

void CMainFrame::OnSubsystemModify() {
    if (m_doc.GetSystemList()->ModifySubsystem(m_context.SubsystemNameDialog())) SetModified(true);
    RefreshAll();
}

void CMainFrame::OnSubsystemCopy() {
    if (m_doc.GetSystemList()->CopySubsystem(m_doc.m_strCurSubsystem)) SetModified(true);
    RefreshAll();
}

void CMainFrame::OnSubsystemDelete() {
    // The tree is about to go, so the selection is cleared first.
    m_context.SetSelectedNode(nullptr);
    if (m_doc.GetSystemList()->RemoveSubsystem(m_doc.m_strCurSubsystem)) SetModified(true);
    RefreshAll();
}

void CMainFrame::OnRoomTypes() {
    CRoomTypeListDlgModel model(m_context);
    CRoomTypeListDlg dialog(model, this);
    if (m_hooks.m_execRoomTypes) m_hooks.m_execRoomTypes(dialog);
    else dialog.exec();
}

void CMainFrame::OnRemoteMonitor() {
    // The flag is set before the dialog and is saved even when the dialog is not confirmed, if it
    // was newly set.
    const bool bNewlyRequired = !m_doc.m_bRemoteRequired;
    m_doc.m_bRemoteRequired = 1;
    CRemoteMonitorDialogView dialog(m_context, this, m_hooks.m_execRemoteMonitor);
    // The flag and a confirmed configuration are saved with the project.
    if (m_doc.GetProject()->m_pRemoteMonitor->OpenConfiguration(&dialog) || bNewlyRequired) SetModified(true);
}

void CMainFrame::OnElectrical() {
    CElectricalDialogView dialog(m_context, m_doc.m_strCurSubsystem, this, m_hooks.m_execElectrical);
    m_doc.GetProject()->m_pPowerSystem->OpenElectrical(true, &dialog);
    // The conductors and the flag are saved with the project.
    if (dialog.Confirmed()) SetModified(true);
}

void CMainFrame::OnUnitSystem(int nUnitSystem) {
    // Display only: the settings file keeps what the welcome screen stored.
    m_context.Settings().SetUnitSystem(nUnitSystem);
    RefreshFindings();  // their figures are in the display units
}

void CMainFrame::OnUserGuide() {
    // The guide's path comes from the program folder and the language. Without the hook nothing
    // opens.
    std::string path = UserGuidePath(m_context.ProgramDir(), m_context.Settings().GetLanguage());
    if (m_hooks.m_openUserGuide) m_hooks.m_openUserGuide(path);
}

void CMainFrame::OnAbout() {
    QString title = m_texts.LanguageText(0);
    if (title.isEmpty()) title = "Velisk";
    QMessageBox::about(this, m_texts.Text(EUiText::AboutTitle),
                       QString("<h3>%1</h3><p>%2 %3</p><p>%4</p><p>%5</p>")
                           .arg(title.toHtmlEscaped(), "Version", QString(VELISK_VERSION),
                                m_texts.Text(EUiText::AboutText).toHtmlEscaped(),
                                m_texts.LanguageText(191).toHtmlEscaped()));
}

void CMainFrame::OnOptions() {
    // The file's value is read as a decimal. Positive values below 1 show as 1, zero or less as 0,
    // and everything is held to 0 to 240: "2.4" shows 2, "0.5" shows 1 and "500" shows 240.
    const double dMinutes = ParseDecimal(m_context.Settings().ReadProFileValue("Autosave", "Minutes", "2"));
    const int nMinutes = std::clamp(static_cast<int>(std::lround(dMinutes > 0 ? std::max(dMinutes, 1.0) : 0.0)), 0, 240);
    COptionsDlg dialog(m_texts, QString::fromStdString(m_doc.m_strCadPath), m_doc.m_bRemoteRequired != 0,
                       m_context.Settings().IsChooseCoolingIDU(), nMinutes, this);
    int result = m_hooks.m_execOptions ? m_hooks.m_execOptions(dialog) : dialog.exec();
    if (result != QDialog::Accepted) return;
    // The flag is saved with the project; output then asks for a confirmed configuration.
    if (dialog.RemoteRequired() != (m_doc.m_bRemoteRequired != 0)) {
        m_doc.m_bRemoteRequired = dialog.RemoteRequired() ? 1 : 0;
        SetModified(true);
    }
    // The CAD path is taken and written to the settings on every accepted dialog, whether changed
    // or not.
    m_doc.m_strCadPath = dialog.CadPath().toStdString();
    m_context.Settings().WriteProFileValue("Autocad", "Path", m_doc.m_strCadPath);
    if (dialog.ChooseCoolingIdu() != m_context.Settings().IsChooseCoolingIDU())
        m_context.Settings().SetIsChooseCoolingIDU(dialog.ChooseCoolingIdu());
    // A changed interval takes effect at once; an unchanged one keeps a finer value of the file.
    if (dialog.AutosaveMinutes() != nMinutes) {
        m_context.Settings().WriteProFileValue("Autosave", "Minutes", std::to_string(dialog.AutosaveMinutes()));
        StartRecovery(m_strRecoveryFolder, dialog.AutosaveMinutes());
        if (m_bModified) AutosaveNow();
    }
}

void CMainFrame::SetPictureProvider(std::unique_ptr<CDiagramPictureProvider> pPictures) {
    m_pPictures = std::move(pPictures);
}

void CMainFrame::OnOutput() {
    CSystemErrorListDlgView errors(m_context, this, m_hooks.m_execSystemErrors);
    // A project that fails validation stops here; the errors go through the error-list dialog.
    if (!ValidateProjectForOutput(m_context, m_doc, &errors).Passed()) return;
    COutputDlgE dialog(m_context, m_doc, m_strPath, m_pPictures.get(), this);
    if (m_hooks.m_execOutput) m_hooks.m_execOutput(dialog);
    else dialog.exec();
}

void CMainFrame::OnSystemCheck() {
    CSystemErrorListDlgView errors(m_context, this, m_hooks.m_execSystemErrors);
    // When the check needs a file name, it asks through the same save dialog, with the project
    // filter.
    auto askPath = [this](std::string& strPath) {
        const QString filter = "DataFile(*.qvp)";
        const QString suggested = QString::fromStdString(strPath);
        const QString path = ChooseSavePath(suggested, filter);
        if (path.isEmpty()) return false;
        strPath = path.toStdString();
        return true;
    };
    std::string strPath = m_strPath;
    // Success leaves the project at strPath, which is then treated as saved and added to the
    // recent list.
    if (!RunSystemCheck(m_context, m_doc, strPath, askPath, &errors)) return;
    SetDocumentPath(strPath);
    SetModified(false);
    AddRecent(QString::fromStdString(strPath));
}

void CMainFrame::OnReselect() {
    CDeviceNode* pNode = m_context.SelectedNode();
    if (!CRecomModsDlgModel::CanReselect(pNode)) return;
    CRecomModsDlgModel dialog(m_context, *pNode);
    // A cancelled dialog changes nothing; an accepted one is marked and shown.
    if (!m_pView->Dialogs().RunReselectDialog(dialog)) return;
    SetModified(true);
    RefreshAll();
}

void CMainFrame::OnAdapterBoards() {
    if (!CanAssignBoards(m_doc)) return;
    CIdusAssignDlgModel dialog(m_context, m_doc, EIdusAssignMode::AllSubsystems);
    if (!m_pView->Dialogs().RunIdusAssignDialog(dialog)) return;
    SetModified(true);
    RefreshAll();
}

void CMainFrame::OnImportSchedule() {
    const QString filter = m_texts.Text(EUiText::ImportFilter);
    // The first time in the shipped samples, where the sample schedule is; then where the last one was.
    if (m_strScheduleDir.isEmpty()) {
        const QString samples = QString::fromStdString(JoinPath(m_context.ProgramDir(), "Samples"));
        if (QDir(samples).exists()) m_strScheduleDir = samples;
    }
    const QString path = m_hooks.m_chooseOpenFile ? m_hooks.m_chooseOpenFile(m_strScheduleDir, filter)
                                                  : QFileDialog::getOpenFileName(this, m_texts.Text(EUiText::ImportTitle), m_strScheduleDir, filter);
    if (path.isEmpty()) return;
    m_strScheduleDir = QFileInfo(path).absolutePath();
    CScheduleImportModel model(m_doc);
    // A file that cannot be read as a schedule is refused, with its line, before anything is shown.
    if (!model.Open(path.toStdString(), false)) {
        m_context.ShowMessage(model.ErrorText(), EMsgIcon::Warning, EMsgButtons::Ok, 0);
        return;
    }
    // Cancelled while proposing: nothing opens.
    if (!ProposeWithProgress(model, m_texts, this) && model.ErrorText().empty()) return;
    CScheduleImportDlg dialog(model, m_texts, this);
    const int result = m_hooks.m_execImport ? m_hooks.m_execImport(dialog) : dialog.exec();
    if (result != QDialog::Accepted) return;
    // The import goes through the view's editor. The window is marked and refreshed before any
    // error is shown, so the message appears over the updated diagram.
    const bool bImported = model.OnOK(m_pView->Editor());
    SetModified(true);
    RefreshAll();
    if (!bImported) m_context.ShowMessage(model.ErrorText(), EMsgIcon::Warning, EMsgButtons::Ok, 0);
}

namespace {
// Paper and files get the drawing without the problems' marks: those are the screen's.
template <class Paint>
auto WithoutMarks(CDiagramPainter& painter, Paint&& paint) {
    // The marking callback is taken out for the call and put back after it; the problems' marks
    // belong only to the screen.
    const auto marks = std::exchange(painter.m_isMarked, nullptr);
    auto result = paint(painter);
    painter.m_isMarked = marks;
    return result;
}
}  // namespace

void CMainFrame::OnExportPicture() {
    CSubAirConditionSystem* sub = m_context.CurrentSubsystem();
    if (!sub || !sub->m_pRoot) return;
    const QString path = ChooseSavePath(QString::fromStdString(sub->m_strName) + ".png",
                                        "PNG (*.png);;SVG (*.svg);;PDF (*.pdf)", "png");
    if (path.isEmpty()) return;
    EPictureFormat format = EPictureFormat::Png;
    // A name of another kind is never written as a PNG under it.
    if (!ParsePictureFormat(QFileInfo(path).suffix().toStdString(), format)) {
        m_context.ShowMessage(m_texts.Text(EUiText::PictureSuffix).arg(QFileInfo(path).fileName()).toStdString(), EMsgIcon::Warning,
                              EMsgButtons::Ok, 0);
        return;
    }
    std::string strError;
    const bool bWritten = WithoutMarks(m_pView->Painter(), [&](CDiagramPainter& painter) {
        return WriteDiagramPicture(painter, *sub->m_pRoot, format, path.toStdString(), strError);
    });
    if (bWritten) return;
    m_context.ShowMessage(strError, EMsgIcon::Warning, EMsgButtons::Ok, 0);
}

namespace {
// All subsystems in list order, or only the current one. With no current subsystem, the
// current-only list is empty.
std::vector<const CSubAirConditionSystem*> PrintedSubsystems(const CVeliskDoc& doc, bool bCurrentOnly) {
    std::vector<const CSubAirConditionSystem*> subs;
    const CSubAirConditionSystem* current = doc.GetCurrentSubsystem();
    for (const auto& sub : doc.GetSystemList()->m_subsystemList)
        if (!bCurrentOnly || sub.get() == current) subs.push_back(sub.get());
    return subs;
}
}  // namespace

namespace {
// An unknown paper name prints on A4.
QPageSize PageSizeOf(const std::string& strPaper) {
    static const std::map<std::string, QPageSize::PageSizeId> sizes = {
        {"A5", QPageSize::A5},       {"A4", QPageSize::A4},       {"A3", QPageSize::A3},
        {"A2", QPageSize::A2},       {"A1", QPageSize::A1},       {"A0", QPageSize::A0},
        {"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal}, {"Tabloid", QPageSize::Tabloid}};
    const auto it = sizes.find(strPaper);
    return QPageSize(it == sizes.end() ? QPageSize::A4 : it->second);
}
}  // namespace

// Margins go in the order left, top, right, bottom, in millimetres, as the page set-up stores
// them.
void CMainFrame::ApplyPrintSetup(QPrinter& printer) const {
    const CPrintSetup setup = ReadPrintSetup(m_context.Settings());
    const auto& m = setup.m_marginsMm;
    printer.setPageLayout(QPageLayout(PageSizeOf(setup.m_strPaper), setup.m_bLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(m[0], m[1], m[2], m[3]), QPageLayout::Millimeter));
}

// Only orientation and paper are taken from the preview. A paper size not in the program's list
// leaves the stored name, and settings are written only when something differs.
void CMainFrame::KeepPreviewLayout(const QPrinter& printer) {
    // The preview's own orientation and paper buttons change the one page set-up too.
    CPrintSetup setup = ReadPrintSetup(m_context.Settings());
    const QPageLayout layout = printer.pageLayout();
    CPrintSetup changed = setup;
    changed.m_bLandscape = layout.orientation() == QPageLayout::Landscape;
    for (const std::string& paper : PrintPaperSizes())
        if (PageSizeOf(paper).id() == layout.pageSize().id()) changed.m_strPaper = paper;
    if (!(changed == setup)) WritePrintSetup(m_context.Settings(), changed);
}

// The count covers the subsystems that would print, without marks, and gives the print dialog its
// highest page.
int CMainFrame::PrintedSheetCount(QPrinter& printer, bool bCurrentOnly) {
    return WithoutMarks(m_pView->Painter(), [&](CDiagramPainter& painter) {
        return CountPrintedSheets(printer, painter, PrintedSubsystems(m_doc, bCurrentOnly), ReadPrintSetup(m_context.Settings()));
    });
}

bool CMainFrame::PrintTo(QPrinter& printer, bool bCurrentOnly) {
    CDiagramPageTitle title;
    if (const CProjectSettings* settings = m_doc.GetSettings()) title.m_strProject = QString::fromStdString(settings->GetProjectName());
    title.m_strDate = QLocale(m_texts.IsChinese() ? QLocale::Chinese : QLocale::English).toString(QDate::currentDate(), QLocale::ShortFormat);
    title.m_strPageFormat = m_texts.Text(EUiText::PrintPage);
    // A range is used only when the dialog asked for one starting above 0; otherwise 0 and 0 mean
    // every sheet.
    const bool bRange = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
    return WithoutMarks(m_pView->Painter(), [&](CDiagramPainter& painter) {
        return PrintDiagrams(printer, painter, PrintedSubsystems(m_doc, bCurrentOnly), title, ReadPrintSetup(m_context.Settings()),
                             bRange ? printer.fromPage() : 0, bRange ? printer.toPage() : 0);
    });
}

void CMainFrame::OnPageSetup() {
    CAppSettings& settings = m_context.Settings();
    const bool bMetric = settings.GetUnitSystem() == 1;
    // The overlap is shown in the display units: millimetres as they are, inches with two
    // decimals.
    const QString overlap = bMetric ? QString("%1 mm").arg(kPrintOverlapMm) : QString("%1 in").arg(kPrintOverlapMm / 25.4, 0, 'f', 2);
    CPageSetupDlg dialog(m_texts, ReadPrintSetup(settings), overlap, bMetric, this);
    // An accepted dialog writes the whole set-up, so the next print, preview or dialog reads it
    // from the settings.
    const int result = m_execPageSetup ? m_execPageSetup(dialog) : dialog.exec();
    if (result == QDialog::Accepted) WritePrintSetup(settings, dialog.Setup());
}

QString CMainFrame::PrintDocumentName() const {
    // Printing to a file suggests the project's name (all subsystems print unless the dialog says otherwise).
    QString name = m_doc.GetSettings() ? QString::fromStdString(m_doc.GetSettings()->GetProjectName()).trimmed() : QString();
    // Falls back from the project name to the file's base name, then to the current subsystem's
    // name, and may end up empty.
    if (name.isEmpty() && !m_strPath.empty()) name = QFileInfo(QString::fromStdString(m_strPath)).completeBaseName();
    if (name.isEmpty() && m_context.CurrentSubsystem()) name = QString::fromStdString(m_context.CurrentSubsystem()->m_strName);
    return name;
}

void CMainFrame::OnPrint() {
    if (!m_context.CurrentSubsystem()) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(PrintDocumentName());
    ApplyPrintSetup(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    // Pages run from 1 to the sheet count of every subsystem, never below 1. "Current page" prints
    // the current subsystem only.
    dialog.setMinMax(1, std::max(1, PrintedSheetCount(printer, false)));
    const int result = m_execPrint ? m_execPrint(dialog) : dialog.exec();
    if (result != QDialog::Accepted) return;
    if (PrintTo(printer, printer.printRange() == QPrinter::CurrentPage)) return;
    // The failure message names the output file when printing to one, and the printer otherwise.
    const QString where = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    m_context.ShowMessage(m_texts.Text(EUiText::PrintFailed).arg(where).toStdString(), EMsgIcon::Warning, EMsgButtons::Ok, 0);
}

void CMainFrame::OnPrintPreview() {
    if (!m_context.CurrentSubsystem()) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(PrintDocumentName());
    ApplyPrintSetup(printer);
    QPrintPreviewDialog preview(&printer, this);
    // Called on every redraw of the preview. The preview's own layout changes are stored before
    // the drawing, so the sheets follow the stored set-up.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* pPrinter) {
        KeepPreviewLayout(*pPrinter);
        PrintTo(*pPrinter, pPrinter->printRange() == QPrinter::CurrentPage);
    });
    // One Page Setup: the preview's own button opens the program's.
    const QString previewSetup = QCoreApplication::translate("QPrintPreviewDialog", "Page setup");
    for (QAction* action : preview.findChildren<QAction*>()) {
        if (action->text() != previewSetup) continue;
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        // The lambda holds the local preview and printer by reference, which is valid because it
        // can only run during exec below. After the program's dialog, the printer takes the stored
        // set-up again, so the repaint's KeepPreviewLayout finds nothing new to write.
        connect(action, &QAction::triggered, &preview, [this, &preview, &printer] {
            OnPageSetup();
            ApplyPrintSetup(printer);
            preview.findChild<QPrintPreviewWidget*>()->updatePreview();
        });
    }
    if (m_execPrintPreview) m_execPrintPreview(preview);
    else preview.exec();
}
