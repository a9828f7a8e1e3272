// velisk-cli: the headless front end. Every capability that needs no window is available here.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "app/AppContext.h"
#include "app/ProgramFolder.h"

int main(int argc, char** argv) {
    CLI::App app{"Velisk command line: inspect, check and export multi-split air-conditioning projects."};
    app.set_version_flag("--version", "velisk-cli 0.1.0");
    std::string programDir;
    app.add_option("--program-dir", programDir, "Program folder (config/, data/, res/ …); default: the executable's folder");
    std::string language;
    app.add_option("--language", language, "Language of texts for this run (e.g. English, Chinese); default: the settings file");
    bool bMetric = false;
    bool bImperial = false;
    auto* metric = app.add_flag("--metric", bMetric, "Show values in metric units for this run");
    app.add_flag("--imperial", bImperial, "Show values in imperial units for this run")->excludes(metric);
    app.require_subcommand(0, 1);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (app.get_subcommands().empty()) {
        std::cout << app.help();
        return 0;
    }
    CAppContext context(programDir.empty() ? DefaultProgramDir() : programDir);
    if (!language.empty()) context.Settings().OverrideLanguage(language);
    if (bMetric) context.Settings().SetUnitSystem(1);
    if (bImperial) context.Settings().SetUnitSystem(0);
    return 0;
}
