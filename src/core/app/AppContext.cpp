/*
 * Builds the shared services of one run. The constructor normalises the program folder, locates
 * the files, provides the user settings and catalogue, and then creates the settings and the
 * locale. Everything tied to the catalogue is made lazily on first request and cached in
 * unique_ptr members: Access is built on Database, and ModelLists and the record loader are built
 * on Access. The catalogue path and language must therefore be set before the first Database call.
 */
#include "app/AppContext.h"

#include <utility>

#include "base/ProgramFolder.h"
#include "catalogue/AccessHelper.h"
#include "catalogue/BranchType.h"
#include "catalogue/DatabaseManager.h"
#include "catalogue/DatabaseModels.h"
#include "catalogue/DeviceInfoHelper.h"
#include "catalogue/RoomTypes.h"
#include "catalogue/UserCatalogue.h"
#include "selection/SelectorLogic.h"

CAppContext::CAppContext(std::string programDir) : m_strProgramDir(std::move(programDir)) {
    // A trailing '/' is added to a non-empty folder; an empty folder stays empty.
    if (!m_strProgramDir.empty() && m_strProgramDir.back() != '/') m_strProgramDir += '/';
    m_files = LocateFiles(m_strProgramDir);
    ProvideUserSettings(m_files);
    RefreshUserCatalogue(m_files);
    // The settings are created after LocateFiles because they need its settings folder. Their
    // messages go through this context's Messages(). The locale is made next because it reads the
    // settings.
    m_pSettings = std::make_unique<CAppSettings>([this](const CMessage& message) { Messages().Show(message); },
                                                 m_files.m_strSettingsDir);
    m_pLocale = std::make_unique<CLocaleInfo>(*m_pSettings);
}

CAppContext::~CAppContext() = default;

// The worker is a fresh context for the same program folder, with its own lazily opened database.
// It copies the catalogue path and language, and it uses catalogue records only when this context
// does.
std::unique_ptr<CEngineContext> CAppContext::CreateWorker() const {
    auto worker = std::make_unique<CAppContext>(m_strProgramDir);
    worker->SetCataloguePath(CataloguePath());
    worker->SetCatalogueLanguage(CatalogueLanguage());
    if (m_pCatalogueRecords) worker->UseCatalogueRecords();
    return worker;
}

std::string CAppContext::CataloguePath() const {
    // An explicitly set path wins; otherwise CatalogueInUse chooses from the located files.
    return m_strCataloguePath.empty() ? CatalogueInUse(m_files) : m_strCataloguePath;
}

// The shipped catalogue of a per-user run is opened for reading only, so even a run as root cannot change it.
static bool KeepsShippedCatalogue(const CFileLocations& files, const std::string& path) {
    return files.m_bPerUser && path == files.m_strShippedCatalogue;
}

// Acts only for a per-user run whose database is still the shipped file. It switches to the user
// copy only when ProvideUserCatalogue succeeds, and otherwise the database stays read-only.
void CAppContext::PrepareCatalogueWrite() {
    if (!m_files.m_bPerUser) return;
    CDatabaseManager& db = Database();
    if (!KeepsShippedCatalogue(m_files, db.GetCataloguePath())) return;
    if (ProvideUserCatalogue(m_files)) db.SwitchFile(m_files.m_strUserCatalogue, false);
}

CDatabaseManager& CAppContext::Database() {
    if (!m_pDatabase) {
        m_pDatabase = std::make_unique<CDatabaseManager>(CataloguePath(), CatalogueLanguage());
        // The database is read-only exactly when it is the shipped catalogue of a per-user run.
        m_pDatabase->SetReadOnly(KeepsShippedCatalogue(m_files, CataloguePath()));
        // The catalogue password is a setting, not a constant of the program; its default is the catalogue's own.
        m_pDatabase->SetPassword(Settings().ReadProFileValue("Catalogue", "Password", kDefaultCataloguePassword));
    }
    return *m_pDatabase;
}

CAccessHelper& CAppContext::Access() {
    if (!m_pAccess) m_pAccess = std::make_unique<CAccessHelper>(Database());
    return *m_pAccess;
}

CBranchType& CAppContext::BranchTypes() {
    if (!m_pBranchTypes) m_pBranchTypes = std::make_unique<CBranchType>();
    return *m_pBranchTypes;
}

CDatabaseModelsVer30& CAppContext::ModelLists() {
    if (!m_pModelLists) m_pModelLists = std::make_unique<CDatabaseModelsVer30>(Access());
    return *m_pModelLists;
}

CRoomTypeTable& CAppContext::RoomTypes() {
    if (!m_pRoomTypes) m_pRoomTypes = std::make_unique<CRoomTypeTable>();
    return *m_pRoomTypes;
}

void CAppContext::UseCatalogueRecords() {
    // The loader is created once, but SetRecordLoader is called again on every call.
    if (!m_pCatalogueRecords) m_pCatalogueRecords = std::make_unique<CCatalogueRecordLoader>(Access());
    SetRecordLoader(m_pCatalogueRecords.get());
}

CSelectorLogic& CAppContext::Selector() {
    if (!m_pSelector) m_pSelector = std::make_unique<CSelectorLogic>(*this);
    return *m_pSelector;
}
