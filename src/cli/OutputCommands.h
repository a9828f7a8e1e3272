#pragma once
// Output commands of velisk-cli: check (the project gates), report (temp.csv with the diagram
// pictures) and cad (temp.scr). Nothing is opened or started.
#include <CLI/CLI.hpp>

#include <string>
#include <vector>

class CAppContext;

class COutputCommands {
public:
    // Registers the subcommands; call before parsing.
    explicit COutputCommands(CLI::App& app);
    // Runs the chosen command when it is one of these. False when another command was chosen.
    bool Run(CAppContext& context, int& nExitCode);

private:
    int RunChosen(CAppContext& context);

    CLI::App* m_pCheck;
    CLI::App* m_pReport;
    CLI::App* m_pCad;
    std::string m_strProject;
    std::string m_strWorkFolder;
    std::vector<std::string> m_reportFormats;
};
