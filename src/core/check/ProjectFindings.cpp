/*
 * Gathers every problem of a project in one pass for the live design view. For each subsystem, or
 * only a named one, it runs the gate checks and the warning checks. Each result becomes a CFinding
 * that records its node, gate and language text. The subsystem's findings are then sorted into the
 * order the nodes are drawn. The project-wide gates 6 and 7 come after all subsystems.
 * UpdateProblems works out one subsystem again and merges its findings into an earlier list by the
 * subsystems' positions in the strip.
 */
#include "check/ProjectFindings.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <unordered_map>

#include "base/Format.h"
#include "catalogue/DeviceInfo.h"
#include "check/OutputValidation.h"
#include "document/Project.h"
#include "document/VeliskDoc.h"
#include "electrical/PowerSystem.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/NodeIndex.h"
#include "model/ProjectSettings.h"
#include "model/SubAirConditionSystem.h"
#include "monitoring/IdusAssignSystem.h"
#include "monitoring/RemoteMonitorSystem.h"
#include "selection/EngineContext.h"
#include "selection/SelectorLogic.h"
#include "selection/SystemErrorList.h"

namespace {
// Drawing order of the nodes in order (the tree walked from the outdoor unit, pipes after their
// node); the others are only counted.
void NumberNodes(const CDeviceNode& node, std::unordered_map<int, int>& order, int& nNext) {
    // Each node and then its pipe take the next number. Only ids that are already keys in order
    // and still at -1 are numbered, so the first visit wins. nNext still counts every node and
    // pipe visited. For example, with node 5 and its pipe 6, where only 6 has a finding, node 5
    // uses up 0 and pipe 6 gets 1.
    for (const CDeviceNode* pNode : {&node, static_cast<const CDeviceNode*>(node.m_pPipe.get())}) {
        if (!pNode) continue;
        if (auto it = order.find(pNode->m_nNodeId); it != order.end() && it->second < 0) it->second = nNext;
        ++nNext;
    }
    for (const auto& pChild : node.m_childList) NumberNodes(*pChild, order, nNext);
}

// Appends findings to the caller's vector and holds references to it and to the context. It must
// not outlive either of them.
class CFindingList {
public:
    CFindingList(CEngineContext& context, std::vector<CFinding>& findings)
        : m_context(context), m_findings(findings), m_bChinese(context.Settings().GetLanguage() == "Chinese") {}

    void Add(const CSubAirConditionSystem* pSub, const CDeviceNode* pNode, int nGate, int nTextId, std::string strText,
             std::vector<std::string> figures = {}, EFindingSeverity severity = EFindingSeverity::BlocksOutput) {
        CFinding finding;
        finding.m_severity = severity;
        if (pSub) finding.m_strSubsystem = pSub->m_strName;
        if (pNode) {
            finding.m_strNode = pNode->m_strName;
            finding.m_nNodeId = pNode->m_nNodeId;
            finding.m_nNodeKind = pNode->m_nKind;
        }
        finding.m_nGate = nGate;
        finding.m_nTextId = nTextId;
        // An empty text means the plain language text of nTextId.
        finding.m_strText = strText.empty() ? m_context.Text(nTextId) : std::move(strText);
        finding.m_figures = std::move(figures);
        m_findings.push_back(std::move(finding));
    }

