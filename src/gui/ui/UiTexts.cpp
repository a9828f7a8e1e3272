/*
 * Resolves window texts from one static table keyed by EUiText. Each row may name a catalogue text
 * number, and it carries an English and a Chinese wording plus a suffix. Text prefers the
 * catalogue text with the suffix appended and otherwise falls back to the row's wording for the
 * current language. TypeLabel does the same for indoor type words, using its own table. Plain
 * strips menu decoration so that menu texts can also be shown in lists and tips. The catalogue is
 * read only through LanguageText, by number.
 */
#include "ui/UiTexts.h"

#include <QRegularExpression>

#include <map>

#include "catalogue/AllLanguage.h"

namespace {

// One table row: which catalogue text to try first, and the wordings used when it is not numbered
// or comes back empty.
struct CUiTextRow {
    int m_nLanguageText;  // -1: no catalogue text has this role
    // Used whenever the language name is anything but exactly "Chinese", and only when no
    // catalogue text is used.
    const char* m_szEnglish;
    const char* m_szChinese;
    // The suffix is added only to a catalogue text and never to either fallback wording, so each
    // fallback must carry its own dots where it needs them.
    const char* m_szSuffix;  // appended to a catalogue text ("..." for commands that open a dialog)
};

// The map is built once, on the first call, as a function-local static, and every CUiTexts
// instance shares it. Rows whose wording contains %1, %2 and so on are templates: the markers stay
// in the returned text for the caller to fill. An id with no row here makes Text return an empty
// string.
const std::map<EUiText, CUiTextRow>& Rows() {
    static const std::map<EUiText, CUiTextRow> rows = {
        {EUiText::MenuFile, {1, "&File", "文件 (&F)", ""}},
        {EUiText::FileNew, {32, "&New", "新建 (&N)", ""}},
        {EUiText::FileOpen, {31, "&Open...", "打开... (&O)", "..."}},
        {EUiText::FileSave, {33, "&Save", "保存 (&S)", ""}},
        {EUiText::FileSaveAs, {-1, "Save &As...", "另存为... (&A)", ""}},
        {EUiText::FileExportPicture, {-1, "&Export Picture...", "导出图片... (&E)", ""}},
        {EUiText::FilePrint, {-1, "&Print...", "打印... (&P)", ""}},
        {EUiText::FilePrintPreview, {-1, "Print Pre&view...", "打印预览... (&V)", ""}},
        {EUiText::PrintPage, {-1, "Page %1 of %2", "第 %1 页，共 %2 页", ""}},
        {EUiText::FilePageSetup, {-1, "Page Set&up...", "页面设置... (&U)", ""}},
        {EUiText::PageSetupTitle, {-1, "Page Setup", "页面设置", ""}},
        {EUiText::PrintFit, {-1, "&Fit each diagram to one page", "每个系统图缩放到一页 (&F)", ""}},
        {EUiText::PrintAtScale, {-1, "Print at &scale:", "按比例打印 (&S)：", ""}},
        {EUiText::PrintPagesWide, {-1, "Fit to pages &wide:", "缩放到页宽 (&W)：", ""}},
        {EUiText::PrintPaperGroup, {-1, "Paper", "纸张", ""}},
        {EUiText::PrintPaperSize, {-1, "Si&ze:", "大小 (&Z)：", ""}},
        {EUiText::PrintOrientation, {-1, "Orientation:", "方向：", ""}},
        {EUiText::PrintPortrait, {-1, "&Portrait", "纵向 (&P)", ""}},
        {EUiText::PrintLandscape, {-1, "&Landscape", "横向 (&L)", ""}},
        {EUiText::PrintMargins, {-1, "Margins", "页边距", ""}},
        {EUiText::PrintMarginLeft, {-1, "L&eft:", "左 (&E)：", ""}},
        {EUiText::PrintMarginTop, {-1, "&Top:", "上 (&T)：", ""}},
        {EUiText::PrintMarginRight, {-1, "&Right:", "右 (&R)：", ""}},
        {EUiText::PrintMarginBottom, {-1, "&Bottom:", "下 (&B)：", ""}},
        {EUiText::PrintScaleGroup, {-1, "Scale", "比例", ""}},
        {EUiText::PrintFailed, {-1, "The print could not be made: %1", "无法打印：%1", ""}},
        {EUiText::PrintScaleNote,
         {-1, "At a scale, a diagram takes as many pages as it needs; adjoining\npages repeat a %1 strip whose edges are marked by dashed lines.",
          "按比例打印时，系统图需要几页就打印几页；相邻两页重叠\n%1，重叠部分的边缘以虚线标出。", ""}},
        {EUiText::FileRecent, {-1, "Recent &Files", "最近的文件", ""}},
        {EUiText::FileExit, {35, "E&xit", "退出 (&X)", ""}},
        {EUiText::MenuEdit, {2, "&Edit", "编辑 (&E)", ""}},
        {EUiText::EditUndo, {49, "&Undo", "撤消 (&U)", ""}},
        {EUiText::EditRedo, {50, "&Redo", "重做 (&R)", ""}},
        {EUiText::EditCut, {219, "Cu&t", "剪切 (&T)", ""}},
        {EUiText::EditCopy, {218, "&Copy", "复制 (&C)", ""}},
        {EUiText::EditPaste, {222, "&Paste", "粘贴 (&P)", ""}},
        {EUiText::EditDelete, {56, "&Delete", "删除 (&D)", "..."}},
        {EUiText::MenuView, {6, "&View", "视图 (&V)", ""}},
        {EUiText::ViewToolbar, {-1, "&Toolbar", "工具栏 (&T)", ""}},
        {EUiText::ViewStatusBar, {-1, "&Status Bar", "状态栏 (&S)", ""}},
        {EUiText::ViewOverview, {54, "&Overview", "鹰眼视图", ""}},
        {EUiText::ViewShortcuts, {-1, "S&hortcuts", "快捷面板", ""}},
        {EUiText::ViewCustomize, {-1, "&Customize Toolbar...", "自定义工具栏... (&C)", ""}},
        {EUiText::CustomizeTitle, {-1, "Customize Toolbar", "自定义工具栏", ""}},
        {EUiText::CustomizeHint, {-1, "Checked commands appear on the toolbar, in this order:",
                                  "勾选的命令按此顺序显示在工具栏上：", ""}},
        {EUiText::CustomizeUp, {-1, "Move &Up", "上移 (&U)", ""}},
        {EUiText::CustomizeDown, {-1, "Move &Down", "下移 (&D)", ""}},
        {EUiText::CustomizeSeparator, {-1, "Add &Separator", "添加分隔符 (&S)", ""}},
        {EUiText::CustomizeReset, {-1, "&Reset", "重置 (&R)", ""}},
        {EUiText::MenuSystem, {39, "&System", "系统", ""}},
        {EUiText::SysNew, {59, "&New Subsystem", "新建子系统", ""}},
        {EUiText::SysModify, {57, "&Modify Subsystem", "修改子系统", "..."}},
        {EUiText::SysCopy, {-1, "&Copy Subsystem", "复制子系统", ""}},
        {EUiText::SysDelete, {60, "&Delete Subsystem", "删除子系统", ""}},
        {EUiText::SysCheck, {64, "System C&heck", "系统检查", ""}},
        {EUiText::SysOutput, {61, "&Output...", "输出...", "..."}},
        {EUiText::SysElectrical, {63, "&Electrical...", "电气...", "..."}},
        {EUiText::SysRemote, {62, "&Remote Monitoring...", "远程监控...", "..."}},
        {EUiText::SysBoards, {100, "&Adapter Boards...", "转接板...", "..."}},
        {EUiText::SysReselect, {107, "Re-&select Models...", "重选机型...", "..."}},
        {EUiText::MenuTools, {40, "&Tools", "工具", ""}},
        {EUiText::ToolRoomTypes, {58, "&Room Types...", "房间类型...", "..."}},
        {EUiText::ToolOptions, {41, "&Options...", "选项...", "..."}},
        {EUiText::ToolImperial, {44, "&Imperial", "英制", ""}},
        {EUiText::ToolMetric, {43, "&Metric", "公制", ""}},
        {EUiText::MenuHelp, {37, "&Help", "帮助", ""}},
        {EUiText::HelpGuide, {288, "&User Guide", "使用指南", ""}},
        {EUiText::HelpAbout, {38, "&About Velisk...", "关于Quor多联选型软件... (A)", "..."}},
        {EUiText::PaneSubsystems, {39, "Subsystems", "子系统", ""}},
        {EUiText::PanePalette, {261, "Units", "设备", ""}},
        {EUiText::ViewProblems, {-1, "&Problems", "问题 (&P)", ""}},
        {EUiText::PaneProblems, {-1, "Problems", "问题", ""}},
        {EUiText::ProblemsSubsystem, {-1, "Subsystem", "子系统", ""}},
        {EUiText::ProblemsNode, {-1, "Node", "设备", ""}},
        {EUiText::ProblemsText, {-1, "Problem", "问题", ""}},
        {EUiText::ProblemsProject, {-1, "(project)", "（项目）", ""}},
        {EUiText::StatusOneProblem, {-1, "1 problem", "1 个问题", ""}},
        {EUiText::StatusProblems, {-1, "%1 problems", "%1 个问题", ""}},
        {EUiText::StatusReadyForOutput, {-1, "Ready for output", "可以输出", ""}},
        {EUiText::ViewZoomIn, {-1, "Zoom &In", "放大 (&I)", ""}},
        {EUiText::ViewZoomOut, {-1, "Zoom &Out", "缩小 (&O)", ""}},
        {EUiText::ViewZoomActual, {-1, "&Actual Size", "实际大小 (&A)", ""}},
        {EUiText::ViewZoomFit, {-1, "&Fit Subsystem", "适合子系统 (&F)", ""}},
        {EUiText::ViewZoomSelection, {-1, "Zoom to S&election", "缩放到所选 (&E)", ""}},
        {EUiText::UndoTip, {-1, "Undo: %1", "撤消：%1", ""}},
        {EUiText::RedoTip, {-1, "Redo: %1", "重做：%1", ""}},
        {EUiText::StepAddJoint, {-1, "add joint %1", "添加分歧管 %1", ""}},
        {EUiText::StepAddUnit, {-1, "add %1", "添加 %1", ""}},
        {EUiText::StepInsert, {-1, "insert joint %1", "插入分歧管 %1", ""}},
        {EUiText::StepReplace, {-1, "change the type of %1", "更改 %1 的类型", ""}},
        {EUiText::StepDelete, {-1, "delete %1", "删除 %1", ""}},
        {EUiText::StepCut, {-1, "cut %1", "剪切 %1", ""}},
        {EUiText::StepPaste, {-1, "paste %1", "粘贴 %1", ""}},
        {EUiText::StepEdit, {-1, "edit %1", "编辑 %1", ""}},
        {EUiText::StepRename, {-1, "rename %1 to %2", "将 %1 重命名为 %2", ""}},
        {EUiText::StepPropose, {-1, "proposed systems", "方案系统", ""}},
        {EUiText::PaneOverview, {65, "Overview", "鹰眼视图", ""}},
        {EUiText::WelLanguage, {45, "Language", "语言", ""}},
        {EUiText::WelUnit, {42, "Units", "单位制", ""}},
        {EUiText::WelMetric, {43, "Metric", "公制", ""}},
        {EUiText::WelImperial, {44, "Imperial", "英制", ""}},
        {EUiText::TipsTitle, {289, "Tip of the day", "每日提示", ""}},
        {EUiText::TipsDontShow, {-1, "Don't show at start-up", "下次不再启动", ""}},
        {EUiText::TipsPrevious, {-1, "Previous", "上一条", ""}},
        {EUiText::TipsNext, {291, "Next", "下一条", ""}},
        {EUiText::TipsOk, {74, "OK", "确定", ""}},
        {EUiText::OptTitle, {41, "Options", "选项", ""}},
        {EUiText::OptAutosave, {-1, "&Keep a recovery copy of unsaved work every", "未保存的工作每隔多久保留恢复副本(&K)：", ""}},
        {EUiText::OptAutosaveOff, {-1, "never", "从不", ""}},
        {EUiText::OptMinutes, {-1, " min", " 分钟", ""}},
        {EUiText::OptCadPath, {46, "CAD program:", "CAD 程序:", ""}},
        {EUiText::OptBrowse, {-1, "Browse...", "浏览...", ""}},
        {EUiText::OptCoolingIdu, {-1, "Heat-pump outdoor units may take cooling-only indoor units",
                                  "热泵室外机可选单冷室内机", ""}},
        {EUiText::OptRestartNote, {-1, "(takes effect after a restart)", "(重启软件后生效)", ""}},
        {EUiText::OptRemote, {-1, "Remote monitoring required", "需要远程监控", ""}},
        {EUiText::AboutTitle, {38, "About Velisk", "关于", ""}},
        {EUiText::AboutText, {-1, "Design tool for multi-split (VRF) air-conditioning systems.",
                              "多联机空调系统设计软件。", ""}},
        {EUiText::RenameTitle, {-1, "update subsystem", "update subsystem", ""}},
        {EUiText::RenameLabel, {-1, "subsystem name", "subsystem name", ""}},
        {EUiText::OpenFilter, {-1, "qvp Files (*.qvp)", "qvp Files (*.qvp)", ""}},
        {EUiText::ReplaceFile, {-1, "%1 already exists.\nDo you want to replace it?", "%1 已存在。\n要替换它吗？", ""}},
        {EUiText::AutosaveOff, {-1, "Autosave is off: %1 cannot be written", "自动保存已关闭：无法写入 %1", ""}},
        {EUiText::RecoveryQuestion, {-1, "Velisk did not end cleanly last time. This unsaved work was kept:\n"
                                         "Yes restores it, No discards it, Cancel keeps it for the next start.\n",
                                     "上次 Velisk 未正常退出，保留了这份未保存的工作：\n"
                                     "“是”恢复它，“否”丢弃它，“取消”留待下次启动。\n", ""}},
        {EUiText::RecoveryChanged, {-1, "The file has been saved again since this work began: restored, it opens as a new project, "
                                        "so that Save asks for a name and the newer file stays.",
                                    "此工作开始后该文件已被再次保存：恢复后将作为新项目打开，保存时会询问文件名，较新的文件得以保留。", ""}},
        {EUiText::RecoveryDamaged, {-1, "The recovery copy %1 cannot be opened; it is kept.", "无法打开恢复副本 %1，已保留该副本。", ""}},
        {EUiText::ProblemsConfirmOutdoor, {-1, "Confirm the outdoor unit (its dialog's OK chooses its model)",
                                           "请确认室外机（在其对话框中点击“确定”选定型号）", ""}},
        {EUiText::PictureSuffix, {-1, "%1: a picture is written as .png, .svg or .pdf; nothing was written.",
                                  "%1：图片只能保存为 .png、.svg 或 .pdf，未写入任何文件。", ""}},
        {EUiText::AutosaveFailed, {-1, "Autosave is off, the last copy kept: %1", "自动保存已关闭，保留上一份副本：%1", ""}},
        {EUiText::RecoveryUnsaved, {-1, "(never saved)", "（从未保存）", ""}},
        {EUiText::StatusReady, {-1, "Ready", "就绪", ""}},
        {EUiText::FileImportSchedule, {-1, "&Import Room Schedule...", "导入房间表... (&I)", ""}},
        {EUiText::ImportTitle, {-1, "Import Room Schedule", "导入房间表", ""}},
        {EUiText::ImportFilter, {-1, "Room schedules (*.csv)", "房间表 (*.csv)", ""}},
        {EUiText::ImportFile, {-1, "Schedule: %1", "房间表：%1", ""}},
        {EUiText::ImportRatio, {-1, "Capacity ratio (%):", "容量配比 (%)：", ""}},
        {EUiText::ImportDefaultLength, {-1, "Run from the first joint (%1):", "距第一分歧管的管长 (%1)：", ""}},
        {EUiText::ImportMainLength, {-1, "Main pipe before heights (%1):", "主管长度，不含高差 (%1)：", ""}},
        {EUiText::ImportJointLength, {-1, "Between joints (%1):", "分歧管间距 (%1)：", ""}},
        {EUiText::ImportIndoorType, {-1, "Indoor type:", "室内机类型：", ""}},
        {EUiText::ImportPropose, {-1, "&Propose Again", "重新生成方案 (&P)", ""}},
        {EUiText::ImportSubsystem, {-1, "Subsystem", "子系统", ""}},
        {EUiText::ImportZone, {-1, "Zone", "区域", ""}},
        {EUiText::ImportRooms, {-1, "Rooms", "房间数", ""}},
        {EUiText::ImportUnits, {-1, "Units", "台数", ""}},
        {EUiText::ImportIndoor, {-1, "Indoor units", "室内机", ""}},
        {EUiText::ImportFinding, {-1, "Finding", "问题", ""}},
        {EUiText::ImportOutdoor, {-1, "Outdoor unit", "室外机", ""}},
        {EUiText::ImportRatioColumn, {-1, "Ratio", "配比", ""}},
        {EUiText::ImportLongestRun, {-1, "Longest run (%1)", "最长配管 (%1)", ""}},
        {EUiText::ImportAfterFirst, {-1, "After 1st joint (%1)", "第一分歧后 (%1)", ""}},
        {EUiText::ImportTotals, {-1, "%1 subsystems carry %2 %3. At %4 % the largest outdoor unit (%5 %3) needs at least %6.",
                                 "%1 个子系统共 %2 %3。按 %4 % 配比，最大室外机 (%5 %3) 至少需要 %6 个。", ""}},
        {EUiText::ImportLeftOut, {-1, "Left out:", "未能配置：", ""}},
        {EUiText::ImportNothing, {-1, "No subsystem can be proposed for this schedule.", "此房间表无法生成任何子系统。", ""}},
        {EUiText::ImportNotes, {-1, "Left out or changed:", "未能配置或已调整：", ""}},
        {EUiText::ImportSubstitute, {-1, "Rows with %1 (not in this range):", "使用 %1 的房间（本系列无此类型）：", ""}},
        {EUiText::ImportLeaveOut, {-1, "Leave out", "不配置", ""}},
        {EUiText::ImportProgress, {-1, "Proposing subsystems…", "正在生成方案…", ""}},
    };
    // The same map object is returned on every call, so the reference stays valid for the life of
    // the program.
    return rows;
}

}  // namespace

