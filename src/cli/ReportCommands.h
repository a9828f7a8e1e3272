#pragma once
// The report's files from the command line: `report --format` (run by the output commands) and
// `params` (parameter sheets of catalogue models).
#include <CLI/CLI.hpp>

#include <string>
#include <vector>

class CAppContext;
class CVeliskDoc;

// Adds the repeatable --format csv|xlsx|pdf option to a command.
void AddReportFormatOption(CLI::App& command, std::vector<std::string>& formats);

// Writes the report in the formats named (all three when none) and prints the files written.
// 0 written, 1 the report gate refused the project, 2 a file could not be written (named on standard error).
int RunReportCommand(CAppContext& context, CVeliskDoc& document, const std::string& strWork,
                     const std::vector<std::string>& formats);

class CParamsCommand {
public:
    explicit CParamsCommand(CLI::App& app);
    // Runs when the command was chosen; false otherwise.
    bool Run(CAppContext& context, int& nExitCode);

private:
    CLI::App* m_pCommand;
    std::vector<std::string> m_models;
    std::vector<std::string> m_formats;
    std::string m_strWorkFolder;
    std::string m_strProject;
};