    // A row of the system-error list: the title, then the actual value and the limit with their unit.
    void AddRow(const CSubAirConditionSystem* pSub, const CDeviceNode* pNode, int nGate, int nTitle,
                const CSystemErrorRow& row, const char* szUnit) {
        // Chinese text uses a full-width comma between the actual value and the limit.
        const std::string separator = m_bChinese ? "，" : ", ";
        // For example, actual "95" and limit "90" with " m" give "<title> — <text 121> 95 m, <text
        // 122> 90 m". The figures keep the bare "95" and "90".
        const std::string text = m_context.Text(nTitle) + " — " + m_context.Text(121) + " " + row.m_strActual + szUnit +
                                 separator + m_context.Text(122) + " " + row.m_strLimitValue + szUnit;
        Add(pSub, pNode, nGate, nTitle, text, {row.m_strActual, row.m_strLimitValue});
    }

private:
    CEngineContext& m_context;
    std::vector<CFinding>& m_findings;
    bool m_bChinese;
};

// The findings of every subsystem (or only of *pOnly) in strip order, then the project's.
std::vector<CFinding> Find(CEngineContext& context, CVeliskDoc& document, const std::string* pOnly) {
    std::vector<CFinding> findings;
    CProject& project = *document.GetProject();
    CAirConditionSystem& list = *project.GetSystemList();
    CSelectorDocumentScope binding(context.Selector(), &document);
    CSelectorLogic& selector = binding.Selector();
    const bool bImperial = !context.Locale().IsMetric();
    const char* szLength = bImperial ? " ft" : " m";
    CFindingList add(context, findings);

    for (const auto& pSub : list.m_subsystemList) {
        const CSubAirConditionSystem* sub = pSub.get();
        // With pOnly set, every other subsystem is skipped entirely, including its sorting.
        if (pOnly && sub->m_strName != *pOnly) continue;
        // Marks where this subsystem's findings start, so the sort below touches only them.
        const size_t nFirst = findings.size();
        if (sub->m_pRoot) {
            const CDeviceNode* pRoot = sub->m_pRoot.get();
            std::vector<const CDeviceNode*> nodes;
            CSelectorLogic::ListNodesWithoutModel(pRoot, nodes);
            for (const CDeviceNode* pNode : nodes) add.Add(sub, pNode, 1, 226, "");
            // True when every unit has a model. The capacity ratio is judged only then.
            const bool bAllChosen = nodes.empty();
            nodes.clear();
            ListNodesMarkedForReselect(*pRoot, nodes);
            for (const CDeviceNode* pNode : nodes) add.Add(sub, pNode, 2, 227, "");
            const std::vector<CSelectorLogic::CCheckStage> stages = selector.CheckSubsystemStages(sub);
            // The name lookup is built only when some stage failed, because only stage rows need
            // it.
            const std::unordered_map<std::string, const CDeviceNode*> byName =
                stages.empty() ? std::unordered_map<std::string, const CDeviceNode*>{} : NodesByName(*pRoot);
            for (const CSelectorLogic::CCheckStage& stage : stages) {
                const int nTitle = CheckTitleText(stage.m_nCode);
                // The total length belongs to the whole tree: it is shown at the outdoor unit.
                for (const CSystemErrorRow& row : BuildSystemErrorRows(context.Text(nTitle), stage.m_violations, true, bImperial)) {
                    const auto it = byName.find(row.m_strKey);
                    // A row whose key names no node of the tree gets no node. The project then
                    // sees it only by its subsystem.
                    const CDeviceNode* pNode = row.m_strKey == "LengthSum" ? pRoot : it == byName.end() ? nullptr : it->second;
                    add.AddRow(sub, pNode, 3, nTitle, row, szLength);
                }
            }
            CViolationMap counts;
            // Rows are added only when CheckIduCount returns false, and all of them belong to the
            // outdoor unit.
            if (!selector.CheckIduCount(sub, counts))
                for (const CSystemErrorRow& row : BuildSystemErrorRows(context.Text(241), counts, false, bImperial))
                    add.AddRow(sub, pRoot, 4, 241, row, "");
            // Warnings: what confirming the outdoor unit would refuse, though output does not stop at it.
            const bool bCooling = !document.GetSettings() || document.GetSettings()->IsCoolingLoad();
            // The ratio is judged once every unit has its model, as the outdoor dialog judges it.
            const CDeviceODUInfo* pRecord = bAllChosen ? list.GetODURecord(pRoot->GetModel()) : nullptr;
            // Without settings the cooling basis is assumed. A record is looked up only when every
            // unit has a model.
            if (pRecord) {
                double dFreshAir = 0;
                const double dConnected = selector.TotalIndoorCapacity(sub, dFreshAir);
                const double dCapacity = bCooling ? pRecord->m_dCoolCap : pRecord->m_dHeatCap;
                const bool bFreshAir = CSelectorLogic::SubsystemHasFreshAir(sub);
                // A zero on either side skips the judgement. For example, 28 kW connected on a
                // 22.4 kW unit gives "125%", which appears both in the text and as the finding's
                // only figure.
                if (dConnected > 0 && dCapacity > 0 && !CSelectorLogic::CapacityRatioWithin(dConnected, dCapacity, bFreshAir)) {
                    const std::string ratio = StrFormat("%.0f%%", 100 * dConnected / dCapacity);
                    // Warnings carry gate 0. The text depends on whether the subsystem has
                    // fresh-air units.
                    add.Add(sub, pRoot, 0, bFreshAir ? 295 : 179, context.Text(bFreshAir ? 295 : 179) + " (" + ratio + ")",
                            {ratio}, EFindingSeverity::Warning);
                }
            }
            nodes.clear();
            // Reuses nodes as the output list: it receives the joints that CheckBranchRatio
            // reports, and each becomes a warning prefixed with the joint's name.
            selector.CheckBranchRatio(sub, bCooling, nodes);
            for (const CDeviceNode* pJoint : nodes)
                add.Add(sub, pJoint, 0, 303, pJoint->m_strName + context.Text(303), {}, EFindingSeverity::Warning);
            // Heat recovery: each unit's switch-box pipe, alone and with the run after the first joint
            // (as the re-selection checks it: the run without that pipe).
            for (const CDeviceNode* pUnit : sub->GetIDUs()) {
                if (!pUnit->IsHeatRecovery()) continue;
                std::vector<std::string> faults;
                // A unit whose own equivalent lengths already report faults is left out. Only a
                // clean run is judged again with the run after the first joint.
                CSelectorLogic::GetEquivalentLengths(pUnit, false, &faults);
                if (!faults.empty()) continue;
                const CEquivalentLengths run = CSelectorLogic::GetEquivalentLengths(pUnit, true, nullptr);
                std::string strTail;
                // The switch-box length is passed in display units. The length unit is appended
                // only when strTail is not empty.
                const int nText = selector.SwitchBoxPipeFault(
                    run.m_dAfterFirst, context.Locale().LengthToDisplay(pUnit->m_dChsLength), strTail);
                // A zero text id means the switch-box pipe passes.
                if (nText != 0)
                    add.Add(sub, pUnit, 0, nText, context.Text(nText) + strTail + (strTail.empty() ? "" : szLength), {},
                            EFindingSeverity::Warning);
            }
            std::vector<CBoardCheckEntry> entries;
            // Gate 5 is checked only when the project has an adapter-board system. Any nonzero
            // result becomes a single finding at the outdoor unit.
            if (project.m_pIdusAssign && CIdusAssignSystem::CheckBoardAssignment(*sub, sub->m_mapBoardAssign, entries) != 0)
                add.Add(sub, pRoot, 5, 270, "");
        }
        // Drawing order within the subsystem; the gates' order among one node's findings.
        if (findings.size() - nFirst < 2) continue;
        // A subsystem with fewer than two findings skips the numbering. That includes one without
        // a root, which adds nothing, so the root dereference below always has a root.
        std::unordered_map<int, int> order;
        // Every finding's node id starts unnumbered at -1. An id that NumberNodes never reaches
        // keeps -1 and sorts before the numbered ones.
        for (size_t i = nFirst; i < findings.size(); ++i) order.emplace(findings[i].m_nNodeId, -1);
        int nNext = 0;
        NumberNodes(*sub->m_pRoot, order, nNext);
        // A stable sort keeps the order in which the checks added findings for one node, which is
        // gate order.
        std::stable_sort(findings.begin() + static_cast<std::ptrdiff_t>(nFirst), findings.end(),
                         [&order](const CFinding& a, const CFinding& b) {
                             auto rank = [&order](const CFinding& f) {
                                 auto it = order.find(f.m_nNodeId);
                                 return it == order.end() ? -1 : it->second;
                             };
                             return rank(a) < rank(b);
                         });
    }

    // Project findings have no subsystem name. UpdateProblems relies on that to find where they
    // start.
    if (project.m_pPowerSystem && !project.m_pPowerSystem->WouldPassOutputGate())
        add.Add(nullptr, nullptr, 6, project.m_pPowerSystem->HasThreePhaseUnits() ? 242 : 205, "");
    const CRemoteMonitorSystem* pRemote = project.m_pRemoteMonitor.get();
    // The same condition as gate 7 of the output gates.
    if (document.m_bRemoteRequired && (!document.m_bRemoteConfigured || !pRemote || !pRemote->CheckCoverage()))
        add.Add(nullptr, nullptr, 7, 243, "");
    return findings;
}
}  // namespace

