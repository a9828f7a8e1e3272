#pragma once
// Starting outside programs: the spreadsheet templates with the desktop's default application and
// the CAD program with its script. Neither is waited for and no result is checked. The GUI
// implements this with Qt; the command line and the tests record instead of starting anything.
#include <string>
#include <vector>

class CShellService {
public:
    virtual ~CShellService() = default;
    virtual void OpenDocument(const std::string& path) = 0;
    virtual void StartDetached(const std::string& program, const std::vector<std::string>& arguments) = 0;
};

class CRecordingShellService : public CShellService {
public:
    struct CStart {
        std::string m_strProgram;
        std::vector<std::string> m_arguments;
    };
    void OpenDocument(const std::string& path) override { m_opened.push_back(path); }
    void StartDetached(const std::string& program, const std::vector<std::string>& arguments) override {
        m_started.push_back({program, arguments});
    }
    std::vector<std::string> m_opened;
    std::vector<CStart> m_started;
};
