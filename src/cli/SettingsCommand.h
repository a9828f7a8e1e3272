#pragma once
// velisk-cli settings: shows the settings in effect (files, language, units and their labels).
#include <CLI/CLI.hpp>

class CAppContext;

class CSettingsCommand {
public:
    explicit CSettingsCommand(CLI::App& app);
    // Runs when the command was chosen; false otherwise.
    bool Run(CAppContext& context, int& nExitCode);

private:
    CLI::App* m_pCommand;
    bool m_bJson = false;
};
