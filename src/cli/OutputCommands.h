#pragma once
// Output commands of velisk-cli: check (the project gates, or with --json every finding), report (temp.csv with the diagram
// pictures) and cad (the script, DXF drawings and their PDF/SVG previews). Nothing is opened or started.
#include <CLI/CLI.hpp>

#include <string>
#include <vector>

class CAppContext;
class CVeliskDoc;

class COutputCommands {
public:
    // Registers the subcommands; call before parsing.
    explicit COutputCommands(CLI::App& app);
    // Runs the chosen command when it is one of these. False when another command was chosen.
    bool Run(CAppContext& context, int& nExitCode);

private:
    int RunChosen(CAppContext& context);
    int RunCad(CAppContext& context, CVeliskDoc& doc, const std::string& strWork);
    int PrintFindings(CAppContext& context, CVeliskDoc& doc);

    CLI::App* m_pCheck;
    CLI::App* m_pReport;
    CLI::App* m_pCad;
    std::string m_strProject;
    std::string m_strWorkFolder;
    bool m_bJson = false;  // check: every finding as JSON instead of the first failing gate
    std::vector<std::string> m_reportFormats;
    std::vector<std::string> m_cadFormats;
};
