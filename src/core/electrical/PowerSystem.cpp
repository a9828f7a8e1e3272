/*
 * Derives each subsystem's electrical settings from the indoor units in its tree, sorting units by
 * the phase count of their catalogue record into single-phase rows with a conductor and a
 * three-phase list. Rebuild replaces m_settingsList with fresh entries and carries chosen
 * conductors over from the old list, which m_previousSettings holds only during that call.
 * OpenElectrical always rebuilds first, then either runs the dialog or validates silently. The
 * output gate combines a check of the trees for three-phase units, the document's configured flag
 * and IsConsistent, which compares the stored entries against the current trees without
 * rebuilding.
 */
#include "electrical/PowerSystem.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/ModelContext.h"
#include "model/NodeIndex.h"
#include "model/SubAirConditionSystem.h"
#include "model/TreeDocument.h"

namespace {

// Text numbers of the language table used here.
constexpr int kTextNoConductor = 206;
// Shown when the silent run of OpenElectrical finds an incomplete entry.
constexpr int kTextIncomplete = 205;
// Shown when the output gate refuses a project that has three-phase units.
constexpr int kTextNotConfigured = 242;

// A record with 1 or 2 phases is single-phase; any other value, 0 included, puts the unit in the
// three-phase list.
bool IsSinglePhase(const CDeviceIDUInfo& record) { return record.m_nPhases == 1 || record.m_nPhases == 2; }

}  // namespace

CPowerSystem::~CPowerSystem() = default;

CAirConditionSystem* CPowerSystem::GetSystemList() const {
    return m_pSystemList;
}

// Empty without a document or context, so rows then carry an empty phase text.
std::string CPowerSystem::NoConductorText() const {
    if (m_pDocument && m_pDocument->m_pContext) return m_pDocument->m_pContext->Text(kTextNoConductor);
    return std::string();
}

std::unique_ptr<CSubsystemElectricSettings> CPowerSystem::CreateSettings(CSubAirConditionSystem* pSub) const {
    auto entry = std::make_unique<CSubsystemElectricSettings>();
    entry->m_pSubsystem = pSub;
    // A null subsystem yields an entry with no name and no units.
    if (!pSub) return entry;
    entry->m_strSubsystem = pSub->m_strName;
    CAirConditionSystem* pList = pSub->m_pList ? pSub->m_pList : GetSystemList();
    for (CDeviceNode* pUnit : pSub->GetIDUs()) {
        // Without a list the tree node itself is used, but then no record can be found and the
        // unit is skipped.
        CDeviceNode* pNode = pList ? pList->FindNode(pUnit->m_strName) : pUnit;
        if (!pNode || pNode->GetModel().empty()) continue;
        CDeviceIDUInfo* pRecord = pList ? pList->GetIDURecord(pNode->GetModel()) : nullptr;
        // Units without a model or a catalogue record end up in neither collection.
        if (!pRecord) continue;
        if (IsSinglePhase(*pRecord)) {
            // Every single-phase unit starts on L2; Rebuild may restore an earlier conductor.
            entry->m_mapPhase[pUnit->m_strName] = "L2";
        } else {
            entry->m_listThreePhase.push_back(pUnit->m_strName);
        }
    }
    // Example: three single-phase units and no three-phase ones give three rows that all hold
    // NoConductorText, so none of them carries a phase text.
    if (entry->m_listThreePhase.empty()) {
        const std::string text = NoConductorText();
        for (auto& [name, phase] : entry->m_mapPhase) phase = text;
    }
    return entry;
}

CSubsystemElectricSettings* CPowerSystem::FindSettings(const std::string& strSubsystem) const {
    for (const auto& entry : m_settingsList)
        if (entry->m_strSubsystem == strSubsystem) return entry.get();
    return nullptr;
}

// pSub must not be null, since its name is read first.
CSubsystemElectricSettings* CPowerSystem::FindOrCreateSettings(CSubAirConditionSystem* pSub) {
    if (CSubsystemElectricSettings* entry = FindSettings(pSub->m_strName)) {
        entry->m_pSubsystem = pSub;
        return entry;
    }
    m_settingsList.push_back(CreateSettings(pSub));
    return m_settingsList.back().get();
}

void CPowerSystem::Rebuild() {
    // The old entries move aside so they can be searched by subsystem name while the fresh ones
    // are built.
    m_previousSettings = std::move(m_settingsList);
    m_settingsList.clear();
    if (CAirConditionSystem* pList = GetSystemList())
        for (const auto& pSub : pList->m_subsystemList) m_settingsList.push_back(CreateSettings(pSub.get()));
    for (auto& fresh : m_settingsList) {
        // Without three-phase units there is no conductor to choose: every row shows the
        // no-conductor text, also where an earlier configuration had chosen one.
        if (fresh->m_mapPhase.empty() || !fresh->HasThreePhase()) continue;
        // Old entries are matched by name, so a renamed subsystem starts again from L2.
        auto old = std::find_if(m_previousSettings.begin(), m_previousSettings.end(),
                                [&](const auto& p) { return p->m_strSubsystem == fresh->m_strSubsystem; });
        if (old == m_previousSettings.end()) continue;
        // Example: old row A on L3 and fresh row A on L2 give L3; a new unit has no old row and
        // stays on L2.
        for (auto& [unit, phase] : fresh->m_mapPhase) {
            auto kept = (*old)->m_mapPhase.find(unit);
            if (kept == (*old)->m_mapPhase.end()) continue;
            // A subsystem that just gained three-phase units keeps its fresh L2 rather than the
            // no-conductor text, which would leave rows nobody can choose a conductor for.
            if (!IsPhaseText(kept->second)) continue;
            phase = kept->second;
        }
    }
    // This leaves m_previousSettings empty outside Rebuild.
    m_previousSettings.clear();
}

