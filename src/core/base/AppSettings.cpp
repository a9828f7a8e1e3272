/*
 * Holds the app's General settings and gives access to a preferences file. The constructor reads
 * each General value once from App.dll in the settings folder, using a default for every missing
 * key. Each setter updates its member and writes the same key back through WriteGeneral, which
 * reports a failed write through the callback. Preferences values are read from and written to
 * their file on each call and are not cached.
 */
#include "base/AppSettings.h"

#include "base/Format.h"
#include "base/IniFile.h"
#include "base/MessageService.h"
#include "base/ProgramFolder.h"

namespace {
const char kGeneral[] = "General";
}

CAppSettings::CAppSettings(std::function<void(const CMessage&)> report, const std::string& strSettingsDir)
    : m_report(std::move(report)),
      m_strSettingsPath(JoinPath(strSettingsDir, "App.dll")),
      m_strProFilePath(JoinPath(strSettingsDir, "pro.dll")) {
    const std::string& path = m_strSettingsPath;
    // Missing keys default to 1 for bSI and the welcome values, and to English for the language.
    m_bSI = ReadProfileInt(path, kGeneral, "bSI", 1);
    m_strLanguage = ReadProfileString(path, kGeneral, "language", "English", kAppValueChars);
    m_strAutoCAD = ReadProfileString(path, kGeneral, "autocad", "", kAppValueChars);
    m_strIDUSelectorBy = ReadProfileString(path, kGeneral, "IDUSelectorBy", "", kAppValueChars);
    m_strIsChooseCoolingIDU = ReadProfileString(path, kGeneral, "isChooseCoolingIDU", "", kAppValueChars);
    m_nWelHelpBtn = ReadProfileInt(path, kGeneral, "welHelpBtn", 1);
    m_nWelLanguageCbb = ReadProfileInt(path, kGeneral, "welLanguageCbb", 1);
    m_nWelUnitCbb = ReadProfileInt(path, kGeneral, "welUnitCbb", 1);
}

void CAppSettings::WriteGeneral(const char* pszKey, const std::string& strValue, const char* pszFailure) {
    // A successful write returns silently. On failure an Ok-only message is sent, but only if a
    // callback was given; the member was already changed, so the value in memory differs from the
    // file.
    if (WriteProfileString(m_strSettingsPath, kGeneral, pszKey, strValue)) return;
    CMessage message;
    message.m_strText = pszFailure;
    message.m_strCaption = "Err Report";
    message.m_icon = EMsgIcon::None;
    message.m_buttons = EMsgButtons::Ok;
    if (m_report) m_report(message);
}

void CAppSettings::SetLanguage(const std::string& strLanguage) {
    m_strLanguage = strLanguage;
    WriteGeneral("language", strLanguage, "App.ini write failed:SetLanguage");
}

void CAppSettings::SetAutoCADPath(const std::string& strPath) {
    m_strAutoCAD = strPath;
    WriteGeneral("autocad", strPath, "App.ini write failed:SetAutoCADPath");
}

void CAppSettings::SetIDUSelectorBy(const std::string& strText) {
    m_strIDUSelectorBy = strText;
    WriteGeneral("IDUSelectorBy", strText, "App.ini write failed:SetIDUSelectorBy");
}

void CAppSettings::SetIsChooseCoolingIDU(bool bChoose) {
    // The choice is stored as the text "1" or "0".
    m_strIsChooseCoolingIDU = bChoose ? "1" : "0";
    WriteGeneral("isChooseCoolingIDU", m_strIsChooseCoolingIDU, "App.ini write failed:SetIsChooseCoolingIDU");
}

void CAppSettings::SaveUnitSystem() {
    // Writes the current m_bSI as a decimal integer; until this is called, the unit system is kept
    // in memory only.
    WriteGeneral("bSI", StrFormat("%d", m_bSI), "App.ini write failed");
}

std::string CAppSettings::ReadProFileValue(const std::string& strSection, const std::string& strKey,
                                           const std::string& strDefault) const {
    return ReadProfileString(m_strProFilePath, strSection, strKey, strDefault, kProValueChars);
}

// Returns the write result to the caller and, unlike WriteGeneral, sends no message on failure.
bool CAppSettings::WriteProFileValue(const std::string& strSection, const std::string& strKey,
                                     const std::string& strValue) {
    return WriteProfileString(m_strProFilePath, strSection, strKey, strValue);
}
