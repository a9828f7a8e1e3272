#pragma once
// Decisions of the start-up and the start screens, kept apart from the windows so they can be
// tested without a display.
#include <string>

// The tips window opens at start-up only for the exact text "true" ("True" does not count).
bool ShowsTipsAtStartup(const std::string& strStartupAgain);

// What the tips window's "don't show again" box writes back.
std::string TipsStartupValue(bool bDontShowAgain);

// The options dialog opens once the main window is visible when no CAD program is configured.
bool NeedsOptionsAtStartup(const std::string& strCadPath);

// The welcome screen's choices as the settings store them.
struct CWelcomeChoice {
    std::string m_strLanguage;  // catalogue language name
    int m_nUnitSystem = 1;      // 1 metric, 0 imperial
};

// Language combo text (the display name "简体中文" stands for "Chinese") and unit combo index
// (0 metric, anything else imperial).
CWelcomeChoice WelcomeChoiceFrom(const std::string& strShownLanguage, int nUnitIndex);

// Unit combo index for a unit-system flag.
int UnitIndexFor(int nUnitSystem);

// The user guide: program folder + "doc/help_" + language + ".pdf".
std::string UserGuidePath(const std::string& strProgramDir, const std::string& strLanguage);
