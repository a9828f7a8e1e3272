#pragma once
// Process-wide state of one run: the program folder, the message service and the singletons
// (settings, catalogue, language texts, selection engine, current subsystem and selected node).
// The GUI and the command line hold one; every test can make a fresh one, so nothing leaks between tests.
#include <memory>
#include <string>

#include "app/MessageService.h"

class CAppContext {
public:
    explicit CAppContext(std::string programDir);
    ~CAppContext();
    CAppContext(const CAppContext&) = delete;
    CAppContext& operator=(const CAppContext&) = delete;

    const std::string& ProgramDir() const { return m_strProgramDir; }

    // Never null: records messages when nobody installed a window-backed service.
    CMessageService& Messages() { return *m_pMessages; }
    void SetMessageService(CMessageService* service) { m_pMessages = service ? service : &m_defaultMessages; }

private:
    std::string m_strProgramDir;
    CRecordingMessageService m_defaultMessages;
    CMessageService* m_pMessages = &m_defaultMessages;
};