// Converts the catalogue's std::string to a QString as UTF-8. An empty result is taken as "no
// catalogue text" by both Text and TypeLabel, which then fall back to built-in wording.
QString CUiTexts::LanguageText(int number) const {
    return QString::fromStdString(m_language.GetText(number));
}

QString CUiTexts::Plain(const QString& menuText) {
    // Only the part before the first tab is kept, so a shortcut written after a tab is dropped. A
    // text without a tab is kept whole.
    QString text = menuText.section(QLatin1Char('\t'), 0, 0);
    // A mnemonic in brackets after the text, as Chinese menus carry it: "(&A)" goes with the space before it.
    static const QRegularExpression bracketed(QStringLiteral("\\s*[(（]&[^&][)）]"));
    // This runs before the ampersand loop so that a bracketed mnemonic leaves no bare letter
    // behind. A bracketed "(&&)" does not match, so it is left to the loop.
    text.remove(bracketed);
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An "&" is skipped and the character after it is copied, whatever that character is; an
        // "&" at the very end is dropped. Traces: "E&xit" gives "Exit", "A&&B" gives "A&B", and
        // "Fit&" gives "Fit".
        if (text[i] == QLatin1Char('&') && ++i == text.size()) break;  // the letter after it, or a second "&"
        plain += text[i];
    }
    return plain;
}

