#pragma once
// `picture`: one subsystem's diagram as a PNG, SVG or PDF file, drawn as the program draws it.
#include <CLI/CLI.hpp>

#include <string>

class CAppContext;

class CPictureCommand {
public:
    explicit CPictureCommand(CLI::App& app);
    // Runs when the command was chosen; false otherwise. Exit code 0 written, 2 bad input or a
    // file that could not be read or written.
    bool Run(CAppContext& context, int& nExitCode);

private:
    CLI::App* m_pCommand;
    std::string m_strProject;
    std::string m_strSubsystem;
    std::string m_strFormat;
    std::string m_strOut;
};
