#pragma once
// The main window: menus, toolbar, status bar, the "Shortcuts" bar with the subsystem strip and the
// unit palette, the overview pane and the diagram view in the middle. Commands act on the one
// document; their enabling follows the rules in core.
#include <QAction>
#include <QMainWindow>
#include <QToolBox>

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/MessageService.h"
#include "document/RecoveryStore.h"

#include <optional>
#include "check/ProjectFindings.h"

class CEngineContext;
class CBitmapLibrary;
class CCheckSystemErrDlg;
class CDiagramPictureProvider;
class COutputDlgE;
class CProblemsPane;
class CProjectPane;
class CSubAirConditionSystem;
class CUiTexts;
class CUnitPane;
class CVeliskDoc;
class CVeliskView;
class CViewInfoBar;
class QDockWidget;
class QMenu;
class QToolBar;

// Command ids of the menus (the numbers the rest of the program knows them by). The editing
// commands besides these are the editor's (EEditCommand).
enum ECommandId {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_EXPORT_PICTURE = 505,
    ID_FILE_PAGE_SETUP = 506,
    ID_FILE_MRU_FIRST = 57616,
    ID_APP_EXIT = 57665,
    ID_APP_ABOUT = 57664,
    ID_EDIT_UNDO = 32784,
    ID_EDIT_REDO = 32838,
    ID_EDIT_CUT = 32827,
    ID_EDIT_COPY = 32825,
    ID_EDIT_PASTE = 32828,
    ID_EDIT_DELETE = 32783,
    ID_OUTPUT = 32787,
    ID_SUBSYSTEM_NEW = 32779,
    ID_SUBSYSTEM_MODIFY = 32803,
    ID_SUBSYSTEM_COPY = 32791,
    ID_SUBSYSTEM_DELETE = 32788,
    ID_SYSTEM_CHECK = 32780,
    ID_ADAPTER_BOARDS = 32798,
    ID_REMOTE_MONITOR = 32789,
    ID_ELECTRICAL = 32790,
    ID_RESELECT = 32804,
    ID_ROOM_TYPES = 32797,
    ID_OPTIONS = 32795,
    ID_IMPERIAL = 32799,
    ID_METRIC = 32800,
    ID_USER_GUIDE = 32796,
    ID_VIEW_OVERVIEW = 32859,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    ID_VIEW_SHORTCUTS = 32850,
    ID_VIEW_CUSTOMIZE = 500,
    ID_VIEW_ZOOM_IN = 501,
    ID_VIEW_ZOOM_OUT = 502,
    ID_VIEW_ZOOM_ACTUAL = 503,
    ID_VIEW_ZOOM_FIT = 504,
    ID_VIEW_PROBLEMS = 507,
    ID_FILE_IMPORT_SCHEDULE = 508,
    ID_VIEW_ZOOM_SELECTION = 509,
};

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    CMainFrame(CVeliskDoc& doc, CBitmapLibrary& bitmaps, const CUiTexts& texts, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Things the frame needs from the application (start-up fills them in; tests may replace them).
    struct CHooks {
        std::function<bool()> m_newDocument;  // New: the wizard, then a fresh document with its first subsystem; false when cancelled
        std::function<bool(const std::string&)> m_openDocument;  // Open a file; false when it failed
        std::function<bool(const std::string&)> m_saveDocument;  // Save to a file; false when it failed
        std::function<std::vector<std::string>()> m_offeredTypes;  // indoor types of the catalogue's offer
        std::function<bool(const CSubAirConditionSystem&)> m_hasUnitsWithoutModel;
        std::function<QString(const QString& caption, const QString& filter)> m_chooseOpenFile;
        std::function<QString(const QString& caption, const QString& filter)> m_chooseSaveFile;
        std::function<void(const std::string&)> m_openUserGuide;
        std::function<int(class COptionsDlg&)> m_execOptions;  // runs the options dialog modally
        std::function<int(COutputDlgE&)> m_execOutput;               // runs the output dialog modally
        std::function<int(CCheckSystemErrDlg&)> m_execSystemErrors;  // runs the violation list modally
        std::function<int(class CRoomTypeListDlg&)> m_execRoomTypes;  // runs the room-type list modally
        std::function<int(class CRemoteMonitorSettingsDlg&)> m_execRemoteMonitor;  // runs the remote-monitoring configuration modally
        std::function<int(class CPowerSupplySettingsDlg&)> m_execElectrical;  // runs the electrical configuration modally
        std::function<int(class CToolbarCustomizeDlg&)> m_execCustomize;  // runs the toolbar customisation modally
        std::function<int(class CScheduleImportDlg&)> m_execImport;        // runs the room-schedule import modally
    };
    CHooks m_hooks;

    QAction* Action(int commandId) const;
    CVeliskView* View() const { return m_pView; }
    CProjectPane* ProjectPane() const { return m_pProjectPane; }
    CUnitPane* UnitPane() const { return m_pUnitPane; }
    CViewInfoBar* Overview() const { return m_pOverview; }
    QDockWidget* OverviewDock() const { return m_pOverviewDock; }
    QDockWidget* ProblemsDock() const { return m_pProblemsDock; }
    CProblemsPane* ProblemsPane() const { return m_pProblemsPane; }
    const CUiTexts& Texts() const { return m_texts; }

    // Every problem of the project, worked out again after each change (the Problems pane, the
    // marks on the diagram, the strip's badges and the status bar follow): the whole project, or
    // after a command only the current subsystem and the project's own.
    void RefreshFindings(bool bWholeProject = true);
    const std::vector<CFinding>& Findings() const { return m_findings; }
    // Makes the finding's subsystem current, selects its node and scrolls it into view.
    void ShowFinding(const CFinding& finding);
    // The problems of a node, one a line ("" for none).
    QString ProblemsOf(const class CDeviceNode& node) const;
    // The zoom as the status bar shows it ("100 %").
    QString ZoomText() const;
    // A zoom typed into the status bar ("150", "150 %", "150%"): the zoom set (within its limits),
    // or false when the text is no number, and the box shows the zoom again.
    bool ApplyTypedZoom(const QString& text);
    // "Undo: …" and "Redo: …" on the undo and redo buttons' tips and in the status bar.
    void UpdateUndoTips();
    // The preview's orientation and paper, kept as the page set-up's.
    void KeepPreviewLayout(const class QPrinter& printer);
    QString PrintDocumentName() const;
    // The floating overview inside the window's diagram area (its bottom-right corner) unless it
    // already lies wholly on the window, and above the window.
    void PlaceOverview();

    // Applies the enabling rules to every command.
    void UpdateCommands();
    // An edit as the undo and redo tips name it ("rename GF Lobby to GF Hall"), in the interface's language.
    QString EditText(const struct CEditLabel& label) const;
    // After any change of the document: strip, palette, view, overview, title, commands.
    void RefreshAll();
    void RefreshProjectPane();
    void RefreshPalette();
    // The document's path ("" until saved or opened) and whether it has unsaved changes.
    const std::string& DocumentPath() const { return m_strPath; }
    void SetDocumentPath(const std::string& strPath);
    bool IsModified() const { return m_bModified; }
    void SetModified(bool bModified);
    // Asks to save unsaved changes: false when the user cancelled (or the save failed).
    bool SaveModified();

    // Commands (menu handlers; tests call them directly or trigger the actions).
    void OnFileNew();
    void OnFileOpen();
    bool OnFileSave();
    bool OnFileSaveAs();
    // The current subsystem's diagram as a PNG, SVG or PDF file (by the name's extension; PNG without one).
    void OnExportPicture();
    void OnImportSchedule();
    // Prints, or previews, the diagrams: every subsystem, or the current one when the print dialog's
    // "Current Page" is chosen; one a page, fitted, under a title line.
    void OnPrint();
    void OnPrintPreview();
    // Fitted to a page or at a scale over several pages ([Print] Scale in the settings).
    void OnPageSetup();
    // Runs the page-setup dialog modally (tests answer it).
    std::function<int(class CPageSetupDlg&)> m_execPageSetup;

    // Autosave: while there are unsaved changes a recovery copy is written every dMinutes (0: never;
    // fractions of a minute count, down to a second) and after a burst of commands, into the folder
    // (see RecoveryStore.h). The project is put into bytes here; the file is written by a worker.
    void StartRecovery(const std::string& strFolder, double dMinutes);
    bool IsAutosaveOn() const { return m_pRecovery != nullptr && !m_bAutosaveFailed; }
    // Writes the recovery copy now (false when autosave is off or nothing is unsaved).
    bool AutosaveNow();
    // Waits for a copy being written (true when the last one was written).
    bool WaitForAutosave();
    // The recovery copy of this session ("" when autosave is off).
    std::string RecoveryCopyPath() const;
    // Copies left by sessions that did not end cleanly, newest first, one question each: restore it
    // (as the unsaved work of its original file, or as a new project when that file changed since),
    // discard it, or keep it for the next start. Once one is restored the rest are kept. A copy that
    // does not load is said and the next one asked about. An answer other than Ask is taken without
    // asking and without a message box (the command line's --recovery): Restore restores the newest
    // copy that loads, Discard discards them all.
    void OfferRecovery(const std::string& strFolder, ERecoveryAnswer answer = ERecoveryAnswer::Ask);
    // Runs the print and preview dialogs modally (tests answer them).
    std::function<int(class QPrintDialog&)> m_execPrint;
    std::function<int(class QPrintPreviewDialog&)> m_execPrintPreview;
    // Asks where to save a project: the suggested path first, ".qvp" added to a name without
    // extension, and replacing an existing file only after the user agreed. "" when cancelled.
    QString ChooseSavePath(const QString& suggested, const QString& filter, const QString& suffix = "qvp");
    // Prints all subsystems (or the current one) with the page set-up's scale and the printer's page
    // range; false when the print could not be made.
    bool PrintTo(class QPrinter& printer, bool bCurrentOnly);
    // The page set-up's paper, orientation and margins on a printer.
    void ApplyPrintSetup(class QPrinter& printer) const;
    // The sheets a print of all subsystems (or the current one) takes on that printer.
    int PrintedSheetCount(class QPrinter& printer, bool bCurrentOnly);
    void OpenRecent(const QString& path);
    void OnSubsystemNew();
    void OnSubsystemModify();
    void OnSubsystemCopy();
    void OnSubsystemDelete();
    void OnUnitSystem(int nUnitSystem);
    void OnUserGuide();
    void OnAbout();
    void OnOptions();
    void OnOutput();
    void OnSystemCheck();
    // Re-selection of the indoor units below the selected node.
    void OnReselect();
    // Adapter-board assignment of every subsystem.
    void OnAdapterBoards();
    // The room-type list of the catalogue.
    void OnRoomTypes();
    // Remote monitoring becomes required and its configuration opens.
    void OnRemoteMonitor();
    void OnElectrical();
    // The toolbar's customisation window; OK applies and keeps the layout.
    void OnCustomizeToolbar();
    QToolBar* ToolBar() const { return m_pToolBar; }
    // The toolbar's and docks' menu, with the toolbar's customisation entry.
    QMenu* createPopupMenu() override;
    // Paints the report's diagram pictures (null: the report is written without pictures).
    void SetPictureProvider(std::unique_ptr<CDiagramPictureProvider> pPictures);
    CDiagramPictureProvider* PictureProvider() const { return m_pPictures.get(); }
    void SelectSubsystem(const std::string& strName);
    bool OpenPath(const std::string& strPath, bool bRecent = true);

    void RestoreWindowState();
    // Settings group of the window state (program title and language).
    QString m_strStateGroup;
    QString m_strScheduleDir;  // where File > Import Room Schedule opens

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    EMsgAnswer AskAboutRecovery(const CRecoveryCopy& copy);
    // Opens the copy as the work to go on with; false (said) when it does not load.
    bool RestoreCopy(const CRecoveryCopy& copy, bool bAsk);
    // The work was saved or given up: no copy of it stays.
    void DropRecoveryCopy();
    QAction* AddCommand(QMenu* menu, int id, const QString& text, void (CMainFrame::*handler)(),
                        const QKeySequence& shortcut = {});
    void BuildMenus();
    void BuildPanes();
    void UpdateTitle();
    void AddRecent(const QString& path);
    void RebuildRecentMenu();
    // The commands the toolbar may show and the shipped toolbar; 0 = separator.
    static std::vector<int> ToolbarCommands();
    static std::vector<int> DefaultToolbar();
    void ApplyToolbar(const std::vector<int>& commands);

    CVeliskDoc& m_doc;
    CEngineContext& m_context;
    CBitmapLibrary& m_bitmaps;
    const CUiTexts& m_texts;
    std::unique_ptr<class CSubsystemNameDlg> m_pNameDialog;
    std::unique_ptr<CDiagramPictureProvider> m_pPictures;
    std::map<int, QAction*> m_actions;
    CVeliskView* m_pView = nullptr;
    CProjectPane* m_pProjectPane = nullptr;
    CUnitPane* m_pUnitPane = nullptr;
    CViewInfoBar* m_pOverview = nullptr;
    class QComboBox* m_pZoomBox = nullptr;  // the zoom in the status bar: shown, typed or chosen
    class QLabel* m_pProblemsLabel = nullptr;  // "n problems" or ready for output
    QDockWidget* m_pProblemsDock = nullptr;
    CProblemsPane* m_pProblemsPane = nullptr;
    bool m_bProblemsShown = false;  // the pane opens by itself once, at the first finding
    std::vector<CFinding> m_findings;
    bool m_bFindingsKnown = false;  // m_findings holds the whole project's
    std::set<std::pair<std::string, int>> m_markedNodes;  // (subsystem, node id) of m_findings: painting asks per node
    std::unique_ptr<class CRecoverySession> m_pRecovery;
    class QTimer* m_pAutosaveTimer = nullptr;
    std::string m_strAutosaveError;  // set by the worker, read after it finished
    std::future<bool> m_autosaveWrite;  // after what it writes into: destroyed (and waited for) first
    bool m_bAutosaveFailed = false;
    std::string m_strRecoveryFolder;     // a copy could not be written: autosave is off, the last copy kept
    CFileStamp m_originalStamp;         // the open file as the work began from it
    std::optional<CRecoveryCopy> m_restoredFrom;  // the copy restored, until this session's own copy replaces it
    int m_nChangesSinceCopy = 0;
    QDockWidget* m_pOverviewDock = nullptr;
    QDockWidget* m_pShortcutsDock = nullptr;
    QToolBox* m_pShortcuts = nullptr;
    QMenu* m_pRecentMenu = nullptr;
    QToolBar* m_pToolBar = nullptr;
    std::vector<int> m_toolbar;  // what the toolbar shows
    std::string m_strPath;
    bool m_bModified = false;
};
