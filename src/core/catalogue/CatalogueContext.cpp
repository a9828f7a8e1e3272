/*
 * Implements the context's non-virtual helpers. Message boxes are built as a CMessage from
 * language texts and passed to the installed message service, dialog names are checked, and the
 * language and branch-type texts are loaded from the catalogue.
 */
#include "catalogue/CatalogueContext.h"

#include "base/TextUtil.h"
#include "catalogue/DatabaseManager.h"

EMsgAnswer CCatalogueContext::ShowText(int textId, EMsgIcon icon, EMsgButtons buttons, int captionId) {
    return ShowMessage(Text(textId), icon, buttons, captionId, textId);
}

bool CCatalogueContext::CheckNameText(const std::string& strName, EMsgIcon icon) {
    if (!FirstControlCharacter(strName)) return true;
    ShowText(328, icon);
    return false;
}

// A negative captionId leaves the caption unset. textId is only recorded with the message, while
// the caption is looked up here.
EMsgAnswer CCatalogueContext::ShowMessage(std::string strText, EMsgIcon icon, EMsgButtons buttons, int captionId, int textId) {
    CMessage message;
    message.m_nTextId = textId;
    message.m_nCaptionId = captionId;
    message.m_strText = std::move(strText);
    if (captionId >= 0) message.m_strCaption = Text(captionId);
    message.m_icon = icon;
    message.m_buttons = buttons;
    return Messages().Show(message);
}

// Both loads read the catalogue language setting at call time, so calling this after
// SetCatalogueLanguage reloads both tables in the new language.
void CCatalogueContext::LoadCatalogueTexts() {
    Database().LoadLanguageTexts(Language(), CatalogueLanguage());
    Database().LoadBranchTypeTexts(BranchTypes(), CatalogueLanguage());
}
