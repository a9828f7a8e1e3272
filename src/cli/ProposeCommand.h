#pragma once
// propose: a room schedule (CSV) becomes a project with proposed, sized and checked subsystems.
#include <CLI/CLI.hpp>

#include <string>

#include "design/SystemProposal.h"

class CAppContext;

class CProposeCommand {
public:
    // Registers the subcommand; call before parsing.
    explicit CProposeCommand(CLI::App& app);
    // Runs it when it was chosen. False when another command was chosen.
    bool Run(CAppContext& context, int& nExitCode);

private:
    CLI::App* m_pCommand;
    std::string m_strSchedule;
    std::string m_strOut;
    std::string m_strRange;
    std::string m_strProject;
    std::string m_strName;
    std::string m_strDate;
    std::string m_strDescription;
    std::vector<std::string> m_substitutes;  // FROM=TO
    std::string m_strEncoding;
    CProposalOptions m_options;
};
