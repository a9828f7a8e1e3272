#pragma once
// What the catalogue and every layer above it may ask of the run: the folders, the message and
// shell services, the settings and units, the language texts and the catalogue with its tables.
// The process's context (app/AppContext) owns and builds the pieces; the layers below see this face.
#include <string>

#include "base/AppSettings.h"
#include "base/LocaleInfo.h"
#include "base/MessageService.h"
#include "base/ProgramFolder.h"
#include "base/ShellService.h"
#include "catalogue/AllLanguage.h"

class CAccessHelper;
class CBranchType;
class CDatabaseManager;
class CDatabaseModelsVer30;
class CRecordLoader;
class CRoomTypeTable;

class CCatalogueContext {
public:
    virtual ~CCatalogueContext() = default;
    CCatalogueContext(const CCatalogueContext&) = delete;
    CCatalogueContext& operator=(const CCatalogueContext&) = delete;

    virtual const std::string& ProgramDir() const = 0;
    // Where this run's settings, output files and catalogue live (the program folder or the user's folders).
    virtual const CFileLocations& Files() const = 0;
    // Folder of the output files (temp.csv, pictures, temp.scr), trailing '/'; made by whoever writes there.
    const std::string& WorkDir() const { return Files().m_strWorkDir; }

    // Never null: records messages when nobody installed a window-backed service.
    CMessageService& Messages() { return *m_pMessages; }
    void SetMessageService(CMessageService* service) { m_pMessages = service ? service : &m_defaultMessages; }

    // Never null: starts outside programs (templates, the CAD program); records when nobody installed a desktop.
    CShellService& Shell() { return *m_pShell; }
    void SetShellService(CShellService* service) { m_pShell = service ? service : &m_defaultShell; }

    // Language texts of the configured language (filled from the catalogue at start-up).
    CAllLanguage& Language() { return m_language; }
    const std::string& Text(int number) const { return m_language.GetText(number); }

    // A message box whose text and caption are language texts (caption 85 unless told otherwise).
    EMsgAnswer ShowText(int textId, EMsgIcon icon = EMsgIcon::Information,
                        EMsgButtons buttons = EMsgButtons::Ok, int captionId = 85);
    // A message box of a composed text: textId the language text it starts with (-1: none),
    // captionId the caption's language text (85 unless told otherwise, 0 the program's title, -1 none).
    EMsgAnswer ShowMessage(std::string strText, EMsgIcon icon = EMsgIcon::Information,
                           EMsgButtons buttons = EMsgButtons::Ok, int captionId = 85, int textId = -1);

    // A name typed into a dialog is one line without control characters (it travels into drawings,
    // scripts and reports that keep one text to a line); otherwise language text 328 is shown.
    bool CheckNameText(const std::string& strName, EMsgIcon icon = EMsgIcon::Warning);

    // Settings files and the unit-system flag.
    virtual CAppSettings& Settings() = 0;
    virtual const CAppSettings& Settings() const = 0;
    // Unit conversions and labels by the current unit-system flag and language.
    virtual const CLocaleInfo& Locale() const = 0;

    // Loads catalogue records for the record caches (installed by the catalogue; null: nothing loads).
    CRecordLoader* RecordLoader() const { return m_pRecordLoader; }
    void SetRecordLoader(CRecordLoader* pLoader) { m_pRecordLoader = pLoader; }

    // Language of the catalogue texts: the "language" setting (changed here for this run only).
    const std::string& CatalogueLanguage() const { return Settings().GetLanguage(); }
    void SetCatalogueLanguage(const std::string& language) { Settings().OverrideLanguage(language); }
    // The catalogue and its tables, opened on first use.
    virtual CDatabaseManager& Database() = 0;
    // Called before a write to the catalogue: a run that keeps the shipped catalogue as installed
    // switches to the user's own copy of it, made now if needed (a failed copy leaves writes failing).
    virtual void PrepareCatalogueWrite() = 0;
    virtual CAccessHelper& Access() = 0;
    virtual CBranchType& BranchTypes() = 0;
    virtual CDatabaseModelsVer30& ModelLists() = 0;
    virtual CRoomTypeTable& RoomTypes() = 0;
    // Fills the language and branch-type texts for the catalogue language (start-up, language switch).
    void LoadCatalogueTexts();

protected:
    CCatalogueContext() = default;

private:
    CRecordingMessageService m_defaultMessages;
    CMessageService* m_pMessages = &m_defaultMessages;
    CRecordingShellService m_defaultShell;
    CShellService* m_pShell = &m_defaultShell;
    CAllLanguage m_language;
    CRecordLoader* m_pRecordLoader = nullptr;
};
