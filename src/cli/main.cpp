// velisk-cli: the headless front end. Every capability that needs no window is available here.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <string>

#include "app/AppContext.h"
#include "base/ProgramFolder.h"
#include "catalogue/CatalogueCheck.h"
#include "catalogue/DatabaseManager.h"
#include "DesignCommands.h"
#include "EditCommands.h"
#include "OutputCommands.h"
#include "PictureCommand.h"
#include "ProjectCommands.h"
#include "ProposeCommand.h"
#include "ReportCommands.h"
#include "SettingsCommand.h"

int main(int argc, char** argv) {
    CLI::App app{"Velisk command line: inspect, check and export multi-split air-conditioning projects."};
    app.set_version_flag("--version", "velisk-cli " VELISK_VERSION);
    std::string programDir;
    app.add_option("--program-dir", programDir, "Program folder (config/, data/, res/ …); default: the executable's folder");
    std::string language;
    app.add_option("--language", language, "Language of texts for this run (e.g. English, Chinese); default: the settings file");
    bool bMetric = false;
    bool bImperial = false;
    auto* metric = app.add_flag("--metric", bMetric, "Show values in metric units for this run");
    // excludes makes giving both --metric and --imperial a parse error, which the catch below
    // turns into exit 2.
    app.add_flag("--imperial", bImperial, "Show values in imperial units for this run")->excludes(metric);
    std::string catalogueFile;
    app.add_option("--catalogue", catalogueFile, "Catalogue database; default: <program folder>/data/Data.db");
    // Zero or one subcommand is allowed; with none, the help is printed below.
    app.require_subcommand(0, 1);
    // Each command object registers its subcommand in its constructor and binds options to its own
    // members, so it must outlive the parse and its Run call below.
    CProjectCommands projectCommands(app);
    COutputCommands outputCommands(app);
    CSettingsCommand settingsCommand(app);
    CEditCommands editCommands(app);
    CDesignCommands designCommands(app);
    CParamsCommand paramsCommand(app);
    CPictureCommand pictureCommand(app);
    CProposeCommand proposeCommand(app);

    std::string checkFile;
    CLI::App* checkCatalogue = app.add_subcommand("check-catalogue", "Check a catalogue against everything the program reads; exit 0 when complete");
    checkCatalogue->add_option("FILE", checkFile, "Catalogue to check; default: the program's catalogue");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // app.exit prints the help, the version or the error and returns its code. --help and
        // --version give 0, and every other parse failure is folded into 2.
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (app.get_subcommands().empty()) {
        std::cout << app.help();
        return 0;
    }
    // Overrides are applied right after the context is built and before anything opens the
    // catalogue, because Database() is created with the path and language current at its first
    // call.
    CAppContext context(programDir.empty() ? DefaultProgramDir() : programDir);
    if (!language.empty()) context.Settings().OverrideLanguage(language);
    if (bMetric) context.Settings().SetUnitSystem(1);
    if (bImperial) context.Settings().SetUnitSystem(0);
    if (!catalogueFile.empty()) context.SetCataloguePath(catalogueFile);

    // check-catalogue is handled before the start-up check, so an incomplete catalogue is reported
    // problem by problem instead of being refused.
    if (checkCatalogue->parsed()) {
        if (!checkFile.empty()) context.SetCataloguePath(checkFile);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(context.CataloguePath(), ec)) {
            std::cerr << "velisk-cli: no catalogue file " << context.CataloguePath() << "\n";
            return 2;
        }
        // Pictures live in the program folder: checked for the program's own catalogue or an explicit program folder.
        std::string pictures = (checkFile.empty() && catalogueFile.empty()) || !programDir.empty() ? JoinPath(context.ProgramDir(), "Pictures") : "";
        std::vector<std::string> problems;
        CheckCatalogue(context.Database(), pictures, problems);
        // Exit 0 when no problem is found and 1 with problems; a missing file already gave 2.
        for (const std::string& problem : problems) std::cout << problem << "\n";
        if (problems.empty()) {
            std::cout << "Catalogue " << context.CataloguePath() << " is complete.\n";
            return 0;
        }
        std::cout << problems.size() << " problem(s) in catalogue " << context.CataloguePath() << "\n";
        return 1;
    }
    // Every other command but two reads the catalogue: one that cannot be used stops the run here
    // with its reason, not half-way with made-up limits. An unknown --language is a usage error.
    const std::string command = app.get_subcommands().front()->get_name();
    const bool bNeedsCatalogue = command != "generate" && command != "settings";
    // The catalogue is also opened for generate and settings when --language is given, only to
    // check the language against it. A failure to open it stops only the commands that need it.
    if (bNeedsCatalogue || !language.empty()) {
        const CCatalogueStartupCheck catalogue = CheckCatalogueAtStartup(context.CataloguePath(), context.CatalogueLanguage());
        if (catalogue.m_bUnknownLanguage && !language.empty()) {
            std::cerr << "velisk-cli: unknown language \"" << language << "\"; the catalogue has:";
            for (const std::string& known : catalogue.m_languages) std::cerr << " " << known;
            std::cerr << "\n";
            return 2;
        }
        if (!catalogue.m_bOk && bNeedsCatalogue) {
            std::cerr << "velisk-cli: " << CatalogueStartupMessage(context.CataloguePath(), catalogue.m_strReason) << "\n";
            return 2;
        }
    }
    // Records of catalogue models: loading a project needs them (a combination's module list is
    // stored only for combinations the catalogue knows), and so do the checks and the output.
    if (std::error_code ec; std::filesystem::is_regular_file(context.CataloguePath(), ec)) context.UseCatalogueRecords();
    // Each Run returns false unless its own subcommand was parsed, and at most one is parsed, so
    // exactly the chosen command runs. If none of these claims it, the result is 0.
    if (int rc = 0; projectCommands.Run(context, rc)) return rc;
    if (int rc = 0; settingsCommand.Run(context, rc)) return rc;
    if (int rc = 0; outputCommands.Run(context, rc)) return rc;
    if (int rc = 0; editCommands.Run(context, rc)) return rc;
    if (int rc = 0; designCommands.Run(context, rc)) return rc;
    if (int rc = 0; paramsCommand.Run(context, rc)) return rc;
    if (int rc = 0; pictureCommand.Run(context, rc)) return rc;
    if (int rc = 0; proposeCommand.Run(context, rc)) return rc;
    return 0;
}