// Passing no subsystem filter makes Find cover every subsystem.
std::vector<CFinding> FindProblems(CEngineContext& context, CVeliskDoc& document) { return Find(context, document, nullptr); }

// For example, take strip A, B, C with B updated: the result is A's old findings, B's fresh ones,
// C's old ones, then the fresh project findings.
void UpdateProblems(std::vector<CFinding>& findings, CEngineContext& context, CVeliskDoc& document,
                    const std::string& strSubsystem) {
    std::vector<CFinding> fresh = Find(context, document, &strSubsystem);
    std::unordered_map<std::string, int> position;
    for (const auto& pSub : document.GetSystemList()->m_subsystemList)
        position.emplace(pSub->m_strName, static_cast<int>(position.size()));
    const auto found = position.find(strSubsystem);
    // -1 when the subsystem no longer exists. Every other subsystem then counts as coming after
    // it, and the fresh list holds only project findings.
    const int at = found == position.end() ? -1 : found->second;
    // Another subsystem's findings stay where they were, unless that subsystem is gone.
    auto placeOf = [&](const CFinding& f) {
        // Place 0 drops a finding: the project's own, the updated subsystem's, and those of
        // subsystems that are gone. -1 keeps it before the update and 1 keeps it after.
        if (f.m_strSubsystem.empty() || f.m_strSubsystem == strSubsystem) return 0;
        const auto it = position.find(f.m_strSubsystem);
        return it == position.end() ? 0 : it->second < at ? -1 : 1;
    };
    std::vector<int> places;
    places.reserve(findings.size());
    for (const CFinding& f : findings) places.push_back(placeOf(f));
    std::vector<CFinding> merged;
    merged.reserve(findings.size() + fresh.size());
    // Old findings are moved from, but findings is only swapped after this, so the moved-from
    // entries are never read again.
    for (size_t i = 0; i < findings.size(); ++i)
        if (places[i] < 0) merged.push_back(std::move(findings[i]));
    // The fresh list is the subsystem's findings, then the project's.
    const auto projectOwn = std::find_if(fresh.begin(), fresh.end(), [](const CFinding& f) { return f.m_strSubsystem.empty(); });
    // The fresh subsystem findings go between the earlier and later subsystems.
    std::move(fresh.begin(), projectOwn, std::back_inserter(merged));
    for (size_t i = 0; i < findings.size(); ++i)
        if (places[i] > 0) merged.push_back(std::move(findings[i]));
    // Fresh project findings go last, replacing the old ones, which had place 0.
    std::move(projectOwn, fresh.end(), std::back_inserter(merged));
    findings.swap(merged);
}

// Only findings that block output count; warnings alone never block.
bool BlocksOutput(const std::vector<CFinding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const CFinding& f) { return f.m_severity == EFindingSeverity::BlocksOutput; });
}
