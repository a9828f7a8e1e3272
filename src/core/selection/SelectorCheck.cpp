// The system check: piping and height limits, selection gates and the list of violations.
#include <algorithm>
#include <cmath>

#include "base/Format.h"
#include "catalogue/DeviceInfo.h"
#include "model/DeviceNode.h"
#include "model/ModelContext.h"
#include "model/ProjectSettings.h"
#include "model/SubAirConditionSystem.h"
#include "selection/SelectorLogic.h"
#include "selection/SelectorTree.h"

namespace {
// Depth-first, each parent before its children; the start node itself is never added, only indoor
// units below it.
void CollectUnits(const CDeviceNode* pNode, std::vector<const CDeviceNode*>& units) {
    for (const CDeviceNode* pChild : Children(pNode)) {
        if (pChild->m_nKind == NODE_IDU) units.push_back(pChild);
        CollectUnits(pChild, units);
    }
}

// The same walk, gathering two-way joints instead of units.
void CollectJoints(CDeviceNode* pNode, std::vector<CDeviceNode*>& joints) {
    for (CDeviceNode* pChild : Children(pNode)) {
        if (pChild->m_nKind == NODE_BRANCH2) joints.push_back(pChild);
        CollectJoints(pChild, joints);
    }
}
}  // namespace

// The size class comes from the cooling capacity of the root's model; with no model or no
// catalogue record, the class for capacity 0 is used.
std::string CSelectorLogic::GetOutdoorClass(const CSubAirConditionSystem* pSubsystem) {
    if (!pSubsystem || !pSubsystem->m_pRoot) return "";
    const std::string& strModel = pSubsystem->m_pRoot->m_pControlInfo->m_strModel;
    const CDeviceODUInfo* pRecord = strModel.empty() ? nullptr : OduRecord(strModel);
    return CSelectorTables::GetOutdoorClass(pRecord ? pRecord->m_dCoolCap : 0);
}

// Only the lowest-code failing stage is copied out and its code returned; 0 means every check
// passed. Entries already in violations under other names stay.
int CSelectorLogic::CheckSubsystem(const CSubAirConditionSystem* pSubsystem, CViolationMap& violations) {
    // The first failing stage, as the list shows it.
    std::vector<CCheckStage> stages = CheckSubsystemStages(pSubsystem);
    if (stages.empty()) return 0;
    for (auto& [name, numbers] : stages.front().m_violations) violations[name] = std::move(numbers);
    return stages.front().m_nCode;
}

// Runs five checks in a fixed order and keeps each one that found something: 1 total length, 2
// longest run from the root, 3 longest run from the first joint, 4 height to the outdoor unit, 5
// height between indoor units. With no subsystem or root the list is empty.
std::vector<CSelectorLogic::CCheckStage> CSelectorLogic::CheckSubsystemStages(const CSubAirConditionSystem* pSubsystem) {
    std::vector<CCheckStage> stages;
    if (!pSubsystem || !pSubsystem->m_pRoot) return stages;
    const CDeviceNode* pRoot = pSubsystem->m_pRoot.get();
    const std::string& strRefrigerant = Settings().m_strRefrigerant;
    std::string strClass = GetOutdoorClass(pSubsystem);
    auto limit = [&](const char* name) { return CSelectorTables::GetLimit(strRefrigerant, strClass, name); };
    // A stage with entries is kept under its code.
    auto keep = [&stages](int nCode, CViolationMap&& violations) {
        if (!violations.empty()) stages.push_back({nCode, std::move(violations)});
    };

    const double dTotal = GetTotalEquivalentLength(pRoot);
    const double dTotalLimit = limit("Total_PipeLength");
    // Each entry holds the limit first, then the measured value.
    if (dTotalLimit < dTotal) keep(1, {{"LengthSum", {dTotalLimit, dTotal}}});

    std::vector<const CDeviceNode*> units;
    CollectUnits(pRoot, units);

    // Every unit whose run from the start node exceeds the limit is entered.
    auto checkRuns = [&](const CDeviceNode* pStart, const std::vector<const CDeviceNode*>& list, double dLimit) {
        CViolationMap violations;
        for (const CDeviceNode* pUnit : list) {
            double dLength = GetPathLength(pStart, pUnit);
            if (dLength > dLimit) violations[pUnit->m_strName] = {dLimit, dLength};
        }
        return violations;
    };
    keep(2, checkRuns(pRoot, units, limit("Max_PipeLength")));

    const CDeviceNode* pFirst = pRoot->m_childList.empty() ? nullptr : pRoot->m_childList.front().get();
    // Stage 3 applies only when the root's first child is a joint or header, a kind between
    // NODE_BRANCH2 and NODE_HEADER10.
    if (pFirst && pFirst->m_nKind >= NODE_BRANCH2 && pFirst->m_nKind <= NODE_HEADER10) {
        std::vector<const CDeviceNode*> below;
        CollectUnits(pFirst, below);
        keep(3, checkRuns(pFirst, below, limit("Max_PipeLengthFromFirBranch")));
    }

    CViolationMap heights;
    double dUp = limit("ODUUp_HeightDelta"), dDown = limit("ODUDown_HeightDelta");
    for (const CDeviceNode* pUnit : units) {
        double h = pUnit->m_dHeightDiff;
        double dLimit = h < 0 ? dUp : dDown;  // negative: the outdoor unit stands above
        if (std::fabs(h) > dLimit) heights[pUnit->m_strName] = {dLimit, h};
    }
    keep(4, std::move(heights));

    CViolationMap between;
    // Starting at 100 caps the lowest height at 100. With a limit of 15 and heights -10, 5 and 20,
    // the lowest is -10; 5 differs by 15 and passes, while 20 differs by 30 and is entered with
    // its own height 20, not the difference.
    double dLowest = 100;
    for (const CDeviceNode* pUnit : units) dLowest = std::min(dLowest, pUnit->m_dHeightDiff);
    double dIdus = limit("IDUs_HeightDelta");
    for (const CDeviceNode* pUnit : units) {
        double h = pUnit->m_dHeightDiff;
        if (std::fabs(h - dLowest) > dIdus) between[pUnit->m_strName] = {dIdus, h};
    }
    keep(5, std::move(between));
    return stages;
}

