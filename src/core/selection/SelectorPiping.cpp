// Equivalent lengths, pipe and joint sizing, module connections and the additional refrigerant charge.
#include <algorithm>
#include <cmath>

#include "base/Format.h"
#include "catalogue/DeviceInfo.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/ModelContext.h"
#include "model/ProjectSettings.h"
#include "model/SubAirConditionSystem.h"
#include "selection/SelectorLogic.h"
#include "selection/SelectorTree.h"

// A null node adds nothing; otherwise the allowance follows the node's kind alone: 0.5 for kind 3,
// 1.0 for kinds 4 and 5, and 0 for any other.
double CSelectorLogic::GetJointAllowance(const CDeviceNode* pNode) {
    return pNode ? CSelectorTables::GetJointAllowance(pNode->m_nKind) : 0;
}

// A node's m_pPipe is the run that feeds it, and each elbow adds the elbow length for the gas
// diameter m_dDia1. For example, 10 m with 2 elbows at 19.05 mm gives 10 + 2 × 0.15 = 10.3, and a
// diameter the table does not match adds 0 per elbow.
double CSelectorLogic::GetPipeEquivalent(const CDeviceNode* pNode) {
    const CDeviceNode* pPipe = pNode ? pNode->m_pPipe.get() : nullptr;
    if (!pPipe) return 0;
    return pPipe->m_dLength + pPipe->m_nElbows * GetElbowLength(pPipe->m_dDia1);
}

// Walks up through m_pParent, adding allowances and pipe equivalents to m_dEquivalent and raw
// lengths to m_dAfterFirst. With pipes of 5, 8 and 20 m below a pipeless top node, m_dAfterFirst
// is 5 + 8 + 20 − 20 = 13. If the parents run out before a pipeless node, nothing is taken off.
CEquivalentLengths CSelectorLogic::GetEquivalentLengths(const CDeviceNode* pUnit, bool bSkipOwnPipe,
                                                        std::vector<std::string>* pFaults) {
    CEquivalentLengths result;
    if (!pUnit) return result;
    // An indoor unit's own Chs run counts first unless the caller skips it, and its elbows use
    // m_dChsDia1.
    if (pUnit->m_nKind == NODE_IDU && !bSkipOwnPipe) {
        result.m_dEquivalent += pUnit->m_dChsLength + pUnit->m_nChsElbows * GetElbowLength(pUnit->m_dChsDia1);
        result.m_dAfterFirst += pUnit->m_dChsLength;
    }
    double dLast = 0;
    for (const CDeviceNode* pNode = pUnit; pNode; pNode = pNode->m_pParent) {
        // The allowance is added before the pipe check, so the pipeless top node's own allowance
        // still counts.
        result.m_dEquivalent += GetJointAllowance(pNode);
        const CDeviceNode* pPipe = pNode->m_pPipe.get();
        if (!pPipe) {
            // The last pipe was the outdoor unit's main pipe: what remains is the run after the first branch.
            result.m_dAfterFirst -= dLast;
            break;
        }
        // A pipe with a non-positive length or a negative elbow count is listed only when pFaults
        // is given; its length is summed either way.
        if ((pPipe->m_dLength <= 0 || pPipe->m_nElbows < 0) && pFaults) pFaults->push_back(pNode->m_strName);
        result.m_dEquivalent += GetPipeEquivalent(pNode);
        result.m_dAfterFirst += pPipe->m_dLength;
        dLast = pPipe->m_dLength;
    }
    return result;
}

// Counts every pipe from the unit up to pStart, but not pStart's own, and every allowance except
// the unit's own. pStart's pipe and allowance are skipped because the loop returns on reaching it.
// A pStart that is not an ancestor gives 0.
double CSelectorLogic::GetPathLength(const CDeviceNode* pStart, const CDeviceNode* pUnit) {
    if (!pStart || !pUnit || pStart == pUnit) return 0;
    double dSum = 0;
    for (const CDeviceNode* pNode = pUnit; pNode; pNode = pNode->m_pParent) {
        if (pNode == pStart) return dSum;
        if (pNode != pUnit) dSum += GetJointAllowance(pNode);
        dSum += GetPipeEquivalent(pNode);
    }
    return 0;  // not below the start node
}

// Counts the node's own allowance and pipe, then those of its whole subtree.
double CSelectorLogic::GetTotalEquivalentLength(const CDeviceNode* pNode) {
    if (!pNode) return 0;
    double dSum = GetJointAllowance(pNode) + GetPipeEquivalent(pNode);
    for (const CDeviceNode* pChild : Children(pNode)) dSum += GetTotalEquivalentLength(pChild);
    return dSum;
}

double CSelectorLogic::GetDownstreamCapacity(const CDeviceNode* pNode, bool bCooling) {
    if (!pNode) return 0;
    double dSum = 0;
    if (pNode->m_nKind == NODE_IDU) dSum += UnitCapacity(pNode, bCooling);
    for (const CDeviceNode* pChild : Children(pNode)) dSum += GetDownstreamCapacity(pChild, bCooling);
    return dSum;
}

