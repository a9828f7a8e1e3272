#pragma once
// Process-wide state of one run: the program folder, the message service and the singletons
// (settings, catalogue, language texts, selection engine, current subsystem and selected node).
// The GUI and the command line hold one; every test can make a fresh one, so nothing leaks between tests.
#include <memory>
#include <string>
#include <vector>

#include "base/AppSettings.h"
#include "base/LocaleInfo.h"
#include "base/MessageService.h"
#include "base/ProgramFolder.h"
#include "catalogue/AllLanguage.h"
#include "output/ShellService.h"

class CSubAirConditionSystem;
class CDeviceNode;
class CRecordLoader;
class CSubsystemNameDialog;

class CDatabaseManager;
class CAccessHelper;
class CBranchType;
class CDatabaseModelsVer30;
class CRoomTypeTable;
class CSelectorLogic;
class CProjectSettings;

class CAppContext {
public:
    explicit CAppContext(std::string programDir);
    ~CAppContext();
    CAppContext(const CAppContext&) = delete;
    CAppContext& operator=(const CAppContext&) = delete;

    const std::string& ProgramDir() const { return m_strProgramDir; }
    // Where this run's settings, output files and catalogue live (the program folder or the user's folders).
    const CFileLocations& Files() const { return m_files; }
    // Folder of the output files (temp.csv, pictures, temp.scr), trailing '/'; made by whoever writes there.
    const std::string& WorkDir() const { return m_files.m_strWorkDir; }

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

    // Settings files and the unit-system flag, read when the context is made.
    CAppSettings& Settings() { return *m_pSettings; }
    const CAppSettings& Settings() const { return *m_pSettings; }
    // Unit conversions and labels by the current unit-system flag and language.
    const CLocaleInfo& Locale() const { return *m_pLocale; }

    // The subsystem the view edits and the dialogs default to, and the selected node (both may be null).
    CSubAirConditionSystem* CurrentSubsystem() const { return m_pCurSubsystem; }
    void SetCurrentSubsystem(CSubAirConditionSystem* pSub) { m_pCurSubsystem = pSub; }
    CDeviceNode* SelectedNode() const { return m_pSelectedNode; }
    void SetSelectedNode(CDeviceNode* pNode) { m_pSelectedNode = pNode; }

    // Loads catalogue records for the record caches (installed by the catalogue; null: nothing loads).
    CRecordLoader* RecordLoader() const { return m_pRecordLoader; }
    void SetRecordLoader(CRecordLoader* pLoader) { m_pRecordLoader = pLoader; }

    // The subsystem-name dialog of the window layer (null: every request counts as cancelled).
    CSubsystemNameDialog* SubsystemNameDialog() const { return m_pSubsystemNameDialog; }
    void SetSubsystemNameDialog(CSubsystemNameDialog* pDialog) { m_pSubsystemNameDialog = pDialog; }

    // Catalogue: <program folder>/data/Data.db (or the user's edited copy of it, see CFileLocations)
    // unless another file is named before first use.
    std::string CataloguePath() const;
    void SetCataloguePath(std::string path) { m_strCataloguePath = std::move(path); }
    // Language of the catalogue texts: the "language" setting (changed here for this run only).
    const std::string& CatalogueLanguage() const { return m_pSettings->GetLanguage(); }
    void SetCatalogueLanguage(const std::string& language) { m_pSettings->OverrideLanguage(language); }
    // Created on first use with the path and language current at that moment.
    CDatabaseManager& Database();
    // Called before a write to the catalogue: a run that keeps the shipped catalogue as installed
    // switches to the user's own copy of it, made now if needed (a failed copy leaves writes failing).
    void PrepareCatalogueWrite();
    CAccessHelper& Access();
    CBranchType& BranchTypes();
    CDatabaseModelsVer30& ModelLists();
    // Applies the project's range to the model lists; returns the indoor types now offered.
    std::vector<std::string> ApplyModelLists(const CProjectSettings& project);
    CRoomTypeTable& RoomTypes();
    // The selection engine, created on first use; it reads the project through the current subsystem
    // (or the document it is given) at every call.
    CSelectorLogic& Selector();
    // Makes the record caches load from the catalogue (start-up does this once).
    void UseCatalogueRecords();
    // Fills the language and branch-type texts for the catalogue language (start-up, language switch).
    void LoadCatalogueTexts();

private:
    std::string m_strProgramDir;
    CFileLocations m_files;
    CRecordingMessageService m_defaultMessages;
    CMessageService* m_pMessages = &m_defaultMessages;
    CRecordingShellService m_defaultShell;
    CShellService* m_pShell = &m_defaultShell;
    CAllLanguage m_language;
    std::unique_ptr<CAppSettings> m_pSettings;
    std::unique_ptr<CLocaleInfo> m_pLocale;
    CSubAirConditionSystem* m_pCurSubsystem = nullptr;
    CDeviceNode* m_pSelectedNode = nullptr;
    CRecordLoader* m_pRecordLoader = nullptr;
    CSubsystemNameDialog* m_pSubsystemNameDialog = nullptr;

    std::string m_strCataloguePath;
    std::unique_ptr<CDatabaseManager> m_pDatabase;
    std::unique_ptr<CAccessHelper> m_pAccess;
    std::unique_ptr<CBranchType> m_pBranchTypes;
    std::unique_ptr<CDatabaseModelsVer30> m_pModelLists;
    std::unique_ptr<CRoomTypeTable> m_pRoomTypes;
    std::unique_ptr<CSelectorLogic> m_pSelector;
    std::unique_ptr<CRecordLoader> m_pCatalogueRecords;
};
