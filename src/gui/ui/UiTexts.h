#pragma once
// Texts of the windows: a language text of the catalogue where one has the role, otherwise the
// window's own wording in the current language (English, or Chinese for "Chinese").
#include <QString>

#include <string>

class CAllLanguage;

enum class EUiText {
    MenuFile, FileNew, FileOpen, FileSave, FileSaveAs, FileRecent, FileExit, FileExportPicture, FilePrint, FilePrintPreview, PrintPage,
    FilePageSetup, PageSetupTitle, PrintFit, PrintAtScale, PrintScaleNote, PrintPaperGroup, PrintPaperSize, PrintOrientation,
    PrintPortrait, PrintLandscape, PrintMargins, PrintMarginLeft, PrintMarginTop, PrintMarginRight, PrintMarginBottom,
    PrintScaleGroup, PrintPagesWide, PrintFailed,
    MenuEdit, EditUndo, EditRedo, EditCut, EditCopy, EditPaste, EditDelete,
    MenuView, ViewToolbar, ViewStatusBar, ViewOverview, ViewShortcuts, ViewCustomize,
    ViewZoomIn, ViewZoomOut, ViewZoomActual, ViewZoomFit, ViewZoomSelection,
    UndoTip, RedoTip, StepAddJoint, StepAddUnit, StepInsert, StepReplace, StepDelete, StepCut, StepPaste, StepEdit, StepRename,
    StepPropose,
    ViewProblems, PaneProblems, ProblemsSubsystem, ProblemsNode, ProblemsText, ProblemsProject,
    StatusOneProblem, StatusProblems, StatusReadyForOutput,
    CustomizeTitle, CustomizeHint, CustomizeUp, CustomizeDown, CustomizeSeparator, CustomizeReset,
    MenuSystem, SysNew, SysModify, SysCopy, SysDelete, SysCheck, SysOutput, SysElectrical, SysRemote,
    SysBoards, SysReselect,
    MenuTools, ToolRoomTypes, ToolOptions, ToolImperial, ToolMetric,
    MenuHelp, HelpGuide, HelpAbout,
    PaneSubsystems, PanePalette, PaneOverview,
    WelLanguage, WelUnit, WelMetric, WelImperial,
    TipsTitle, TipsDontShow, TipsPrevious, TipsNext, TipsOk,
    OptTitle, OptCadPath, OptBrowse, OptCoolingIdu, OptRestartNote, OptRemote, OptAutosave, OptAutosaveOff, OptMinutes,
    AboutTitle, AboutText,
    RenameTitle, RenameLabel,
    OpenFilter, ReplaceFile, StatusReady, AutosaveOff, RecoveryQuestion, RecoveryUnsaved,
    RecoveryChanged, RecoveryDamaged, AutosaveFailed, PictureSuffix, ProblemsConfirmOutdoor,
    FileImportSchedule, ImportTitle, ImportFilter, ImportFile, ImportRatio, ImportDefaultLength, ImportMainLength,
    ImportJointLength, ImportIndoorType, ImportPropose, ImportSubsystem, ImportZone, ImportRooms, ImportUnits, ImportIndoor, ImportFinding,
    ImportOutdoor, ImportRatioColumn, ImportLongestRun, ImportAfterFirst, ImportTotals, ImportLeftOut, ImportNothing,
    ImportNotes, ImportSubstitute, ImportLeaveOut, ImportProgress,
};

class CUiTexts {
public:
    CUiTexts(const CAllLanguage& language, std::string strLanguageName)
        : m_language(language), m_strLanguageName(std::move(strLanguageName)) {}

    QString Text(EUiText id) const;
    // Language text by number as a QString ("" when the catalogue has none).
    QString LanguageText(int number) const;
    // A menu text as a list or a tip shows it: without its mnemonic ("&Save" → "Save", "另存为... (&A)"
    // → "另存为...") and without the shortcut after a tab; "&&" stays one "&".
    static QString Plain(const QString& menuText);
    // Palette label of an indoor type word or "Branch".
    QString TypeLabel(const std::string& strTypeWord) const;
    bool IsChinese() const { return m_strLanguageName == "Chinese"; }
    const std::string& LanguageName() const { return m_strLanguageName; }

private:
    const CAllLanguage& m_language;
    std::string m_strLanguageName;
};
