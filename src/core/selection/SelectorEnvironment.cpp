// Where the engine finds the project, the current subsystem and the catalogue: everything is looked
// up at call time, so the engine never holds project state of its own.
#include "base/Format.h"
#include "catalogue/AccessHelper.h"
#include "catalogue/BranchType.h"
#include "catalogue/DatabaseModels.h"
#include "catalogue/DeviceInfo.h"
#include "catalogue/RoomTypes.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/ModelContext.h"
#include "model/ProjectSettings.h"
#include "model/SubAirConditionSystem.h"
#include "model/TreeDocument.h"
#include "selection/SelectorLogic.h"

// The engine keeps only the context reference and an optional document; with a null document every
// lookup below falls back to the context's current subsystem.
CSelectorLogic::CSelectorLogic(CModelContext& context, CTreeDocument* pDocument)
    : m_context(context), m_pDocument(pDocument) {}

// Resolves the project on every call: the bound document first, otherwise the document of
// whichever subsystem the context reports as current, and null when neither exists, so Settings,
// SystemList and the record lookups always agree on one project.
CTreeDocument* CSelectorLogic::Document() const {
    if (m_pDocument) return m_pDocument;
    CSubAirConditionSystem* pSub = m_context.CurrentSubsystem();
    return pSub ? pSub->m_pDocument : nullptr;
}

const CProjectSettings& CSelectorLogic::Settings() const {
    // Without a document the defaults of a new project apply.
    static const CProjectSettings defaults;
    CTreeDocument* pDoc = Document();
    // The static defaults are built once and shared by all calls; a document whose GetSettings
    // returns null also falls back to them, not only a missing document.
    return pDoc && pDoc->GetSettings() ? *pDoc->GetSettings() : defaults;
}

CSubAirConditionSystem* CSelectorLogic::CurrentSubsystem() const { return m_context.CurrentSubsystem(); }

CAirConditionSystem* CSelectorLogic::SystemList() const {
    CTreeDocument* pDoc = Document();
    return pDoc ? pDoc->GetSystemList() : nullptr;
}

const CDeviceIDUInfo* CSelectorLogic::IduRecord(const std::string& strModel) const {
    CAirConditionSystem* pList = SystemList();
    // An empty model name returns null without asking the system list, so callers need not test
    // the name first.
    return pList && !strModel.empty() ? pList->GetIDURecord(strModel) : nullptr;
}

const CDeviceODUInfo* CSelectorLogic::OduRecord(const std::string& strModel) const {
    CAirConditionSystem* pList = SystemList();
    return pList && !strModel.empty() ? pList->GetODURecord(strModel) : nullptr;
}

double CSelectorLogic::UnitCapacity(const CDeviceNode* pNode, bool bCooling) const {
    // Indoor units load their record on first use; other nodes count only with a record already
    // cached, so joint and box model names never reach the catalogue.
    const std::string& strModel = pNode->m_pControlInfo->m_strModel;
    CAirConditionSystem* pList = SystemList();
    // Returns 0 when there is no project or the node has no model name, so callers summing
    // capacities over a tree can add the result unchecked.
    if (!pList || strModel.empty()) return 0;
    const CDeviceIDUInfo* pRecord =
        pNode->m_nKind == NODE_IDU ? pList->GetIDURecord(strModel) : pList->FindIDURecord(strModel);
    if (!pRecord) return 0;
    // The same record gives both bases; bCooling only chooses which capacity is returned.
    return bCooling ? pRecord->m_dCoolCap : pRecord->m_dHeatCap;
}

// The entry starts value-initialised and the copy stops at the shorter of the two sizes, so a
// longer entry keeps zeros past the seventh value.
void CSelectorLogic::StoreCorrection(const std::string& strModel, const std::array<double, 7>& values) {
    CAirConditionSystem* pList = SystemList();
    if (!pList || strModel.empty()) return;
    CAirConditionSystem::CCorrection entry{};
    for (size_t i = 0; i < entry.size() && i < values.size(); ++i) entry[i] = values[i];
    // operator[] creates the model's entry or replaces an earlier one whole, so the last store for
    // a model name wins.
    pList->m_mapCorrection[strModel] = entry;
}

bool CSelectorLogic::IsMetric() const { return m_context.Locale().IsMetric(); }
// Reads the context's settings, while IsCooling and IsHeatRecovery read the project's through
// Settings(), so these can differ between projects.
bool CSelectorLogic::ChooseCoolingIdu() const { return m_context.Settings().IsChooseCoolingIDU(); }
bool CSelectorLogic::IsCooling() const { return Settings().IsCoolingLoad(); }
bool CSelectorLogic::IsHeatRecovery() const { return Settings().IsHeatRecovery(); }

// Every conversion delegates to the context's locale, so results follow the application's unit
// system, not the project's.
double CSelectorLogic::LengthToModel(double d) const { return m_context.Locale().LengthToModel(d); }
double CSelectorLogic::AreaToModel(double d) const { return m_context.Locale().AreaToModel(d); }
double CSelectorLogic::CapacityToModel(double d) const { return m_context.Locale().CapacityToModel(d); }
double CSelectorLogic::CapacityToDisplay(double d) const { return m_context.Locale().CapacityToDisplay(d); }
double CSelectorLogic::AirflowToModel(double d) const { return m_context.Locale().AirflowToModel(d); }
double CSelectorLogic::AirflowToDisplay(double d) const { return m_context.Locale().AirflowToDisplay(d); }

// ---- catalogue ----

CRecordsetPtr CSelectorLogic::Query(const std::string& sql, const CSqlParams& params) {
    // Only values passed in params are bound; anything formatted into sql by the caller is sent as
    // text.
    return m_context.Access().GetRecordset(sql, params);
}

std::string CSelectorLogic::FirstText(const std::string& sql, const std::string& column, const CSqlParams& params) {
    CRecordsetPtr rs = Query(sql, params);
    // A null recordset or an empty result gives an empty string; only the first row is read and
    // any further rows are ignored.
    if (!rs || rs->GetRecordCount() < 1) return "";
    rs->MoveFirst();
    return rs->GetString(column);
}

double CSelectorLogic::FirstDouble(const std::string& sql, const std::string& column, const CSqlParams& params) {
    CRecordsetPtr rs = Query(sql, params);
    // A missing row gives 0, so callers cannot tell a missing value from a stored zero.
    if (!rs || rs->GetRecordCount() < 1) return 0;
    rs->MoveFirst();
    return rs->GetDouble(column);
}

const std::string& CSelectorLogic::BranchTypeText(int nRow) const { return m_context.BranchTypes().GetText(nRow); }

bool CSelectorLogic::FindRoomType(const std::string& strRoom, int& nCoolLoad, int& nWindLoad) const {
    const CRoomType* pRoom = m_context.RoomTypes().Find(strRoom);
    // When the room type is unknown both output values are left untouched.
    if (!pRoom) return false;
    nCoolLoad = pRoom->m_nCoolLoad;
    nWindLoad = pRoom->m_nWindLoad;
    return true;
}

bool CSelectorLogic::IsTypeAvailable(const std::string& strType) {
    const CProjectSettings& s = Settings();
    // The type is available when the catalogue reports a model list for it under the project's
    // refrigerant, frequency and system type.
    return m_context.ModelLists().HasModelList(strType, s.m_strRefrigerant, s.m_nFrequency, s.m_nSystemType) != 0;
}
