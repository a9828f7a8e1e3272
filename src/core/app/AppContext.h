#pragma once
// Process-wide state of one run: the program folder, the message service and the singletons
// (settings, catalogue, language texts, selection engine, current subsystem and selected node).
// The GUI and the command line hold one; every test can make a fresh one, so nothing leaks between tests.
#include <memory>
#include <string>

#include "app/MessageService.h"
#include "catalogue/AllLanguage.h"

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

    // Language texts of the configured language (filled from the catalogue at start-up).
    CAllLanguage& Language() { return m_language; }
    const std::string& Text(int number) const { return m_language.GetText(number); }

    // A message box whose text and caption are language texts (caption 85 unless told otherwise).
    EMsgAnswer ShowText(int textId, EMsgIcon icon = EMsgIcon::Information,
                        EMsgButtons buttons = EMsgButtons::Ok, int captionId = 85);

private:
    std::string m_strProgramDir;
    CRecordingMessageService m_defaultMessages;
    CMessageService* m_pMessages = &m_defaultMessages;
    CAllLanguage m_language;
};