bool CPowerSystem::IsComplete(const CSubsystemElectricSettings& entry) const {
    if (!entry.m_pSubsystem || !entry.m_pSubsystem->m_pRoot) return false;
    // Three-phase units count as assigned without a conductor; a single-phase row counts only with
    // L1, L2 or L3.
    size_t assigned = entry.m_listThreePhase.size();
    for (const auto& [unit, phase] : entry.m_mapPhase)
        if (IsPhaseText(phase)) ++assigned;
    // Example: 5 units in the tree, 2 three-phase and 3 rows on L1, L2 and the no-conductor text
    // give 4, which is not 5, so the entry is incomplete.
    return static_cast<size_t>(entry.m_pSubsystem->m_pRoot->CountIDUs()) == assigned;
}

bool CPowerSystem::IsConsistent() const {
    CAirConditionSystem* pList = GetSystemList();
    if (!pList) return false;
    // Equal counts, together with the lookup of an entry for each subsystem below, leave no entry
    // missing or over.
    if (m_settingsList.size() != pList->m_subsystemList.size()) return false;
    for (const auto& pSub : pList->m_subsystemList) {
        const CSubsystemElectricSettings* entry = FindSettings(pSub->m_strName);
        if (!entry) return false;
        for (CDeviceNode* pUnit : pSub->GetIDUs()) {
            // GetIDURecord may load the record into the cache, even though this method is const.
            CDeviceIDUInfo* pRecord = pUnit->GetModel().empty() ? nullptr : pList->GetIDURecord(pUnit->GetModel());
            if (!pRecord) continue;
            if (IsSinglePhase(*pRecord)) {
                if (!entry->m_mapPhase.count(pUnit->m_strName)) return false;
            } else if (std::find(entry->m_listThreePhase.begin(), entry->m_listThreePhase.end(), pUnit->m_strName) ==
                       entry->m_listThreePhase.end()) {
                return false;
            }
        }
    }
    for (const auto& entry : m_settingsList) {
        CSubAirConditionSystem* pSub = pList->FindSubsystem(entry->m_strSubsystem);
        if (!pSub || !pSub->m_pRoot) return false;
        // One walk of the tree, not one search a name.
        const std::unordered_map<std::string, const CDeviceNode*> byName = NodesByName(*pSub->m_pRoot);
        auto isUnitOf = [&byName](const std::string& name) {
            const auto it = byName.find(name);
            return it != byName.end() && it->second->m_nKind == NODE_IDU;
        };
        for (const auto& [unit, phase] : entry->m_mapPhase)
            if (!isUnitOf(unit)) return false;
        for (const auto& unit : entry->m_listThreePhase)
            if (!isUnitOf(unit)) return false;
        if (entry->HasThreePhase()) {
            // IsComplete reads the entry's subsystem pointer, so a copy carrying the subsystem
            // found by name is checked, and the stored entry stays untouched.
            CSubsystemElectricSettings probe = *entry;
            probe.m_pSubsystem = pSub;
            if (!IsComplete(probe)) return false;
        }
    }
    return true;
}

void CPowerSystem::SetPhase(CSubsystemElectricSettings& entry, const std::vector<std::string>& units, const std::string& strPhase) {
    for (const auto& unit : units) {
        auto it = entry.m_mapPhase.find(unit);
        // Only existing single-phase rows change; unknown names and three-phase units are ignored,
        // and strPhase is not checked against L1 to L3.
        if (it != entry.m_mapPhase.end()) it->second = strPhase;
    }
}

bool CPowerSystem::Validate() const {
    for (const auto& entry : m_settingsList)
        if (entry->HasThreePhase() && !IsComplete(*entry)) return false;
    return true;
}

int CPowerSystem::OpenElectrical(bool bForce, CElectricalDialog* pDialog) {
    Rebuild();
    CTreeDocument* pDoc = m_pDocument;
    if (bForce) {
        // The configured flag is set only on confirmation; the forced path returns 0 even when the
        // dialog is cancelled or missing.
        if (pDialog && pDialog->DoModal(*this) && pDoc) pDoc->m_bElectricConfigured = 1;
        return 0;
    }
    if (!Validate()) {
        if (pDoc && pDoc->m_pContext) pDoc->m_pContext->ShowText(kTextIncomplete, EMsgIcon::Information, EMsgButtons::Ok);
        return 1;
    }
    if (pDoc) pDoc->m_bElectricConfigured = 1;
    return 0;
}

bool CPowerSystem::HasThreePhaseUnits() const {
    CAirConditionSystem* pList = GetSystemList();
    if (!pList) return false;
    for (const auto& pSub : pList->m_subsystemList)
        if (CreateSettings(pSub.get())->HasThreePhase()) return true;
    return false;
}

bool CPowerSystem::WouldPassOutputGate() const {
    // Without three-phase units the rebuilt configuration has no entry to complete, so it passes.
    if (!HasThreePhaseUnits()) return true;
    return m_pDocument && m_pDocument->m_bElectricConfigured && IsConsistent();
}

bool CPowerSystem::PassOutputGate() {
    CTreeDocument* pDoc = m_pDocument;
    // With three-phase units the stored entries are checked without Rebuild, so tree changes they
    // no longer match lead to text 242.
    if (HasThreePhaseUnits()) {
        if (WouldPassOutputGate()) return true;
        if (pDoc && pDoc->m_pContext) pDoc->m_pContext->ShowText(kTextNotConfigured, EMsgIcon::Information);
        return false;
    }
    // Without three-phase units the silent run rebuilds, Validate finds nothing to complete, the
    // flag is set and the gate passes.
    return OpenElectrical(false) == 0;
}
