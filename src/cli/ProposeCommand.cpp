/*
 * Turns a room schedule into a saved project. Run reads and checks the CSV, finds the outdoor
 * range and design date, and fills a fresh document with the wizard settings and an optional
 * project line. It then asks ProposeSystems for subsystems. The proposal's description is built
 * into a second document, packed into a compound file and written through one ReplaceFilesTogether
 * call, optionally together with the description JSON. The constructor must register its options
 * before the app parses, because Run only reads the members those options fill.
 */
#include "ProposeCommand.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
#include <iterator>

#include "EditCommands.h"
#include "app/AppContext.h"
#include "base/CompoundFile.h"
#include "base/ReplaceFile.h"
#include "design/DesignBuilder.h"
#include "design/DesignWriter.h"
#include "design/RoomSchedule.h"
#include "document/ProjectFile.h"
#include "document/VeliskDoc.h"
#include "editing/DiagramEditor.h"
#include "model/ProjectSettings.h"
#include "script/EditScript.h"

namespace {

// Exit code when the project was written but the proposal has findings (rooms left out).
// kExitInput covers every refusal, from schedule errors to a failed write.
constexpr int kExitLeftOut = 1;
constexpr int kExitInput = 2;

// Prints the message with the program prefix on standard error and returns kExitInput. Run ignores
// that return value and relies on nExitCode already holding kExitInput.
int InputError(const std::string& strMessage) {
    std::cerr << "velisk-cli: " << strMessage << "\n";
    return kExitInput;
}

}  // namespace

// Every option binds directly to a member or to m_options, so these hold values only after the app
// has parsed. capture_default_str shows the initial values of m_options in the help.
CProposeCommand::CProposeCommand(CLI::App& app) {
    m_pCommand = app.add_subcommand("propose", "Propose sized and checked subsystems for a room schedule (CSV, see doc/room-schedules.md) "
                                               "and write them as a project; exit 1 when rooms were left out");
    m_pCommand->add_option("schedule", m_strSchedule, "Room schedule (*.csv)")->required();
    m_pCommand->add_option("out", m_strOut, "Project file to write (*.qvp)")->required();
    m_pCommand->add_option("--range", m_strRange, "Outdoor range as the new-project wizard lists it; default: the first one");
    m_pCommand->add_option("--project", m_strProject,
                           "The words of an edit-script project line for the design conditions, e.g. 'load heating out-heat-dry -5'");
    m_pCommand->add_option("--name", m_strName, "Project name")->check(OneLineName());
    m_pCommand->add_option("--date", m_strDate, "Design date YYYY-MM-DD; default: today");
    m_pCommand->add_option("--ratio", m_options.m_nRatioPercent, "Capacity ratio the outdoor units are chosen for, in %")
        ->capture_default_str();
    m_pCommand->add_option("--default-length", m_options.m_dDefaultLength, "Pipe run in m from the zone's first joint for rooms without a length")
        ->capture_default_str();
    m_pCommand->add_option("--main-length", m_options.m_dMainLength, "Main pipe in m before the largest height difference")
        ->capture_default_str();
    m_pCommand->add_option("--joint-length", m_options.m_dJointLength, "Pipe in m between branch joints")->capture_default_str();
    m_pCommand->add_option("--indoor-type", m_options.m_strIndoorType, "Indoor type word for rooms without one; default: Duct");
    m_pCommand->add_option("--substitute-type", m_substitutes,
                           "FROM=TO: rows naming the indoor type FROM, which the range does not offer, take TO instead ('*=TO': any such type)")
        ->type_name("FROM=TO");
    m_pCommand->add_option("--description", m_strDescription, "Also write the proposal as a design description (JSON)");
    m_pCommand->add_option("--encoding", m_strEncoding,
                           "The schedule's encoding (GB18030, WINDOWS-1252, UTF-16LE …); default: UTF-8 or UTF-16 by its byte-order "
                           "mark, else GB18030 with a Chinese catalogue and WINDOWS-1252 with others");
}

