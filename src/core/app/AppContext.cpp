#include "app/AppContext.h"

#include <utility>

CAppContext::CAppContext(std::string programDir) : m_strProgramDir(std::move(programDir)) {
    if (!m_strProgramDir.empty() && m_strProgramDir.back() != '/') m_strProgramDir += '/';
    m_pSettings = std::make_unique<CAppSettings>(*this, m_strProgramDir);
    m_pLocale = std::make_unique<CLocaleInfo>(*m_pSettings);
}

CAppContext::~CAppContext() = default;

EMsgAnswer CAppContext::ShowText(int textId, EMsgIcon icon, EMsgButtons buttons, int captionId) {
    CMessage message;
    message.m_nTextId = textId;
    message.m_nCaptionId = captionId;
    message.m_strText = Text(textId);
    message.m_strCaption = Text(captionId);
    message.m_icon = icon;
    message.m_buttons = buttons;
    return Messages().Show(message);
}