void CSelectorLogic::SizeBranch(CDeviceNode* pJoint, double dOutdoorCapacity, bool bCooling) {
    if (!pJoint) return;
    int nKind = pJoint->m_nKind;
    if (nKind != NODE_BRANCH2 && nKind != NODE_HEADER4 && nKind != NODE_HEADER10) return;
    double v = std::min(GetDownstreamCapacity(pJoint, bCooling), dOutdoorCapacity);
    const CProjectSettings& s = Settings();
    bool bHeatRecovery = IsHeatRecovery();
    bool bR410A = s.m_strRefrigerant == "R410A";

    // The main pipe right below the outdoor unit keeps the sizes of the outdoor unit's connection.
    bool bBelowOutdoor = pJoint->m_pParent && pJoint->m_pParent->m_nKind == NODE_ODU;
    if (!bBelowOutdoor && pJoint->m_pPipe) {
        CPipeSizes sizes = CSelectorTables::GetBranchPipeSizes(s.m_strRefrigerant, bHeatRecovery, s.m_strSeries, v);
        pJoint->m_pPipe->m_dDia1 = sizes.m_dGas;
        pJoint->m_pPipe->m_dDia2 = sizes.m_dLiquid;
        // Only non-R410A heat-recovery systems get a third diameter; in every other case m_dDia3
        // keeps its value.
        if (!bR410A && bHeatRecovery) pJoint->m_pPipe->m_dDia3 = sizes.m_dHighPressure;
    }
    if (nKind == NODE_BRANCH2)
        pJoint->m_pControlInfo->m_strModel = BranchTypeText(CSelectorTables::GetYBranchRow(s.m_strRefrigerant, bHeatRecovery, v));
    else if (nKind == NODE_HEADER4)
        pJoint->m_pControlInfo->m_strModel = CSelectorTables::GetHeader4Model(s.m_strRefrigerant, v);
    // A 10-outlet header keeps its model.
}

void CSelectorLogic::SizeAllBranches(CDeviceNode* pRoot, double dOutdoorCapacity, bool bCooling) {
    if (!pRoot) return;
    int nKind = pRoot->m_nKind;
    if (nKind == NODE_BRANCH2 || nKind == NODE_HEADER4 || nKind == NODE_HEADER10)
        SizeBranch(pRoot, dOutdoorCapacity, bCooling);
    for (CDeviceNode* pChild : Children(pRoot)) SizeAllBranches(pChild, dOutdoorCapacity, bCooling);
}

// The cap is the outdoor model's cooling capacity, whatever IsCooling returns. With no catalogue
// record it is 0, so every joint is sized for v = 0.
void CSelectorLogic::SizeSubsystem(CSubAirConditionSystem* pSubsystem) {
    if (!pSubsystem || !pSubsystem->m_pRoot) return;
    CDeviceNode* pRoot = pSubsystem->m_pRoot.get();
    const CDeviceODUInfo* pRecord = OduRecord(pRoot->m_pControlInfo->m_strModel);
    SizeAllBranches(pRoot, pRecord ? pRecord->m_dCoolCap : 0, IsCooling());
}

// Returns the catalogue cooling capacity only when CSelectorTables accepts it as a switch-box
// rating. An empty model, a missing record or any other capacity gives 0.
double CSelectorLogic::GetSwitchBoxCapacity(const CDeviceNode* pUnit) {
    if (!pUnit || pUnit->m_pControlInfo->m_strModel.empty()) return 0;
    const CDeviceIDUInfo* pRecord = IduRecord(pUnit->m_pControlInfo->m_strModel);
    return pRecord ? CSelectorTables::GetSwitchBoxCapacity(pRecord->m_dCoolCap) : 0;
}

// Builds one entry per module, in the order given. With R410A, no heat recovery and modules of
// 22.4 and 28, both module pipes are 28.6/12.7. Only the second module gets a joint pipe, sized at
// the cumulative 50.4 as 34.9/19.05. An empty combination name gives an empty list.
std::vector<CModuleConnection> CSelectorLogic::GetModuleConnections(const std::string& strCombination,
                                                                    const std::vector<std::string>& modules) {
    std::vector<CModuleConnection> result;
    if (strCombination.empty()) return result;
    const std::string& strRefrigerant = Settings().m_strRefrigerant;
    bool bHeatRecovery = IsHeatRecovery();
    std::string strKit;
    // Without heat recovery, one kit read from the combination's catalogue row serves every
    // module.
    if (!bHeatRecovery)
        strKit = FirstText("Select ModulesBranchName From odus where Name=?", "ModulesBranchName", {strCombination});
    double dCumulative = 0;
    for (size_t i = 0; i < modules.size(); ++i) {
        // The cached record holds the module's catalogue row; only a model the caches cannot load is asked for directly.
        const CDeviceODUInfo* pModule = OduRecord(modules[i]);
        double dCap = pModule ? pModule->m_dCoolCap
                              : FirstDouble("Select CoolCap From odus where Name=?", "CoolCap", {modules[i]});
        CModuleConnection c;
        c.m_strModel = modules[i];
        c.m_modulePipe = CSelectorTables::GetModulePipeSizes(strRefrigerant, bHeatRecovery, dCap);
        dCumulative += dCap;
        if (i > 0) c.m_jointPipe = CSelectorTables::GetModuleJointPipeSizes(strRefrigerant, bHeatRecovery, dCumulative);
        c.m_strBranchKit = bHeatRecovery ? CSelectorTables::GetHeatRecoveryBranchKit(dCumulative) : strKit;
        result.push_back(c);
    }
    return result;
}