void CSelectorLogic::ListUnitsWithoutModel(const CDeviceNode* pNode, std::vector<std::string>& names) {
    std::vector<const CDeviceNode*> nodes;
    ListNodesWithoutModel(pNode, nodes);
    for (const CDeviceNode* pFound : nodes) names.push_back(pFound->m_strName);
}

// A hydro box or water tank and everything below it are skipped. A node is listed when it has no
// model, or when it is a Venos outdoor unit whose flag is still false.
void CSelectorLogic::ListNodesWithoutModel(const CDeviceNode* pNode, std::vector<const CDeviceNode*>& nodes) {
    if (!pNode) return;
    if (pNode->m_nKind == NODE_HYDROBOX || pNode->m_nKind == NODE_WATERTANK) return;
    if (pNode->m_pControlInfo->m_strModel.empty())
        nodes.push_back(pNode);
    else if (pNode->m_nKind == NODE_ODU && pNode->m_strType == "Venos" && !pNode->m_pControlInfo->m_bFlag)
        nodes.push_back(pNode);  // the hot-water configuration is still open
    for (const CDeviceNode* pChild : Children(pNode)) ListNodesWithoutModel(pChild, nodes);
}

// Indoor units flagged for reselection, in tree order.
void CSelectorLogic::ListUnitsToReselect(const CDeviceNode* pNode, std::vector<std::string>& names) {
    if (!pNode) return;
    if (pNode->m_nKind == NODE_IDU && pNode->m_bReselect) names.push_back(pNode->m_strName);
    for (const CDeviceNode* pChild : Children(pNode)) ListUnitsToReselect(pChild, names);
}

// Passes when there is no root, no model or no catalogue record. Otherwise, more indoor units than
// the record allows enters the subsystem's name with the maximum and the count.
bool CSelectorLogic::CheckIduCount(const CSubAirConditionSystem* pSubsystem, CViolationMap& violations) {
    if (!pSubsystem || !pSubsystem->m_pRoot) return true;
    const std::string& strModel = pSubsystem->m_pRoot->m_pControlInfo->m_strModel;
    const CDeviceODUInfo* pRecord = strModel.empty() ? nullptr : OduRecord(strModel);
    if (!pRecord) return true;
    int nCount = pSubsystem->m_pRoot->CountIDUs();
    if (pRecord->m_nMaxIDUs < nCount) {
        violations[pSubsystem->m_strName] = {static_cast<double>(pRecord->m_nMaxIDUs), static_cast<double>(nCount)};
        return false;
    }
    return true;
}

