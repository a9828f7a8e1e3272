#include "catalogue/CatalogueContext.h"

#include "catalogue/DatabaseManager.h"

EMsgAnswer CCatalogueContext::ShowText(int textId, EMsgIcon icon, EMsgButtons buttons, int captionId) {
    CMessage message;
    message.m_nTextId = textId;
    message.m_nCaptionId = captionId;
    message.m_strText = Text(textId);
    message.m_strCaption = Text(captionId);
    message.m_icon = icon;
    message.m_buttons = buttons;
    return Messages().Show(message);
}

void CCatalogueContext::LoadCatalogueTexts() {
    Database().LoadLanguageTexts(Language(), CatalogueLanguage());
    Database().LoadBranchTypeTexts(BranchTypes(), CatalogueLanguage());
}
