#pragma once
// The application's two settings files: config/App.dll (section "General": unit system, language,
// welcome-screen switches …) and config/pro.dll (per-user preferences). Both are INI files.
// The "General" values are read once when the object is made and kept for the whole run.
#include <functional>
#include <string>

struct CMessage;

class CAppSettings {
public:
    // Reads the "General" values from App.dll in the settings folder (<program folder>/config/ or the
    // user's own, see CFileLocations); a failed write is told through report.
    CAppSettings(std::function<void(const CMessage&)> report, const std::string& strSettingsDir);

    static constexpr size_t kAppValueChars = 259;   // string values of App.dll
    static constexpr size_t kProValueChars = 1023;  // string values of pro.dll

    // Held values ("General" keys). Setters below write the file and update them.
    int m_bSI = 1;                        // "bSI": 1 metric, 0 imperial
    std::string m_strLanguage = "English";
    std::string m_strAutoCAD;             // "autocad": carried by the welcome screen
    std::string m_strIDUSelectorBy;       // last selection mode of the indoor-unit dialog, as text
    std::string m_strIsChooseCoolingIDU;  // "0" forbids cooling-only indoor units on heat-pump systems
    int m_nWelHelpBtn = 1;                // 0 hides the welcome screen's help button and the user-guide item
    int m_nWelLanguageCbb = 1;            // 0 hides the welcome screen's language box
    int m_nWelUnitCbb = 1;                // 0 hides the welcome screen's unit box and the Imperial/Metric items

    const std::string& GetSettingsPath() const { return m_strSettingsPath; }
    const std::string& GetProFilePath() const { return m_strProFilePath; }

    const std::string& GetLanguage() const { return m_strLanguage; }
    void SetLanguage(const std::string& strLanguage);
    const std::string& GetAutoCADPath() const { return m_strAutoCAD; }
    void SetAutoCADPath(const std::string& strPath);
    const std::string& GetIDUSelectorBy() const { return m_strIDUSelectorBy; }
    void SetIDUSelectorBy(const std::string& strText);
    bool IsChooseCoolingIDU() const { return m_strIsChooseCoolingIDU != "0"; }
    void SetIsChooseCoolingIDU(bool bChoose);

    // The unit-system flag: switching it changes the display only; SaveUnitSystem writes it.
    int GetUnitSystem() const { return m_bSI; }
    bool IsMetric() const { return m_bSI != 0; }
    void SetUnitSystem(int bSI) { m_bSI = bSI; }
    void SaveUnitSystem();

    // This run only (command-line overrides); nothing is written.
    void OverrideLanguage(const std::string& strLanguage) { m_strLanguage = strLanguage; }

    std::string ReadProFileValue(const std::string& strSection, const std::string& strKey,
                                 const std::string& strDefault) const;
    bool WriteProFileValue(const std::string& strSection, const std::string& strKey, const std::string& strValue);

private:
    void WriteGeneral(const char* pszKey, const std::string& strValue, const char* pszFailure);

    std::function<void(const CMessage&)> m_report;
    std::string m_strSettingsPath;
    std::string m_strProFilePath;
};
