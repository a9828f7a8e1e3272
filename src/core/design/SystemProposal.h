#pragma once
// Proposes whole subsystems from a room schedule. Each room gets the indoor model(s) the indoor
// dialog's Recommend gives for its corrected load; the rooms of a zone are grouped, in schedule
// order, into as few subsystems as the range's outdoor models take at the chosen ratio; each group
// becomes a tree of Y-joints, split by capacity so both sides of every joint carry about the same
// load and every unit sits about as deep; the outdoor unit is recommended, the pipes and joints
// sized and the system checked, all by the design builder, as if each dialog had been confirmed.
// A group the builder refuses is split and tried again; what still cannot be served is reported.
//
// Pipes: the main pipe is m_dMainLength plus the group's largest height difference (2 elbows),
// joints are m_dJointLength apart, and each unit's own pipe (1 elbow) makes up the rest of its
// row's length from the first joint (at least 1 m).
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "design/RoomSchedule.h"

class CVeliskDoc;

struct CProposalOptions {
    std::string m_strIndoorType;  // for rows without one; "" for "Duct", or the range's first type
    int m_nRatioPercent = 100;    // the outdoor dialog's chosen capacity ratio, 50 to 135
    double m_dDefaultLength = 8;  // m from the first joint, for rows without a length
    double m_dMainLength = 10;    // m from the outdoor unit to the first joint, before heights
    double m_dJointLength = 2;    // m between joints
    // An indoor type word the range does not offer → the type its rows take instead ("*": any such word).
    std::map<std::string, std::string> m_typeSubstitutes;
    // Names taken beyond the document's own (a proposal worked out on a copy of a project's settings).
    std::set<std::string> m_namesInUse, m_subsystemNamesInUse;
    // Called as the proposal goes on (steps done, steps in all); false cancels it.
    std::function<bool(int, int)> m_progress;
};

struct CProposedSubsystem {
    std::string m_strName;
    std::string m_strZone;
    std::vector<std::string> m_rooms;
    std::vector<std::string> m_indoorModels;  // one per unit, in tree order
    std::string m_strOutdoor;
    double m_dConnected = 0;        // kW of the indoor models, on the design basis
    double m_dOutdoorCapacity = 0;  // kW
    double m_dLongestRun = 0;       // m, outdoor unit to the farthest unit, as the system check counts it
    double m_dAfterFirst = 0;       // m, first joint to the farthest unit
    std::vector<std::string> m_findings;  // what the live checks still say of it ("Unit 3: …"), in the context's language
    double Ratio() const { return m_dOutdoorCapacity > 0 ? m_dConnected / m_dOutdoorCapacity : 0; }
    // "KLT-D28 × 3, KLT-D45" : the indoor models with their counts, in first-use order.
    std::string IndoorSummary() const;
};

// A room, or a group of rooms, that the proposal leaves out, with the reason.
struct CProposalFinding {
    int m_nLine = 0;     // the schedule line of the (first) room
    std::string m_strWhat;  // "room \"Hall\" (zone \"Floor 1\")", "zone \"Floor 1\"", …
    std::string m_strReason;
};

struct CProposal {
    nlohmann::ordered_json m_description;  // the project with the proposed subsystems (all models given)
    std::vector<CProposedSubsystem> m_subsystems;
    std::vector<CProposalFinding> m_findings;       // what was left out
    std::vector<CProposalFinding> m_substitutions;  // rows whose indoor type was replaced
    bool m_bCancelled = false;
    double m_dTotalLoad = 0;         // kW the served rooms' indoor models carry
    double m_dLargestOutdoor = 0;    // kW of the range's largest outdoor model
    int m_nRatioPercent = 100;
    // The obvious lower bound on the number of subsystems: total ÷ (largest outdoor × ratio), rounded up.
    int LowerBound() const;
};

// Proposes subsystems for the document's range and design conditions (its settings; the catalogue
// texts and room types of the context's language). Names already used in the document are avoided;
// the document itself is left as it is. A row the catalogue or the range cannot serve (an unknown
// room type, an indoor type the range does not offer and no substitute for it, a run or height
// beyond the range's limits) is left out with its reason and the rest proposed. False with the
// reason when an option is out of range, or when the progress callback cancelled. The display
// units are metric while proposing.
bool ProposeSystems(CVeliskDoc& doc, const CRoomSchedule& schedule, const CProposalOptions& options, CProposal& proposal,
                    CScheduleError& error);

// The summary table: subsystem, zone, rooms, indoor and outdoor models, ratio, longest run; then the findings.
std::string ProposalSummary(const CProposal& proposal);