// Checks the current subsystem and appends the failing joints' names; the result says whether
// names holds anything afterwards.
bool CSelectorLogic::CheckBranchRatio(bool bCooling, std::vector<std::string>& names) {
    std::vector<const CDeviceNode*> joints;
    CheckBranchRatio(CurrentSubsystem(), bCooling, joints);
    for (const CDeviceNode* pJoint : joints) names.push_back(pJoint->m_strName);
    return !names.empty();
}

bool CSelectorLogic::CheckBranchRatio(const CSubAirConditionSystem* pSub, bool bCooling, std::vector<const CDeviceNode*>& failed) {
    const CProjectSettings& s = Settings();
    double x;
    // The capacity threshold: R410A uses 68 for heat recovery, 70 for the Ktm-Kt series and 0
    // otherwise, which skips the check; any other refrigerant uses 78.4.
    if (s.m_strRefrigerant == "R410A")
        x = IsHeatRecovery() ? 68 : (s.m_strSeries == "Ktm-Kt" ? 70 : 0);
    else
        x = 78.4;
    if (x == 0 || !pSub || !pSub->m_pRoot) return !failed.empty();
    std::vector<CDeviceNode*> joints;
    CollectJoints(pSub->m_pRoot.get(), joints);
    for (const CDeviceNode* pJoint : joints) {
        // A joint is judged only when its downstream capacity reaches the threshold and it has at
        // least two branches, and only the first two are compared. Capacities 6 and 1.5 give a
        // ratio of 4, outside 1/3 to 3, so the joint fails.
        if (GetDownstreamCapacity(pJoint, bCooling) < x || pJoint->m_childList.size() < 2) continue;
        double dFirst = GetDownstreamCapacity(pJoint->m_childList[0].get(), bCooling);
        double dSecond = GetDownstreamCapacity(pJoint->m_childList[1].get(), bCooling);
        double dRatio = dFirst / dSecond;
        if (dRatio < 0.3333333 || dRatio > 3) failed.push_back(pJoint);
    }
    return !failed.empty();
}

bool CSelectorLogic::CheckSwitchBoxPipe(double dAfterFirst, double dPipeLength) {
    return CheckSwitchBoxPipe(dAfterFirst, dPipeLength, true);
}

// Shows the fault's text with its limit appended when bMessages is set; returns true only when no
// fault was found.
bool CSelectorLogic::CheckSwitchBoxPipe(double dAfterFirst, double dPipeLength, bool bMessages) {
    std::string strTail;
    const int nText = SwitchBoxPipeFault(dAfterFirst, dPipeLength, strTail);
    if (nText != 0 && bMessages)
        m_context.ShowMessage(m_context.Text(nText) + strTail, EMsgIcon::Information, EMsgButtons::Ok, 85, nText);
    return nText == 0;
}

// Returns a message number: 234 for a pipe length of zero or less, 235 when the pipe exceeds the
// box limit, 236 when the pipe plus the run after the first joint exceeds the run limit, and 0
// otherwise. strTail holds the limit to two decimals.
int CSelectorLogic::SwitchBoxPipeFault(double dAfterFirst, double dPipeLength, std::string& strTail) const {
    bool bMetric = IsMetric();
    // In imperial units the run after the first joint is divided by 0.3048, while dPipeLength is
    // compared as given; the feet limits are 10 and 40 divided by 0.3048.
    if (!bMetric) dAfterFirst /= 0.3048;
    strTail.clear();
    if (dPipeLength <= 0) return 234;
    double dBoxLimit = bMetric ? 10 : 32.808398950131235;
    if (dPipeLength > dBoxLimit) {
        strTail = StrFormat("%.2f", dBoxLimit);
        return 235;
    }
    double dRunLimit = bMetric ? 40 : 131.23359580052494;
    // Metric example: a pipe of 8 with 35 after the first joint totals 43, which is over 40, so
    // the result is 236 with tail 40.00.
    if (dRunLimit < dPipeLength + dAfterFirst) {
        strTail = StrFormat("%.2f", dRunLimit);
        return 236;
    }
    return 0;
}

std::vector<CSystemErrorRow> CSelectorLogic::GetViolationRows(const std::string& strTitle,
                                                              const CViolationMap& violations, bool bLengths) const {
    return BuildSystemErrorRows(strTitle, violations, bLengths, !IsMetric());
}
