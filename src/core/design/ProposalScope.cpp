/*
 * Takes, over the given outdoor cooling capacities, the largest of each piping and height limit
 * the selector tables list for the refrigerant and each capacity's outdoor class, so a room is
 * measured against the loosest model.
 */
#include "design/ProposalScope.h"

#include <algorithm>

#include "selection/SelectorTables.h"

CPipingLimits MostLenientLimits(const std::string& strRefrigerant, const std::vector<double>& coolCapacities) {
    CPipingLimits limits;
    // An empty list leaves every limit at 0.
    for (double dCoolCap : coolCapacities) {
        const std::string cls = CSelectorTables::GetOutdoorClass(dCoolCap);
        auto limit = [&](const char* name) { return CSelectorTables::GetLimit(strRefrigerant, cls, name); };
        limits.m_dRun = std::max(limits.m_dRun, limit("Max_PipeLength"));
        limits.m_dAfterFirst = std::max(limits.m_dAfterFirst, limit("Max_PipeLengthFromFirBranch"));
        limits.m_dUp = std::max(limits.m_dUp, limit("ODUUp_HeightDelta"));
        limits.m_dDown = std::max(limits.m_dDown, limit("ODUDown_HeightDelta"));
    }
    return limits;
}
