#pragma once
// The rooms of a proposal as they are grouped: each room's planned units with the capacity their
// models give, and the ways a zone's rooms are split into groups.
#include <string>
#include <vector>

#include "design/RoomSchedule.h"

// One indoor unit to place: its room's share of the area or load.
struct CUnitPlan {
    const CScheduleRoom* m_pRoom = nullptr;
    std::string m_strName;
    std::string m_strType;
    double m_dShare = 0;     // m² or kW
    double m_dEstimate = 0;  // kW of the model the estimate chose, for grouping and balancing
    double m_dLength = 0;    // m from the first joint
};

struct CRoomPlan {
    const CScheduleRoom* m_pRoom = nullptr;
    std::vector<CUnitPlan> m_units;
    double Capacity() const {
        double d = 0;
        for (const CUnitPlan& u : m_units) d += u.m_dEstimate;
        return d;
    }
};

using CPart = std::vector<const CRoomPlan*>;

// Splits items, in their order, into k runs of about equal weight (none empty).
std::vector<CPart> BalancedRuns(const CPart& items, size_t k);
// k groups of about equal load whatever the schedule order: largest rooms first, each onto the
// lightest group; each group keeps schedule order, the groups in the order of their first rooms.
std::vector<CPart> LoadBalanced(const CPart& rooms, size_t k);
// The estimated capacity (kW) and the number of units of a group.
double Sum(const CPart& part);
int Units(const CPart& part);
// How many of a group's first rooms to keep after its build was too large (dConnected kW on nUnits
// units, where dCarried kW and nMostUnits units fit): as many as fit by the capacity the build
// found; an eighth fewer when the piping was too long; at least one fewer, at least one kept.
size_t FirstRoomsThatFit(const CPart& group, double dConnected, int nUnits, double dCarried, int nMostUnits);
