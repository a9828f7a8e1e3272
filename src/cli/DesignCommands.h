#pragma once
// Design descriptions on the command line: build a project from one, describe a project as one.
#include <CLI/CLI.hpp>

#include <string>

class CAppContext;

class CDesignCommands {
public:
    // Registers the subcommands; call before parsing.
    explicit CDesignCommands(CLI::App& app);
    // Runs the chosen command when it is one of these. False when another command was chosen.
    bool Run(CAppContext& context, int& nExitCode);

private:
    CLI::App* m_pBuild;
    CLI::App* m_pDescribe;
    std::string m_strIn;
    std::string m_strOut;
};
