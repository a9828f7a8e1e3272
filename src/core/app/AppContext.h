#pragma once
// The composition of one run: finds the program and user folders, reads the settings, opens the
// catalogue and builds the selection engine on first use. The GUI and the command line hold one;
// every test can make a fresh one, so nothing leaks between tests. The layers below reach the run
// through the faces it implements (catalogue, model and engine contexts).
#include <memory>
#include <string>

#include "selection/EngineContext.h"

class CAppContext final : public CEngineContext {
public:
    explicit CAppContext(std::string programDir);
    ~CAppContext() override;

    const std::string& ProgramDir() const override { return m_strProgramDir; }
    const CFileLocations& Files() const override { return m_files; }

    CAppSettings& Settings() override { return *m_pSettings; }
    const CAppSettings& Settings() const override { return *m_pSettings; }
    const CLocaleInfo& Locale() const override { return *m_pLocale; }

    // Catalogue: <program folder>/data/Data.db (or the user's edited copy of it, see CFileLocations)
    // unless another file is named before first use.
    std::string CataloguePath() const;
    void SetCataloguePath(std::string path) { m_strCataloguePath = std::move(path); }
    // Created on first use with the path and language current at that moment.
    CDatabaseManager& Database() override;
    void PrepareCatalogueWrite() override;
    CAccessHelper& Access() override;
    CBranchType& BranchTypes() override;
    CDatabaseModelsVer30& ModelLists() override;
    CRoomTypeTable& RoomTypes() override;
    CSelectorLogic& Selector() override;
    std::unique_ptr<CEngineContext> CreateWorker() const override;
    // Makes the record caches load from the catalogue (start-up does this once).
    void UseCatalogueRecords();

private:
    std::string m_strProgramDir;
    CFileLocations m_files;
    std::unique_ptr<CAppSettings> m_pSettings;
    std::unique_ptr<CLocaleInfo> m_pLocale;

    std::string m_strCataloguePath;
    std::unique_ptr<CDatabaseManager> m_pDatabase;
    std::unique_ptr<CAccessHelper> m_pAccess;
    std::unique_ptr<CBranchType> m_pBranchTypes;
    std::unique_ptr<CDatabaseModelsVer30> m_pModelLists;
    std::unique_ptr<CRoomTypeTable> m_pRoomTypes;
    std::unique_ptr<CSelectorLogic> m_pSelector;
    std::unique_ptr<CRecordLoader> m_pCatalogueRecords;
};
