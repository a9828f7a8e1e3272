/*
 * Command-line subcommands that apply an edit script to a saved project, or write a new empty
 * project on an outdoor range of the catalogue. Run installs a synthetic record loader for the
 * length of either command. RunEdit parses the whole script, loads the project, loads catalogue
 * texts and model lists when a catalogue file exists, runs the commands through a diagram editor
 * and saves only if every line succeeds. RunNew picks a range as the new-project wizard would,
 * finishes the wizard on it and adds one named subsystem. Each input or output failure is printed
 * to standard error and ends with exit code 2.
 */
#include "EditCommands.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <vector>

#include "app/AppContext.h"
#include "base/TextUtil.h"
#include "catalogue/DatabaseManager.h"
#include "catalogue/RoomTypes.h"
#include "dialogs/ProjWizardModel.h"
#include "document/ProjectFile.h"
#include "document/ProjectGenerator.h"
#include "document/VeliskDoc.h"
#include "editing/DiagramEditor.h"
#include "model/AirConditionSystem.h"
#include "model/ProjectSettings.h"
#include "script/EditScript.h"

namespace {

// Exit code for every failure of these commands: unreadable or faulty input, or an output that
// cannot be written.
constexpr int kExitInput = 2;

bool HasCatalogue(CAppContext& context) {
    // The error_code overload never throws, so a missing or unreadable catalogue path gives false.
    std::error_code ec;
    return std::filesystem::is_regular_file(context.CataloguePath(), ec);
}

}  // namespace

// strSeries and strRange must come in empty, because a non-empty strRange counts as a range
// already found. strOffered lists every range of every series, one per indented line, for the
// error message.
bool FindOutdoorRange(CAppContext& context, const std::string& strWanted, std::string& strSeries, std::string& strRange,
                      std::string& strOffered) {
    // The wizard's series page: ranges by series, the first one preselected.
    CDatabaseManager& db = context.Database();
    std::vector<std::string> series;
    db.GetSeriesNames(series);
    std::ostringstream offered;
    for (const std::string& name : series) {
        std::vector<std::string> ranges;
        db.GetOutdoorNames(name, ranges);
        for (const std::string& range : ranges) {
            offered << "\n  " << range;
            // With no wanted name, only the first range seen is taken; otherwise the first whose
            // name matches exactly.
            const bool bWanted = strWanted.empty() ? strRange.empty() : range == strWanted;
            if (bWanted && strRange.empty()) {
                strSeries = name;
                strRange = range;
            }
        }
    }
    strOffered = offered.str();
    return !strRange.empty();
}

void FinishWizardOnRange(CAppContext& context, CProjectSettings& settings, const std::string& strSeries, const std::string& strRange,
                         const std::string& strProjectName) {
    // The series must be selected before the range, since the ranges offered follow the series.
    CProjWizardModel wizard(context, settings);
    wizard.SelectSeries(strSeries);
    wizard.SelectRange(strRange);
    if (!strProjectName.empty()) wizard.SetInfoText(CProjWizardModel::ProjectName, strProjectName);
    wizard.OnFinish(settings);
    // This keeps only the subsystem that RunNew creates under its own name, in place of the
    // wizard's default first one.
    settings.m_strPendingFirst.clear();
}

CLI::Validator OneLineName() {
    return CLI::Validator(
        [](std::string& strName) {
            // A zero result means no control character, and the empty string returned then tells
            // CLI11 the value passed.
            const char32_t c = FirstControlCharacter(strName);
            return c ? "holds " + ControlCharacterName(c) + "; names are one line without control characters" : std::string();
        },
        "NAME");
}

CEditCommands::CEditCommands(CLI::App& app) {
    m_pEdit = app.add_subcommand("edit", "Apply an edit script (one editing command a line) to a project and save the result");
    m_pEdit->add_option("project", m_strProject, "Project file (*.qvp)")->required();
    // The edit and new subcommands share m_strOut, since only one of them runs.
    m_pEdit->add_option("out", m_strOut, "Output file; written only when every line succeeds")->required();
    m_pEdit->add_option("--script", m_strScript, "Edit script, or - for standard input")->required();
    m_pNew = app.add_subcommand("new", "Write an empty project with one subsystem on an outdoor range of the catalogue");
    m_pNew->add_option("out", m_strOut, "Output file")->required();
    m_pNew->add_option("--range", m_strRange, "Outdoor range as the new-project wizard lists it; default: the first one");
    // capture_default_str shows the member's initial value as the default in the help text.
    m_pNew->add_option("--subsystem", m_strSubsystem, "Name of the subsystem")->capture_default_str()->check(OneLineName());
    m_pNew->add_option("--name", m_strProjectName, "Project name")->check(OneLineName());
}

