/*
 * Prints the settings in effect for a run. Run fills one ordered JSON object from the app
 * settings, the locale's unit labels and two preferences-file values. It then prints that object
 * either as indented JSON or as key: value lines, so both forms show the same keys in the same
 * order.
 */
#include "SettingsCommand.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "app/AppContext.h"

CSettingsCommand::CSettingsCommand(CLI::App& app) {
    m_pCommand = app.add_subcommand("settings", "Show the settings in effect: settings files, language, units and labels");
    m_pCommand->add_flag("--json", m_bJson, "Machine-readable output");
}

bool CSettingsCommand::Run(CAppContext& context, int& nExitCode) {
    if (!m_pCommand->parsed()) return false;
    const CAppSettings& s = context.Settings();
    const CUnitLabels labels = context.Locale().GetUnitLabels();
    // ordered_json keeps insertion order, which the plain-text loop below follows.
    nlohmann::ordered_json out;
    out["settingsFile"] = s.GetSettingsPath();
    out["preferencesFile"] = s.GetProFilePath();
    out["language"] = s.GetLanguage();
    out["units"] = s.IsMetric() ? "metric" : "imperial";
    out["labels"] = {{"length", labels.m_strLength},
                     {"area", labels.m_strArea},
                     {"capacity", labels.m_strCapacity},
                     {"temperature", labels.m_strTemperature},
                     {"airflow", labels.m_strAirflow}};
    out["chooseCoolingIDU"] = s.IsChooseCoolingIDU();
    // The welcome values are stored as integers and shown as booleans, where any non-zero value is
    // true.
    out["welcomeHelpButton"] = s.m_nWelHelpBtn != 0;
    out["welcomeLanguageBox"] = s.m_nWelLanguageCbb != 0;
    out["welcomeUnitBox"] = s.m_nWelUnitCbb != 0;
    out["cadProgram"] = s.ReadProFileValue("Autocad", "Path", "");
    // Only the exact text "true" counts; a missing key reads as "" and gives false.
    out["tipsAtStartup"] = s.ReadProFileValue("Tips", "StartupAgain", "") == "true";
    if (m_bJson) {
        std::cout << out.dump(2) << "\n";
    } else {
        // Nested objects, which here are only the labels, print on one line as "labels: length=…
        // area=…". Strings print without quotes, and other values print through dump, so booleans
        // show as true or false.
        for (const auto& [key, value] : out.items()) {
            if (value.is_object()) {
                std::cout << key << ":";
                for (const auto& [name, label] : value.items()) std::cout << " " << name << "=" << label.get<std::string>();
                std::cout << "\n";
            } else {
                std::cout << key << ": " << (value.is_string() ? value.get<std::string>() : value.dump()) << "\n";
            }
        }
    }
    nExitCode = 0;
    return true;
}