// Returns false unless this subcommand was parsed. nExitCode is set to kExitInput first, so every
// early return below reports an input failure; only a completed write sets 0 or kExitLeftOut.
bool CProposeCommand::Run(CAppContext& context, int& nExitCode) {
    if (!m_pCommand->parsed()) return false;
    nExitCode = kExitInput;
    // A faulty schedule is refused before anything is set up.
    CRoomSchedule schedule;
    CScheduleError error;
    // The language-based read options come first, and --encoding is then assigned over them even
    // when empty; the help text describes the empty case as detection by byte-order mark and
    // catalogue language.
    CScheduleReadOptions readOptions = ScheduleReadOptionsFor(context.CatalogueLanguage());
    readOptions.m_strEncoding = m_strEncoding;
    if (!ReadRoomScheduleFile(m_strSchedule, schedule, error, readOptions)) {
        if (error.m_nLine > 0)
            std::cerr << m_strSchedule << ":" << error.m_nLine << (error.m_nColumn > 0 ? ":" + std::to_string(error.m_nColumn) : std::string())
                      << ": " << error.m_strMessage << "\n";
        else
            InputError(m_strSchedule + ": " + error.m_strMessage);
        return true;
    }
    std::string strSeries, strRange, strOffered;
    // On failure strOffered holds the list of ranges, which is appended directly after "it
    // offers:" in the message.
    if (!FindOutdoorRange(context, m_strRange, strSeries, strRange, strOffered)) {
        InputError("the catalogue has no outdoor range \"" + m_strRange + "\"; it offers:" + strOffered);
        return true;
    }
    COleDate date = COleDate::Now();
    // date starts as now; a given --date replaces it only when it parses, otherwise the run stops.
    if (!m_strDate.empty() && !ParseDesignDate(m_strDate, date)) {
        InputError("--date must read YYYY-MM-DD");
        return true;
    }
    // Without --date the day is today but the time is fixed at 09:00:00, so the stored design date
    // does not carry the moment of the run.
    if (m_strDate.empty()) {
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        date.GetParts(y, mo, d, h, mi, s);
        date = COleDate::FromParts(y, mo, d, 9, 0, 0);
    }
    // Room types and texts of the run's language; the design is worked out in metric units.
    PrepareDesignContext(context, context.CatalogueLanguage());

    CVeliskDoc doc(&context);
    CProjectSettings& settings = *doc.GetSettings();
    // The wizard settings are applied before the --project line runs, so that line edits settings
    // the wizard has already filled.
    FinishWizardOnRange(context, settings, strSeries, strRange, m_strName);
    if (!m_strProject.empty()) {
        // The words are prefixed with "project" and parsed as a one-line edit script. Anything but
        // exactly one Project command is refused; for example, "load heating out-heat-dry -5"
        // parses as "project load heating out-heat-dry -5".
        const CParsedEditScript line = ParseEditScript("project " + m_strProject);
        if (line.m_error || line.m_commands.size() != 1 || line.m_commands.front().m_op != EEditScriptOp::Project) {
            InputError("--project: " + (line.m_error ? line.m_error->m_strMessage : std::string("must be the words of one project line")));
            return true;
        }
        // The line is applied to doc through a diagram editor, the same way an edit script's
        // commands are run.
        CDiagramEditor editor(context, doc);
        CEditScriptError lineError;
        if (!RunEditScript(editor, line.m_commands, lineError)) {
            InputError("--project: " + lineError.m_strMessage);
            return true;
        }
    }
    // The design date is set last, after the wizard and the project line have run.
    settings.m_dtDesign = date;

    // Each pair needs a non-empty FROM and TO: "=Split", "Duct=" and "Duct" are refused, while
    // "Duct=Cassette" maps Duct to Cassette. A repeated FROM keeps the last TO, because the map
    // entry is overwritten.
    for (const std::string& pair : m_substitutes) {
        const size_t eq = pair.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == pair.size()) {
            InputError("--substitute-type must read FROM=TO, not \"" + pair + "\"");
            return true;
        }
        m_options.m_typeSubstitutes[pair.substr(0, eq)] = pair.substr(eq + 1);
    }
    CProposal proposal;
    // error is reused from the schedule read. Proposal errors that carry a line are printed as
    // file:line: message, without a column.
    if (!ProposeSystems(doc, schedule, m_options, proposal, error)) {
        if (error.m_nLine > 0)
            std::cerr << m_strSchedule << ":" << error.m_nLine << ": " << error.m_strMessage << "\n";
        else
            InputError(error.m_strMessage);
        return true;
    }
    // The summary is printed before the empty check, so it is shown even when nothing will be
    // written.
    std::cout << ProposalSummary(proposal);
    if (proposal.m_subsystems.empty()) {
        InputError("no subsystem could be proposed; nothing written");
        return true;
    }
    // The proposal is built as a description would be, so the file holds what `build` would make of it.
    CVeliskDoc out(&context);
    std::string strError;
    if (!BuildDesign(out, proposal.m_description, strError)) {
        InputError("the proposal does not build: " + strError);
        return true;
    }
    // The project and its description are written together or not at all.
    std::vector<uint8_t> file;
    // The whole project is packed in memory first, so a packing failure leaves the disk untouched.
    if (!BuildCompoundFile(SaveProjectContents(out), file, strError)) {
        InputError(strError);
        return true;
    }
    // The description text is produced only when --description names a file.
    const std::string description = m_strDescription.empty() ? std::string() : DesignText(proposal.m_description);
    // The string_views point into file and description, which stay alive as locals until
    // ReplaceFilesTogether returns.
    std::vector<std::pair<std::string, std::string_view>> files{
        {m_strOut, std::string_view(reinterpret_cast<const char*>(file.data()), file.size())}};
    if (!m_strDescription.empty()) files.emplace_back(m_strDescription, description);
    if (!ReplaceFilesTogether(files, strError)) {
        InputError(strError + "; nothing written");
        return true;
    }
    // A written project still exits 1 when the proposal reports findings.
    nExitCode = proposal.m_findings.empty() ? 0 : kExitLeftOut;
    return true;
}