void CSelectorLogic::StoreModuleConnections(CDeviceNode& root, const std::vector<std::string>& modules) {
    root.m_moduleConnectionList = GetModuleConnections(root.GetModel(), modules);
}

void CSelectorLogic::UpdateModuleConnections(CDeviceNode& root) {
    const CDeviceODUInfo* pRecord = root.m_nKind == NODE_ODU ? OduRecord(root.GetModel()) : nullptr;
    // Only an outdoor root whose record is a combination keeps a list; any other root has its list
    // emptied.
    if (!pRecord || !pRecord->m_bCombination) {
        root.m_moduleConnectionList.clear();
        return;
    }
    // The order kept is the confirmed one as long as it names the model's modules; a list that
    // does not (another model, a file that disagrees with the catalogue) gives way to the catalogue's.
    std::vector<std::string> modules = root.GetModuleOrder(*pRecord);
    // The four-iterator std::is_permutation also fails when the two lengths differ, and it counts
    // repeated module names.
    if (!std::is_permutation(modules.begin(), modules.end(), pRecord->m_componentList.begin(),
                             pRecord->m_componentList.end()))
        modules = pRecord->m_componentList;
    StoreModuleConnections(root, modules);
}

void CSelectorLogic::UpdateAllModuleConnections() {
    CAirConditionSystem* pList = SystemList();
    if (!pList) return;
    for (const auto& pSub : pList->m_subsystemList)
        if (pSub->m_pRoot) UpdateModuleConnections(*pSub->m_pRoot);
}

// ---- additional charge ----

double CSelectorLogic::GetChargePerMetre(const std::string& strRefrigerant, double dLiquidDia) {
    // An unknown diameter shows message 267 on each call and counts as 0 kg per metre.
    double dKg = 0;
    if (!CSelectorTables::LookUpChargePerMetre(strRefrigerant, dLiquidDia, dKg)) {
        m_context.ShowText(267);
        return 0;
    }
    return dKg;
}

// Totals length and elbows per liquid diameter m_dDia2, over the pipes of nodes whose kind lies
// from NODE_IDU to NODE_EMPTY by enum value, the root included. Such a node without a pipe still
// makes an entry at diameter 0 with zero totals.
std::map<double, std::pair<double, int>> CSelectorLogic::GetLiquidPipeSummary(const CDeviceNode* pRoot) {
    std::map<double, std::pair<double, int>> summary;
    auto walk = [&](auto& self, const CDeviceNode* pNode) -> void {
        if (pNode->m_nKind >= NODE_IDU && pNode->m_nKind <= NODE_EMPTY) {
            const CDeviceNode* pPipe = pNode->m_pPipe.get();
            auto& entry = summary[pPipe ? pPipe->m_dDia2 : 0.0];
            if (pPipe) {
                entry.first += pPipe->m_dLength;
                entry.second += pPipe->m_nElbows;
            }
        }
        for (const CDeviceNode* pChild : Children(pNode)) self(self, pChild);
    };
    if (pRoot) walk(walk, pRoot);
    return summary;
}

// Sums kg per metre times total length for each diameter; elbow counts are not used. For a non-R22
// refrigerant, 30 m of 9.52 mm pipe adds 0.054 × 30 = 1.62 kg.
double CSelectorLogic::GetAdditionalCharge(const CSubAirConditionSystem* pSubsystem) {
    if (!pSubsystem || !pSubsystem->m_pRoot) return 0;
    auto summary = GetLiquidPipeSummary(pSubsystem->m_pRoot.get());
    if (summary.empty()) return 0;
    const std::string& strRefrigerant = Settings().m_strRefrigerant;
    double dCharge = 0;
    for (const auto& [dDia, entry] : summary) dCharge += GetChargePerMetre(strRefrigerant, dDia) * entry.first;

    // Fresh-air units carry their own addition, once per unit.
    std::vector<std::string> models;
    // The walk starts below the root, so the root is never taken as a fresh-air unit. A model
    // shared by several units is added once per unit.
    auto walk = [&](auto& self, const CDeviceNode* pNode) -> void {
        for (const CDeviceNode* pChild : Children(pNode)) {
            if (pChild->m_strType == "NewWind") models.push_back(pChild->m_pControlInfo->m_strModel);
            self(self, pChild);
        }
    };
    walk(walk, pSubsystem->m_pRoot.get());
    for (const std::string& model : models) {
        CRecordsetPtr rs = Query("select AddRefrigerant from idus where Name=?", {model});
        if (rs && rs->GetRecordCount() >= 1) {
            rs->MoveFirst();
            dCharge += rs->GetDouble("AddRefrigerant");
        }
    }
    return dCharge;
}