bool CEditCommands::Run(CAppContext& context, int& nExitCode) {
    if (!m_pEdit->parsed() && !m_pNew->parsed()) return false;
    // Generated projects use synthetic "GEN-" models; every other model goes to the catalogue.
    CRecordLoader* pPrevious = context.RecordLoader();
    // The synthetic loader wraps the previous one, so models outside the generated set still reach
    // the catalogue.
    CSyntheticRecordLoader loader(pPrevious);
    context.SetRecordLoader(&loader);
    nExitCode = m_pEdit->parsed() ? RunEdit(context) : RunNew(context);
    // This restores the caller's loader before the local one goes out of scope; leaving it
    // installed would point the context at a destroyed object.
    context.SetRecordLoader(pPrevious);
    return true;
}

int CEditCommands::RunEdit(CAppContext& context) {
    // A script named "-" is read from standard input, and its errors are reported as
    // "<stdin>:line: message".
    const bool bStdin = m_strScript == "-";
    const std::string strScriptName = bStdin ? "<stdin>" : m_strScript;
    std::string text;
    if (bStdin) {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream in(m_strScript, std::ios::binary);
        if (!in) {
            std::cerr << "velisk-cli: cannot read the script " << m_strScript << "\n";
            return kExitInput;
        }
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A faulty script is reported before the project is even read.
    const CParsedEditScript script = ParseEditScript(text);
    if (script.m_error) {
        std::cerr << strScriptName << ":" << script.m_error->m_nLine << ": " << script.m_error->m_strMessage << "\n";
        return kExitInput;
    }

    // The dialogs' messages are language texts; room types and model lists come from the catalogue.
    if (HasCatalogue(context)) {
        // Texts and room types are loaded only when still empty, so a context that already has
        // them is left unchanged.
        if (context.Language().Count() == 0) context.LoadCatalogueTexts();
        if (context.RoomTypes().Types().empty()) context.RoomTypes().Load(context.Database(), context.CatalogueLanguage());
    }
    CVeliskDoc doc(&context);
    std::string strError;
    if (!LoadProjectFile(doc, m_strProject, strError)) {
        std::cerr << "velisk-cli: cannot read " << m_strProject << ": " << strError << "\n";
        return kExitInput;
    }
    // The indoor types and models the add commands offer follow the project's range, as in the
    // desktop program after a project is opened.
    if (HasCatalogue(context)) context.ApplyModelLists(*doc.GetSettings());
    CDiagramEditor editor(context, doc);
    // As when the project is opened: the current subsystem's outdoor unit is selected.
    editor.InitialUpdate();
    CEditScriptError error;
    // On the first failing line nothing is saved, so the output file is written only for a fully
    // applied script.
    if (!RunEditScript(editor, script.m_commands, error)) {
        std::cerr << strScriptName << ":" << error.m_nLine << ": " << error.m_strMessage << "\n";
        return kExitInput;
    }
    if (!SaveProjectFile(doc, m_strOut, strError)) {
        std::cerr << "velisk-cli: " << strError << "\n";
        return kExitInput;
    }
    return 0;
}

int CEditCommands::RunNew(CAppContext& context) {
    if (!HasCatalogue(context)) {
        std::cerr << "velisk-cli: no catalogue file " << context.CataloguePath() << " to take the outdoor ranges from\n";
        return kExitInput;
    }
    std::string strSeries, strRange, strOffered;
    if (!FindOutdoorRange(context, m_strRange, strSeries, strRange, strOffered)) {
        std::cerr << "velisk-cli: the catalogue has no outdoor range \"" << m_strRange << "\"; it offers:" << strOffered << "\n";
        return kExitInput;
    }
    CVeliskDoc doc(&context);
    // The first subsystem gets the given name instead of the wizard's "System1".
    FinishWizardOnRange(context, *doc.GetSettings(), strSeries, strRange, m_strProjectName);
    // The empty name is refused only after the wizard has run, but still before anything is
    // written.
    if (m_strSubsystem.empty()) {
        std::cerr << "velisk-cli: the subsystem needs a name\n";
        return kExitInput;
    }
    doc.GetSystemList()->CreateSubsystem(m_strSubsystem);
    std::string strError;
    if (!SaveProjectFile(doc, m_strOut, strError)) {
        std::cerr << "velisk-cli: " << strError << "\n";
        return kExitInput;
    }
    return 0;
}
