#pragma once
// Editing commands of velisk-cli: edit (a project changed by an edit script) and new (an empty
// project on an outdoor range of the catalogue, to start a script from).
#include <CLI/CLI.hpp>

#include <string>

class CAppContext;
class CProjectSettings;

// The new-project wizard's outdoor range of that name ("" for the first one) and its series. False
// when the catalogue has none of that name; strOffered then lists the ranges it has, a line each.
bool FindOutdoorRange(CAppContext& context, const std::string& strWanted, std::string& strSeries, std::string& strRange,
                      std::string& strOffered);
// The new-project wizard finished on that range with its defaults, as File > New would leave a
// project, the project name given unless it is empty; no subsystem is pending.
void FinishWizardOnRange(CAppContext& context, CProjectSettings& settings, const std::string& strSeries, const std::string& strRange,
                         const std::string& strProjectName);

// Refuses a name given on the command line that holds a line break or another control character,
// as every other way into a project does.
CLI::Validator OneLineName();

class CEditCommands {
public:
    // Registers the subcommands; call before parsing.
    explicit CEditCommands(CLI::App& app);
    // Runs the chosen command when it is one of these. False when another command was chosen.
    bool Run(CAppContext& context, int& nExitCode);

private:
    int RunEdit(CAppContext& context);
    int RunNew(CAppContext& context);

    CLI::App* m_pEdit;
    CLI::App* m_pNew;
    std::string m_strProject;
    std::string m_strOut;
    std::string m_strScript;
    std::string m_strRange;
    std::string m_strSubsystem = "System1";
    std::string m_strProjectName;
};
