#pragma once
// Project-file commands of velisk-cli: info, dump, resave and the test-support generator.
#include <CLI/CLI.hpp>

#include <string>

class CAppContext;

class CProjectCommands {
public:
    // Registers the subcommands; call before parsing.
    explicit CProjectCommands(CLI::App& app);
    // Runs the chosen command when it is one of these. False when another command was chosen.
    bool Run(CAppContext& context, int& nExitCode);

private:
    CLI::App* m_pInfo;
    CLI::App* m_pDump;
    CLI::App* m_pResave;
    CLI::App* m_pGenerate;
    std::string m_strPath;
    std::string m_strOut;
    bool m_bJson = false;
    int m_nSubsystems = 64;
    int m_nUnits = 64;
    bool m_bNoHeatRecovery = false;
};