QString CUiTexts::Text(EUiText id) const {
    // Looks the id up in the shared table; an id with no row returns an empty QString.
    auto it = Rows().find(id);
    if (it == Rows().end()) return {};
    const CUiTextRow& row = it->second;
    // A row numbered -1 never consults the catalogue. A numbered row whose catalogue text is empty
    // also falls through to the built-in wordings, so a gap in the catalogue never leaves a blank
    // text. Example: EditDelete tries catalogue text 56 and appends "..."; when 56 is empty, it
    // shows "&Delete" or its Chinese wording instead.
    if (row.m_nLanguageText >= 0) {
        QString text = LanguageText(row.m_nLanguageText);
        if (!text.isEmpty()) return text + QString::fromUtf8(row.m_szSuffix);
    }
    // The language choice rests only on the name given at construction being exactly "Chinese";
    // every other name gets the English wording.
    return QString::fromUtf8(IsChinese() ? row.m_szChinese : row.m_szEnglish);
}

// Maps a type word to a catalogue text number and an English fallback. Lookup is exact, including
// case and, for the heat-recovery cassette, the spaces and brackets in the word. "Branch" is the
// word UnitPane::Refresh passes for the joint tool.
QString CUiTexts::TypeLabel(const std::string& strTypeWord) const {
    static const std::map<std::string, std::pair<int, const char*>> numbers = {
        {"OneWayCassette", {156, "One-way cassette"}},
        {"FourWayCassette", {157, "Four-way cassette"}},
        {"Duct", {158, "Duct"}},
        {"LowPresDuct", {159, "Low static duct"}},
        {"WallMounted", {160, "Wall mounted"}},
        {"CeilingStanding", {161, "Ceiling & floor"}},
        {"FloorStand", {162, "Floor standing"}},
        {"NewWind", {163, "Fresh air"}},
        {"Console", {297, "Console"}},
        {"FloorStanding", {298, "Floor standing"}},
        {"Airhandle", {299, "Air handler"}},
        {"Compact cassette(Heat recovery series)", {320, "Compact cassette"}},
        {"Branch", {123, "Branch joint"}},
    };
    auto it = numbers.find(strTypeWord);
    // An unknown type word is shown unchanged, so a word missing from the table still gets a
    // visible label.
    if (it == numbers.end()) return QString::fromStdString(strTypeWord);
    QString text = LanguageText(it->second.first);
    // A known word whose catalogue text is empty shows the English fallback whatever the language,
    // because this table has no Chinese wording.
    return text.isEmpty() ? QString::fromUtf8(it->second.second) : text;
}
