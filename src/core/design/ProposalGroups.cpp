/*
 * Splits room plans into groups by capacity. BalancedRuns keeps the input order and cuts it into
 * contiguous runs near equal shares of the total. LoadBalanced ignores order, gives the largest
 * rooms first to the least-loaded group, and then restores order within and between groups. Sum
 * and Units total a part's capacity and unit count. FirstRoomsThatFit uses them to choose how many
 * leading rooms of a group to keep.
 */
#include "design/ProposalGroups.h"

#include <algorithm>

// Splits items, in their order, into k runs of about equal weight (none empty).
std::vector<CPart> BalancedRuns(const CPart& items, size_t k) {
    double dTotal = 0;
    for (const CRoomPlan* p : items) dTotal += p->Capacity();
    // No more runs than items, so none stays empty. Each cut needs the current run non-empty and a
    // later run left.
    std::vector<CPart> runs(std::min(k, items.size()));
    size_t j = 0;
    double dSoFar = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const double w = items[i]->Capacity();
        // Forces a cut when the items left just fill the runs left. Otherwise an item moves on
        // once its midpoint passes the run's share. For capacities 1,1,1,1 and k=2, the third item
        // gives 2+0.5 > 2, giving runs of two and two.
        const bool bMustCut = items.size() - i <= runs.size() - 1 - j;
        if (!runs[j].empty() && j + 1 < runs.size() && (bMustCut || dSoFar + w / 2 > dTotal * static_cast<double>(j + 1) / static_cast<double>(runs.size())))
            ++j;
        runs[j].push_back(items[i]);
        dSoFar += w;
    }
    return runs;
}

std::vector<CPart> LoadBalanced(const CPart& rooms, size_t k) {
    std::vector<size_t> order(rooms.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Stable, so rooms of equal capacity keep their input order. min_element takes the first group
    // on a tie in load.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rooms[a]->Capacity() > rooms[b]->Capacity(); });
    std::vector<std::vector<size_t>> picked(k);
    std::vector<double> load(k, 0);
    for (size_t i : order) {
        const size_t g = static_cast<size_t>(std::min_element(load.begin(), load.end()) - load.begin());
        picked[g].push_back(i);
        load[g] += rooms[i]->Capacity();
    }
    std::vector<CPart> groups;
    for (std::vector<size_t>& indices : picked) {
        if (indices.empty()) continue;
        std::sort(indices.begin(), indices.end());
        CPart& group = groups.emplace_back();
        for (size_t i : indices) group.push_back(rooms[i]);
    }
    // Empty groups were dropped; each group is ordered by input index and the groups by the line
    // of their first room.
    std::sort(groups.begin(), groups.end(), [&](const CPart& a, const CPart& b) { return a.front()->m_pRoom->m_nLine < b.front()->m_pRoom->m_nLine; });
    return groups;
}

double Sum(const CPart& part) {
    double d = 0;
    for (const CRoomPlan* p : part) d += p->Capacity();
    return d;
}
int Units(const CPart& part) {
    int n = 0;
    for (const CRoomPlan* p : part) n += static_cast<int>(p->m_units.size());
    return n;
}

size_t FirstRoomsThatFit(const CPart& group, double dConnected, int nUnits, double dCarried, int nMostUnits) {
    // The default drops an eighth of the rooms, at least one: 16 rooms keep 14 and 5 keep 4.
    size_t nKeep = group.size() - std::max<size_t>(1, group.size() / 8);
    if (dConnected > dCarried || nUnits > nMostUnits) {
        // The estimate scaled by what the build found.
        const double dTarget = Sum(group) * dCarried / std::max(dConnected, 1e-9);
        double dSum = 0;
        int nCount = 0;
        nKeep = 0;
        for (const CRoomPlan* p : group) {
            dSum += p->Capacity();
            nCount += static_cast<int>(p->m_units.size());
            if (nKeep > 0 && (dSum > dTarget + 1e-9 || nCount > nMostUnits)) break;
            ++nKeep;
        }
    }
    // At least one room is kept and one left out.
    return std::clamp<size_t>(nKeep, 1, group.size() - 1);
}
