/*
 * Converts start-up setting values and welcome-screen combo positions to and from the forms the
 * settings store, and builds the user-guide path.
 */
#include "ui/StartupRules.h"

#include "base/ProgramFolder.h"

bool ShowsTipsAtStartup(const std::string& strStartupAgain) { return strStartupAgain == "true"; }

std::string TipsStartupValue(bool bDontShowAgain) { return bDontShowAgain ? "false" : "true"; }

bool NeedsOptionsAtStartup(const std::string& strCadPath) { return strCadPath.empty(); }

CWelcomeChoice WelcomeChoiceFrom(const std::string& strShownLanguage, int nUnitIndex) {
    CWelcomeChoice choice;
    // Only this one display name is translated; any other language name passes through unchanged.
    choice.m_strLanguage = strShownLanguage == "简体中文" ? "Chinese" : strShownLanguage;
    // Combo index and stored flag run in opposite directions: index 0 stores 1, every other index
    // stores 0. UnitIndexFor reverses the mapping.
    choice.m_nUnitSystem = nUnitIndex == 0 ? 1 : 0;
    return choice;
}

int UnitIndexFor(int nUnitSystem) { return nUnitSystem == 1 ? 0 : 1; }

std::string UserGuidePath(const std::string& strProgramDir, const std::string& strLanguage) {
    return JoinPath(strProgramDir, "doc/help_" + strLanguage + ".pdf");
}
