#include "design/SystemProposal.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <set>

#include "base/Format.h"
#include "base/TextUtil.h"
#include "catalogue/DatabaseManager.h"
#include "catalogue/DeviceInfo.h"
#include "catalogue/RoomTypes.h"
#include "check/ProjectFindings.h"
#include "design/DesignBuilder.h"
#include "design/DesignWriter.h"
#include "design/ProposalGroups.h"
#include "design/ProposalScope.h"
#include "dialogs/HydroBoxConfig.h"
#include "dialogs/OtherModelSelDlgModel.h"
#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/ProjectSettings.h"
#include "model/SubAirConditionSystem.h"
#include "selection/EngineContext.h"
#include "selection/SelectorLogic.h"

using json = nlohmann::ordered_json;

namespace {

constexpr int kMaxUnitsPerRoom = 16;
constexpr double kShortestUnitPipe = 1;  // m
constexpr double kSwitchBoxPipe = 2;     // m, heat recovery

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string RoomWhat(const CScheduleRoom& room) { return "room " + Quoted(room.m_strRoom) + " (zone " + Quoted(room.m_strZone) + ")"; }

// The reason of a builder fault without its JSON path.
std::string ReasonOf(const std::string& strFault) {
    const size_t n = strFault.find(": ");
    return n == std::string::npos ? strFault : strFault.substr(n + 2);
}


class CProposer {
public:
    CProposer(CVeliskDoc& doc, const CProposalOptions& options)
        : m_doc(doc), m_context(*doc.Engine()), m_options(options), m_scope(m_context, doc), m_selector(m_context.Selector()),
          m_settings(*doc.GetSettings()), m_bCooling(m_settings.IsCoolingLoad()) {}

    bool Run(const CRoomSchedule& schedule, CProposal& proposal, CScheduleError& error) {
        m_header = DesignHeader(m_doc, m_context.CatalogueLanguage(), 8);
        m_header["remote"] = {{"required", false}};
        m_offeredTypes = m_context.ApplyModelLists(m_settings);
        if (!CheckOptions(error)) return false;
        m_pProposal = &proposal;
        m_pSchedule = &schedule;
        m_nTotal = 2 * static_cast<int>(schedule.m_rooms.size());
        ReadOutdoorModels();
        CheckRows(schedule);
        proposal.m_dLargestOutdoor = m_dLargestOutdoor;
        proposal.m_nRatioPercent = m_options.m_nRatioPercent;
        NameUnits(schedule);
        for (const std::string& zone : schedule.Zones()) {
            if (m_bCancelled) break;
            ProposeZone(zone);
        }
        if (m_bCancelled) {
            error = {0, "the proposal was cancelled"};
            proposal.m_bCancelled = true;
            return false;
        }

        json description = m_header;
        json subsystems = json::array();
        for (json& s : m_built) subsystems.push_back(std::move(s));
        description["subsystems"] = std::move(subsystems);
        proposal.m_description = std::move(description);
        for (const CProposedSubsystem& s : proposal.m_subsystems) proposal.m_dTotalLoad += s.m_dConnected;
        std::stable_sort(proposal.m_findings.begin(), proposal.m_findings.end(),
                         [](const CProposalFinding& a, const CProposalFinding& b) { return a.m_nLine < b.m_nLine; });
        return true;
    }

private:
    bool CheckOptions(CScheduleError& error) {
        auto fail = [&](const std::string& why) {
            error = {0, why};
            return false;
        };
        if (m_options.m_nRatioPercent < 50 || m_options.m_nRatioPercent > 135) return fail("the capacity ratio runs from 50 to 135 %");
        for (const auto& [name, value] : {std::pair{"default length", m_options.m_dDefaultLength}, {"main pipe length", m_options.m_dMainLength},
                                           {"joint spacing", m_options.m_dJointLength}})
            if (!(value > 0 && value <= 1000)) return fail(StrFormat("the %s must be above 0 up to 1000 m", name));
        m_strDefaultType = m_options.m_strIndoorType.empty() ? "Duct" : m_options.m_strIndoorType;
        if (m_options.m_strIndoorType.empty() && !m_selector.IsTypeAvailable(m_strDefaultType)) {
            for (const std::string& type : m_offeredTypes)
                if (type != "NewWind" && m_selector.IsTypeAvailable(type)) {
                    m_strDefaultType = type;
                    break;
                }
        }
        if (!m_options.m_strIndoorType.empty()) m_strDefaultType = OfferedType(m_options.m_strIndoorType);
        if (m_strDefaultType.empty() || !m_selector.IsTypeAvailable(m_strDefaultType) || m_strDefaultType == "NewWind")
            return fail(m_options.m_strIndoorType.empty() ? std::string("the range offers no indoor type to propose")
                                                          : "the range offers no indoor type " + Quoted(m_options.m_strIndoorType));
        for (const auto& [from, to] : m_options.m_typeSubstitutes) {
            const std::string type = OfferedType(to);
            if (type.empty()) return fail("the range offers no indoor type " + Quoted(to) + " to take for " + Quoted(from));
            m_substitutes[from] = type;
        }
        return true;
    }

    // The range's own spelling of an indoor type word, case aside; "" when the range does not offer it.
    std::string OfferedType(const std::string& strWord) const {
        for (const std::string& type : m_offeredTypes)
            if (EqualsNoCase(type, strWord) && type != "NewWind" && m_selector.IsTypeAvailable(type)) return type;
        return "";
    }

    // What only the catalogue and the range can tell: room types and indoor types. A row they
    // cannot serve is left out with its reason; an indoor type the range lacks takes its substitute.
    void CheckRows(const CRoomSchedule& schedule) {
        for (const CScheduleRoom& room : schedule.m_rooms) {
            auto fault = [&](const std::string& why) {
                m_rowFaults.insert(&room);
                Progress(2);
                Find(room, RoomWhat(room), why);
            };
            if (room.m_dArea) {
                // A schedule written in another catalogue language names its room types so.
                std::string type = room.m_strRoomType;
                if (m_selector.GetRoomLoad(true, 1.0, type) <= 0) type = RoomTypeInLanguage(m_context.Database(), type, m_context.CatalogueLanguage());
                if (type.empty() || m_selector.GetRoomLoad(true, 1.0, type) <= 0) {
                    fault("unknown room type " + Quoted(room.m_strRoomType));
                    continue;
                }
                m_roomTypes[&room] = type;
            }
            std::string type = room.m_strIndoorType.empty() ? m_strDefaultType : OfferedType(room.m_strIndoorType);
            if (EqualsNoCase(room.m_strIndoorType, "NewWind")) {
                fault("fresh-air units are not proposed from a schedule; add them in the diagram");
                continue;
            }
            if (type.empty()) {
                if (const std::string substitute = SubstituteOf(room.m_strIndoorType); !substitute.empty()) {
                    type = substitute;
                    m_pProposal->m_substitutions.push_back(
                        {room.m_nLine, RoomWhat(room), "takes " + Quoted(type) + " for " + Quoted(room.m_strIndoorType) + ", which the range does not offer"});
                }
            }
            if (type.empty()) {
                fault("the range offers no indoor type " + Quoted(room.m_strIndoorType));
                continue;
            }
            m_indoorTypes[&room] = type;
            // Cooling-only models are in no model list.
            if (m_outdoor.empty()) fault("the range's model lists offer no outdoor model");
        }
    }

    // The type the options give for a type word the range lacks ("*" stands for any), "" for none.
    std::string SubstituteOf(const std::string& strWord) const {
        for (const auto& [from, to] : m_substitutes)
            if (EqualsNoCase(from, strWord)) return to;
        auto any = m_substitutes.find("*");
        return any == m_substitutes.end() ? "" : any->second;
    }

    bool Servable(const CScheduleRoom& room) const { return !m_rowFaults.count(&room); }

    void Progress(int nSteps) {
        if (m_bCancelled) return;
        m_nDone += nSteps;
        if (m_options.m_progress && !m_options.m_progress(m_nDone, m_nTotal)) m_bCancelled = true;
    }

    void ReadOutdoorModels() {
        COtherModelSelDlgModel offered(m_context, m_settings, m_settings.m_strSeries, true);
        for (const std::string& name : offered.Models()) {
            const CDeviceODUInfo* p = m_doc.GetSystemList()->GetODURecord(name);
            if (!p) continue;
            const double c = m_bCooling ? p->m_dCoolCap : p->m_dHeatCap;
            m_outdoor.push_back({c, p->m_dCoolCap, p->m_nMaxIDUs});
            m_dLargestOutdoor = std::max(m_dLargestOutdoor, c);
        }
    }

    // Whether some outdoor model could carry that much at the chosen ratio (the lower ratio limit
    // is the builder's to judge).
    bool MightFit(double dCapacity, int nUnits) const {
        return std::any_of(m_outdoor.begin(), m_outdoor.end(), [&](const CRangeModel& m) {
            return m.m_dCapacity * m_options.m_nRatioPercent / 100 + 1e-9 >= dCapacity && m.m_nMaxUnits >= nUnits;
        });
    }

    // Unit names are room names, unique in the project: a room name used in several zones gets
    // its zone, a room with several units a number.
    void NameUnits(const CRoomSchedule& schedule) {
        std::map<std::string, int> uses;
        for (const CScheduleRoom& room : schedule.m_rooms) ++uses[room.m_strRoom];
        for (const CScheduleRoom& room : schedule.m_rooms)
            m_baseNames[&room] = uses[room.m_strRoom] > 1 ? room.m_strRoom + " (" + room.m_strZone + ")" : room.m_strRoom;
    }

    std::string FreeName(const std::string& strBase, bool bSubsystem) {
        std::set<std::string>& taken = bSubsystem ? m_subsystemNames : m_unitNames;
        const CAirConditionSystem& list = *m_doc.GetSystemList();
        const std::set<std::string>& inUse = bSubsystem ? m_options.m_subsystemNamesInUse : m_options.m_namesInUse;
        auto used = [&](const std::string& s) {
            return taken.count(s) || inUse.count(s) || (bSubsystem ? list.IsSubsystemNameUsed(s) : list.IsNameUsed(s));
        };
        std::string name = strBase;
        for (int k = 2; used(name); ++k) name = strBase + StrFormat(" (%d)", k);
        taken.insert(name);
        return name;
    }

    void Find(const CScheduleRoom& room, const std::string& strWhat, const std::string& strReason) {
        m_pProposal->m_findings.push_back({room.m_nLine, strWhat, strReason});
    }

    // The room's units with the models an estimate of their runs would get.
    bool PlanRoom(const CScheduleRoom& room, CRoomPlan& plan) {
        const std::string& type = m_indoorTypes.at(&room);
        const double dLoad = room.m_dArea ? m_selector.GetRoomLoad(m_bCooling, *room.m_dArea, m_roomTypes.at(&room)) / 1000 : *room.m_dLoad;
        const double dLength = room.m_dLength.value_or(m_options.m_dDefaultLength);
        const double dHeight = std::fabs(room.m_dHeight);
        const double dRequired = m_selector.GetRequiredCapacity(dLoad, m_options.m_dMainLength + dHeight + dLength, dHeight);
        m_scope.ClearMessages();
        if (!(dRequired > 0)) {
            Find(room, RoomWhat(room), "its load cannot be corrected for its pipe run and height");
            return false;
        }
        const int nFrom = room.m_nUnits.value_or(1), nTo = room.m_nUnits.value_or(kMaxUnitsPerRoom);
        const double dValue = room.m_dArea ? *room.m_dArea : *room.m_dLoad;
        for (int n = nFrom; n <= nTo; ++n) {
            // Each unit's share is kept to two decimals: a share that rounds to nothing is no unit.
            if (RoundTo2(dValue / n) <= 0) {
                Find(room, RoomWhat(room), StrFormat("its %s of %.2f shared by %d units rounds to 0", room.m_dArea ? "area" : "load", dValue, n));
                return false;
            }
            const std::string model = RecommendCoveringIndoor(m_doc, type, dRequired / n, &m_recommended);
            m_scope.ClearMessages();
            const CDeviceIDUInfo* p = model.empty() ? nullptr : m_doc.GetSystemList()->GetIDURecord(model);
            if (!p) continue;
            plan.m_pRoom = &room;
            for (int k = 1; k <= n; ++k) {
                const std::string& base = m_baseNames[&room];
                plan.m_units.push_back({&room, FreeName(n == 1 ? base : base + StrFormat(" %d", k), false), type,
                                        dValue / n, m_bCooling ? p->m_dCoolCap : p->m_dHeatCap, dLength});
            }
            return true;
        }
        Find(room, RoomWhat(room),
             room.m_nUnits ? StrFormat("no %s model covers %.2f kW a unit on %d units", type.c_str(), dRequired / nFrom, nFrom)
                           : StrFormat("no %s model covers its %.2f kW, even on %d units", type.c_str(), dRequired, kMaxUnitsPerRoom));
        return false;
    }

    enum class EFailure {
        None,
        TooLarge,  // for any outdoor model at the ratio, or for the piping limits: fewer rooms would do
        TooSmall,  // below what the outdoor models carry: more rooms would do
        Culprits,  // the system check names rooms
        Other,
    };

    struct CBuildAttempt {
        bool m_bBuilt = false;
        EFailure m_failure = EFailure::None;
        std::map<const CRoomPlan*, std::string> m_culprits;  // rooms the check named, with their reason
        double m_dConnected = 0;  // kW of a failed build's units
        int m_nUnits = 0;
        std::string m_strFault;
        json m_subsystem;
        CProposedSubsystem m_result;
    };

    CPipingLimits RangeLimits() const {
        std::vector<double> capacities;
        for (const CRangeModel& model : m_outdoor) capacities.push_back(model.m_dCoolCap);
        return MostLenientLimits(m_settings.m_strRefrigerant, capacities);
    }

    // Why no group can serve the room, judged on the room alone; "" when some group might.
    // bAloneOnly: its run after the first joint rules out any joint, so only a subsystem of its own might.
    // Its height and run, before any model is looked for.
    std::string LimitFault(const CScheduleRoom& room) const {
        if (m_outdoor.empty()) return "";
        const CPipingLimits limits = RangeLimits();
        const double dHeight = room.m_dHeight;
        const double dHeightLimit = dHeight < 0 ? limits.m_dUp : limits.m_dDown;
        if (std::fabs(dHeight) > dHeightLimit + 1e-9)
            return StrFormat("its height difference of %.1f m to the outdoor unit is beyond the range's limit of %.0f m", dHeight, dHeightLimit);
        const double dRun = m_options.m_dMainLength + std::ceil(std::fabs(dHeight)) + room.m_dLength.value_or(m_options.m_dDefaultLength);
        if (dRun > limits.m_dRun + 1e-9)
            return StrFormat("its run of %.1f m from the outdoor unit is beyond the range's limit of %.0f m", dRun, limits.m_dRun);
        return "";
    }

    // Its units' load, once planned.
    std::string OwnFault(const CRoomPlan& plan, bool& bAloneOnly) const {
        bAloneOnly = false;
        if (m_outdoor.empty()) return "";
        const CPipingLimits limits = RangeLimits();
        const double dLength = plan.m_units.front().m_dLength;
        if (!MightFit(plan.Capacity(), static_cast<int>(plan.m_units.size())))
            return StrFormat("its %zu units carry %.2f kW, more than the range's largest outdoor model takes at %d %%", plan.m_units.size(),
                             plan.Capacity(), m_options.m_nRatioPercent);
        bAloneOnly = plan.m_units.size() == 1 && dLength > limits.m_dAfterFirst + 1e-9;
        if (plan.m_units.size() > 1 && dLength > limits.m_dAfterFirst + 1e-9)
            return StrFormat("its %.1f m from the first joint is beyond the range's limit of %.0f m after the first joint", dLength,
                             limits.m_dAfterFirst);
        return "";
    }

    void ProposeZone(const std::string& strZone) {
        std::vector<std::unique_ptr<CRoomPlan>>& plans = m_plans[strZone];
        CPart rooms, alone;
        for (const CScheduleRoom& room : m_pSchedule->m_rooms) {
            if (room.m_strZone != strZone || !Servable(room)) continue;
            if (const std::string fault = LimitFault(room); !fault.empty()) {
                Progress(2);
                Find(room, RoomWhat(room), fault);
                continue;
            }
            auto plan = std::make_unique<CRoomPlan>();
            const bool bPlanned = PlanRoom(room, *plan);
            Progress(1);
            if (!bPlanned) {
                Progress(1);
                continue;
            }
            bool bAloneOnly = false;
            if (const std::string fault = OwnFault(*plan, bAloneOnly); !fault.empty()) {
                LeaveOutRoom(*plan, fault);
                continue;
            }
            for (const CUnitPlan& unit : plan->m_units) m_unitRoom[unit.m_strName] = plan.get();
            (bAloneOnly ? alone : rooms).push_back(plan.get());
            if (bAloneOnly)
                m_culpritReasons[plan.get()] = StrFormat("its %.1f m from the first joint is beyond the range's limit of %.0f m after the first joint",
                                                         plan->m_units.front().m_dLength, RangeLimits().m_dAfterFirst);
            plans.push_back(std::move(plan));
        }
        std::vector<CBuilt> built;
        CPart suspects = alone;
        GroupRooms(rooms, strZone, true, built, suspects);
        // Rooms a group's check named, and rooms that can only stand alone: among themselves, each
        // reported with its own reason when that fails too.
        if (!suspects.empty()) {
            std::sort(suspects.begin(), suspects.end(), [](const CRoomPlan* a, const CRoomPlan* b) { return a->m_pRoom->m_nLine < b->m_pRoom->m_nLine; });
            CPart stillOut;
            GroupRooms(suspects, strZone, false, built, stillOut);
        }
        std::sort(built.begin(), built.end(), [](const CBuilt& a, const CBuilt& b) { return a.m_nLine < b.m_nLine; });
        for (size_t i = 0; i < built.size(); ++i) {
            CProposedSubsystem& result = built[i].m_attempt.m_result;
            json& subsystem = built[i].m_attempt.m_subsystem;
            result.m_strZone = strZone;
            result.m_strName = FreeName(built.size() == 1 ? strZone : strZone + StrFormat("-%zu", i + 1), true);
            subsystem["name"] = result.m_strName;
            m_pProposal->m_subsystems.push_back(std::move(result));
            m_built.push_back(std::move(subsystem));
        }
    }

    struct CBuilt {
        int m_nLine = 0;  // of the group's first room
        CPart m_group;
        CBuildAttempt m_attempt;
    };

    // Groups the rooms into subsystems: from as few groups as the largest outdoor model could carry,
    // a group too large split in two, one too small merged with the lightest built group. With
    // bIsolate, rooms a group's check names (a run or height beyond a limit) leave it for suspects;
    // without, they are reported with their reason.
    void GroupRooms(const CPart& rooms, const std::string& strZone, bool bIsolate, std::vector<CBuilt>& built, CPart& suspects) {
        if (rooms.empty()) return;
        int nMostUnits = 0;
        for (const CRangeModel& model : m_outdoor) nMostUnits = std::max(nMostUnits, model.m_nMaxUnits);
        const double dCarried = m_dLargestOutdoor * m_options.m_nRatioPercent / 100;
        const size_t nGroups = std::min(rooms.size(), static_cast<size_t>(std::max(
                                                          {1.0, std::ceil(Sum(rooms) / std::max(dCarried, 1e-9) - 1e-9),
                                                           std::ceil(static_cast<double>(Units(rooms)) / std::max(nMostUnits, 1))})));
        std::deque<CPart> pending;
        for (CPart& run : FewestGroups(rooms, nGroups)) pending.push_back(std::move(run));
        std::vector<std::pair<CPart, std::string>> small;  // too little for any outdoor model, with the reason
        while (!pending.empty()) {
            if (m_bCancelled) return;
            CPart group = std::move(pending.front());
            pending.pop_front();
            CBuildAttempt attempt = TakeAttempt(group);
            if (attempt.m_failure == EFailure::None) {
                Progress(static_cast<int>(group.size()));
                built.push_back({group.front()->m_pRoom->m_nLine, group, std::move(attempt)});
                continue;
            }
            if (attempt.m_failure == EFailure::Culprits) {
                CPart rest;
                for (const CRoomPlan* p : group) {
                    auto it = attempt.m_culprits.find(p);
                    if (it == attempt.m_culprits.end()) {
                        rest.push_back(p);
                    } else if (bIsolate) {
                        suspects.push_back(p);
                        m_culpritReasons.emplace(p, it->second);
                    } else {
                        LeaveOutRoom(*p, it->second);
                    }
                }
                if (!rest.empty()) pending.push_front(std::move(rest));
                continue;
            }
            if (attempt.m_failure == EFailure::TooLarge && group.size() > 1) {
                // The last rooms go on to the next group, so the zone keeps to about as few
                // subsystems as its load needs; the last group passes them to a new one.
                const size_t nKeep = RoomsToKeep(group, attempt);
                CPart tail(group.begin() + static_cast<std::ptrdiff_t>(nKeep), group.end());
                group.resize(nKeep);
                if (pending.empty()) {
                    pending.push_back(std::move(tail));
                } else {
                    tail.insert(tail.end(), pending.front().begin(), pending.front().end());
                    pending.front() = std::move(tail);
                }
                pending.push_front(std::move(group));
                continue;
            }
            if (attempt.m_failure != EFailure::TooSmall && group.size() > 1) {
                std::vector<CPart> halves = BalancedRuns(group, 2);
                pending.push_front(std::move(halves[1]));
                pending.push_front(std::move(halves[0]));
                continue;
            }
            if (attempt.m_failure == EFailure::TooSmall) {
                small.emplace_back(std::move(group), ReasonOf(attempt.m_strFault));
                continue;
            }
            LeaveOut(group, strZone, attempt);
        }
        m_attempts.clear();
        // A group too small: with the lightest group built here, as one subsystem or two.
        for (auto& [group, reason] : small) {
            if (m_bCancelled) return;
            if (!ResolveSmall(group, built)) {
                CBuildAttempt failed;
                failed.m_strFault = reason;
                LeaveOut(group, strZone, failed);
            }
        }
    }

    size_t RoomsToKeep(const CPart& group, const CBuildAttempt& attempt) const {
        int nMostUnits = 0;
        for (const CRangeModel& model : m_outdoor) nMostUnits = std::max(nMostUnits, model.m_nMaxUnits);
        return FirstRoomsThatFit(group, attempt.m_dConnected, attempt.m_nUnits, m_dLargestOutdoor * m_options.m_nRatioPercent / 100, nMostUnits);
    }

    // A zone of a few subsystems is grouped again with one group more while a group is too large
    // (neighbours in the schedule together, else by load), so it takes as few subsystems as it
    // can; a larger zone splits only its groups that are too large.
    std::vector<CPart> FewestGroups(const CPart& rooms, size_t nGroups) {
        constexpr size_t kRegroupUpTo = 8;
        std::vector<CPart> runs = BalancedRuns(rooms, nGroups);
        if (nGroups > kRegroupUpTo) {
            // The estimate against what a built group connects: the groups sized by that, with a
            // little room, so that few are too large.
            const CBuildAttempt& probe = Attempt(runs.front());
            const double dConnected = probe.m_failure == EFailure::None ? probe.m_result.m_dConnected : probe.m_dConnected;
            const double dScale = dConnected > 0 ? std::max(1.0, dConnected / Sum(runs.front())) * 1.03 : 1.0;
            const double dCarried = m_dLargestOutdoor * m_options.m_nRatioPercent / 100;
            const size_t nScaled = static_cast<size_t>(std::ceil(Sum(rooms) * dScale / std::max(dCarried, 1e-9)));
            if (nScaled > nGroups) runs = BalancedRuns(rooms, std::min(nScaled, rooms.size()));
            return runs;
        }
        auto fits = [&](const std::vector<CPart>& groups) {
            return std::all_of(groups.begin(), groups.end(), [&](const CPart& g) {
                const EFailure failure = Attempt(g).m_failure;
                return failure != EFailure::TooLarge && failure != EFailure::Other;
            });
        };
        while (nGroups < std::min(rooms.size(), kRegroupUpTo) && !m_bCancelled && !fits(runs)) {
            if (std::vector<CPart> mixed = LoadBalanced(rooms, nGroups); fits(mixed)) return mixed;
            runs = BalancedRuns(rooms, ++nGroups);
        }
        return runs;
    }

    // Builds are kept while a zone is grouped: the first tries' groups are built once.
    const CBuildAttempt& Attempt(const CPart& group) {
        auto it = m_attempts.find(group);
        if (it == m_attempts.end()) it = m_attempts.emplace(group, TryBuild(group)).first;
        return it->second;
    }
    CBuildAttempt TakeAttempt(const CPart& group) {
        auto it = m_attempts.find(group);
        if (it == m_attempts.end()) return TryBuild(group);
        CBuildAttempt attempt = std::move(it->second);
        m_attempts.erase(it);
        return attempt;
    }

    // A group too small for any outdoor model at the ratio (or between two models' ranges): with a
    // built group of the zone, the lightest first and the heaviest last (its outdoor unit allows the
    // longest runs), as one subsystem or regrouped into two or three; else itself in two or three
    // groups that smaller models carry.
    bool ResolveSmall(const CPart& group, std::vector<CBuilt>& built) {
        constexpr size_t kCandidates = 3;
        std::vector<size_t> order;
        for (size_t i = 0; i < built.size(); ++i) order.push_back(i);
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return Sum(built[a].m_group) < Sum(built[b].m_group); });
        if (order.size() > kCandidates + 1) order.erase(order.begin() + kCandidates, order.end() - 1);
        auto byLine = [](const CRoomPlan* a, const CRoomPlan* b) { return a->m_pRoom->m_nLine < b->m_pRoom->m_nLine; };
        for (size_t i : order) {
            CPart merged = built[i].m_group;
            merged.insert(merged.end(), group.begin(), group.end());
            std::sort(merged.begin(), merged.end(), byLine);
            if (Regroup(merged, 1, built, i) || Regroup(merged, 2, built, i) || Regroup(merged, 3, built, i)) {
                Progress(static_cast<int>(group.size()));
                return true;
            }
        }
        if (Regroup(group, 2, built, built.size()) || Regroup(group, 3, built, built.size())) {
            Progress(static_cast<int>(group.size()));
            return true;
        }
        return false;
    }

    // The rooms in k groups (schedule runs, else by load), taken when every group builds: the
    // first in place of built[nReplaced] (or added), the rest added.
    bool Regroup(const CPart& rooms, size_t k, std::vector<CBuilt>& built, size_t nReplaced) {
        if (rooms.size() < k) return false;
        for (const std::vector<CPart>& groups : {BalancedRuns(rooms, k), LoadBalanced(rooms, k)}) {
            std::vector<CBuilt> made;
            for (const CPart& g : groups) {
                CBuildAttempt attempt = TryBuild(g);
                if (attempt.m_failure != EFailure::None) break;
                made.push_back({g.front()->m_pRoom->m_nLine, g, std::move(attempt)});
            }
            if (made.size() != groups.size() || made.empty()) continue;
            if (nReplaced < built.size())
                built[nReplaced] = std::move(made.front());
            else
                built.push_back(std::move(made.front()));
            for (size_t j = 1; j < made.size(); ++j) built.push_back(std::move(made[j]));
            return true;
        }
        return false;
    }

    void LeaveOutRoom(const CRoomPlan& plan, const std::string& strReason) {
        Progress(1);
        Find(*plan.m_pRoom, RoomWhat(*plan.m_pRoom), strReason);
    }

    // Reports the group's rooms: each with its own reason where a check named it before, else the group's.
    void LeaveOut(const CPart& group, const std::string& strZone, const CBuildAttempt& attempt) {
        CPart shared;
        for (const CRoomPlan* p : group) {
            if (auto earlier = m_culpritReasons.find(p); earlier != m_culpritReasons.end())
                LeaveOutRoom(*p, earlier->second);
            else
                shared.push_back(p);
        }
        if (shared.empty()) return;
        Progress(static_cast<int>(shared.size()));
        const CScheduleRoom& first = *shared.front()->m_pRoom;
        std::string what = shared.size() == 1 ? RoomWhat(first) : "zone " + Quoted(strZone);
        if (shared.size() > 1)
            what += StrFormat(", %zu rooms from ", shared.size()) + Quoted(first.m_strRoom) + " to " + Quoted(shared.back()->m_pRoom->m_strRoom);
        Find(first, what, ReasonOf(attempt.m_strFault));
    }


    // The group's units in a tree of Y-joints: each joint's two sides carry about the same load.
    json Tree(const CPart& group) {
        std::vector<const CUnitPlan*> units;
        double dHeight = 0;
        for (const CRoomPlan* p : group) {
            for (const CUnitPlan& u : p->m_units) units.push_back(&u);
            dHeight = std::max(dHeight, std::fabs(p->m_pRoom->m_dHeight));
        }
        const double dMain = m_options.m_dMainLength + std::ceil(dHeight);
        if (units.size() == 1) return Unit(*units.front(), dMain + units.front()->m_dLength);
        return Joints(units, dMain, 0);
    }

    json Joints(std::vector<const CUnitPlan*> units, double dPipe, int nDepth) {
        if (units.size() == 1) {
            const double dBefore = m_options.m_dJointLength * (nDepth - 1);
            return Unit(*units.front(), std::max(units.front()->m_dLength - dBefore, kShortestUnitPipe));
        }
        // Largest first onto the lighter side; equal loads keep schedule order.
        std::vector<size_t> order(units.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return units[a]->m_dEstimate > units[b]->m_dEstimate; });
        std::vector<size_t> sides[2];
        double dLoad[2] = {0, 0};
        for (size_t i : order) {
            const int s = dLoad[1] < dLoad[0] || (dLoad[1] == dLoad[0] && sides[1].size() < sides[0].size()) ? 1 : 0;
            sides[s].push_back(i);
            dLoad[s] += units[i]->m_dEstimate;
        }
        json branch = json::array();
        for (std::vector<size_t>& side : sides) {
            std::sort(side.begin(), side.end());
            std::vector<const CUnitPlan*> part;
            for (size_t i : side) part.push_back(units[i]);
            branch.push_back(Joints(part, m_options.m_dJointLength, nDepth + 1));
        }
        return {{"pipe", json::array({dPipe, nDepth == 0 ? 2 : 0})}, {"branch", std::move(branch)}};
    }

    json Unit(const CUnitPlan& unit, double dPipe) {
        const CScheduleRoom& room = *unit.m_pRoom;
        json j = {{"pipe", json::array({RoundTo2(dPipe), 1})}, {"unit", ""}, {"name", unit.m_strName}, {"type", unit.m_strType}};
        if (room.m_dArea) {
            j["room"] = m_roomTypes.at(&room);
            j["area"] = RoundTo2(unit.m_dShare);
        } else {
            j["load"] = RoundTo2(unit.m_dShare);
        }
        if (room.m_dHeight != 0) j["height"] = room.m_dHeight;
        if (m_doc.IsHeatRecovery()) j["boxPipe"] = json::array({kSwitchBoxPipe, 0});
        return j;
    }

    // The rooms whose own run or height the failed check names (a run after the first joint only
    // when the room's own length is over it: otherwise the tree's depth is to blame).
    bool NameCulprits(const CSubAirConditionSystem& sub, std::map<const CRoomPlan*, std::string>& culprits) {
        for (const CSelectorLogic::CCheckStage& stage : m_selector.CheckSubsystemStages(&sub)) {
            for (const auto& [name, values] : stage.m_violations) {
                auto it = m_unitRoom.find(name);
                if (it == m_unitRoom.end() || values.size() < 2) continue;
                const double dLimit = values[0], dActual = values[1];
                std::string why;
                if (stage.m_nCode == 2)
                    why = StrFormat("its run of %.1f m from the outdoor unit is over the limit of %.0f m", dActual, dLimit);
                else if (stage.m_nCode == 3 && it->second->m_units.front().m_dLength > dLimit)
                    why = StrFormat("its %.1f m from the first joint is over the limit of %.0f m", dActual, dLimit);
                else if (stage.m_nCode == 4)
                    why = StrFormat("its height difference of %.1f m to the outdoor unit is over the limit of %.0f m", dActual, dLimit);
                else if (stage.m_nCode == 5)
                    why = StrFormat("its height differs from the lowest unit's by more than the %.0f m allowed between indoor units", dLimit);
                if (!why.empty()) culprits.emplace(it->second, why);
            }
        }
        return !culprits.empty();
    }

    // Builds the group alone in a scratch project; on success its models go into the description.
    CBuildAttempt TryBuild(const CPart& group) {
        CBuildAttempt attempt;
        attempt.m_subsystem = {{"name", "Proposal"}, {"outdoor", ""}, {"tree", Tree(group)}};
        // The hot-water dialog's first option (domestic hot water), as OK there would confirm it.
        if (m_bHotWater) attempt.m_subsystem["hotWater"] = {{"option", 1}};
        for (const CRoomPlan* p : group) attempt.m_result.m_rooms.push_back(p->m_pRoom->m_strRoom);
        json description = m_header;
        description["subsystems"] = json::array({attempt.m_subsystem});
        CVeliskDoc scratch(&m_context);
        CBuildOptions options;
        options.m_bRecommendModels = true;
        options.m_nRatioPercent = m_options.m_nRatioPercent;
        options.m_pRecommended = &m_recommended;
        attempt.m_bBuilt = BuildDesign(scratch, description, attempt.m_strFault, options);
        m_scope.ClearMessages();
        if (!attempt.m_bBuilt) {
            const std::vector<std::unique_ptr<CSubAirConditionSystem>>& subs = scratch.GetSystemList()->m_subsystemList;
            const CSubAirConditionSystem* pSub = subs.empty() ? nullptr : subs.front().get();
            double dFreshAir = 0;
            const double dConnected = pSub ? m_selector.TotalIndoorCapacity(pSub, dFreshAir) : 0;
            const int nUnits = pSub ? pSub->m_pRoot->CountIDUs() : 0;
            attempt.m_dConnected = dConnected;
            attempt.m_nUnits = nUnits;
            if (attempt.m_strFault.find(".outdoor: ") != std::string::npos)
                attempt.m_failure = MightFit(dConnected, nUnits) ? EFailure::TooSmall : EFailure::TooLarge;
            else if (pSub && !pSub->m_pRoot->GetModel().empty())
                attempt.m_failure = NameCulprits(*pSub, attempt.m_culprits) ? EFailure::Culprits : EFailure::TooLarge;
            else
                attempt.m_failure = EFailure::Other;
            return attempt;
        }
        json& subsystem = attempt.m_subsystem;
        CProposedSubsystem& result = attempt.m_result;
        // Outdoor units of the hot-water series come with their generator, to be configured.
        if (!m_bHotWater && FindHotWaterGenerator(*scratch.GetSystemList()->m_subsystemList.front()->m_pRoot)) {
            m_bHotWater = true;
            return TryBuild(group);
        }
        CSubAirConditionSystem& sub = *scratch.GetSystemList()->m_subsystemList.front();
        const CDeviceNode& root = *sub.m_pRoot;
        result.m_strOutdoor = root.GetModel();
        subsystem["outdoor"] = result.m_strOutdoor;
        const CDeviceODUInfo* pOutdoor = scratch.GetSystemList()->GetODURecord(result.m_strOutdoor);
        result.m_dOutdoorCapacity = pOutdoor ? (m_bCooling ? pOutdoor->m_dCoolCap : pOutdoor->m_dHeatCap) : 0;
        result.m_dConnected = root.m_dLoad;
        std::map<std::string, std::string> models;
        const CDeviceNode* pFirst = root.m_childList.empty() ? nullptr : root.m_childList.front().get();
        std::function<void(const CDeviceNode&)> walk = [&](const CDeviceNode& node) {
            if (node.m_nKind == NODE_IDU) {
                models[node.GetName()] = node.GetModel();
                result.m_indoorModels.push_back(node.GetModel());
                result.m_dLongestRun = std::max(result.m_dLongestRun, CSelectorLogic::GetPathLength(&root, &node));
                if (pFirst && pFirst != &node) result.m_dAfterFirst = std::max(result.m_dAfterFirst, CSelectorLogic::GetPathLength(pFirst, &node));
                return;
            }
            for (const auto& child : node.m_childList) walk(*child);
        };
        walk(root);
        std::function<void(json&)> fill = [&](json& node) {
            if (node.contains("unit")) node["unit"] = models.at(node["name"].get<std::string>());
            if (node.contains("branch"))
                for (json& child : node["branch"]) fill(child);
        };
        fill(subsystem["tree"]);
        for (const CFinding& finding : FindProblems(m_context, scratch))
            if (!finding.m_strSubsystem.empty())
                result.m_findings.push_back(finding.m_strNode.empty() || finding.m_strNode == root.GetName() ? finding.m_strText
                                                                                                          : finding.m_strNode + ": " + finding.m_strText);
        // The outdoor dialog takes a model up to its upper ratio when none is large enough; the
        // proposal keeps to the chosen one.
        if (result.Ratio() > m_options.m_nRatioPercent / 100.0 + 1e-9) {
            attempt.m_bBuilt = false;
            attempt.m_failure = EFailure::TooLarge;
            attempt.m_dConnected = result.m_dConnected;
            attempt.m_nUnits = static_cast<int>(result.m_indoorModels.size());
            attempt.m_strFault = StrFormat("$.outdoor: %.2f kW connected is %.0f %% of the largest fitting outdoor model, above the chosen %d %%",
                                           result.m_dConnected, result.Ratio() * 100, m_options.m_nRatioPercent);
        }
        return attempt;
    }

    CVeliskDoc& m_doc;
    CEngineContext& m_context;
    CProposalOptions m_options;
    CContextScope m_scope;
    CSelectorLogic& m_selector;
    CProjectSettings& m_settings;
    bool m_bCooling;
    std::string m_strDefaultType;
    std::vector<std::string> m_offeredTypes;  // the indoor types of the range's model lists
    json m_header;                            // the members of every description before "subsystems"
    struct CRangeModel {
        double m_dCapacity = 0;  // on the design basis
        double m_dCoolCap = 0;   // names the piping limits' class
        int m_nMaxUnits = 0;
    };
    std::vector<CRangeModel> m_outdoor;
    double m_dLargestOutdoor = 0;
    bool m_bHotWater = false;  // the range's outdoor units have a hot-water generator
    CProposal* m_pProposal = nullptr;
    const CRoomSchedule* m_pSchedule = nullptr;
    std::map<const CScheduleRoom*, std::string> m_baseNames;
    std::map<const CScheduleRoom*, std::string> m_roomTypes;  // in the context's language
    std::set<std::string> m_unitNames, m_subsystemNames;
    std::map<std::string, std::vector<std::unique_ptr<CRoomPlan>>> m_plans;
    std::map<CPart, CBuildAttempt> m_attempts;  // builds of the zone being grouped
    std::map<std::pair<std::string, double>, std::string> m_recommended;  // type, kW a unit → model
    std::map<std::string, const CRoomPlan*> m_unitRoom;               // by unit name
    std::map<const CRoomPlan*, std::string> m_culpritReasons;        // rooms a check named, with the reason
    std::set<const CScheduleRoom*> m_rowFaults;
    std::map<const CScheduleRoom*, std::string> m_indoorTypes;        // as the range spells them
    std::map<std::string, std::string> m_substitutes;                 // type word → offered type                       // rows reported before planning
    int m_nDone = 0, m_nTotal = 0;                                    // progress: two steps a room
    bool m_bCancelled = false;
    std::vector<json> m_built;
};

}  // namespace

bool ProposeSystems(CVeliskDoc& doc, const CRoomSchedule& schedule, const CProposalOptions& options, CProposal& proposal,
                    CScheduleError& error) {
    CProposal result;
    CProposer proposer(doc, options);
    if (!proposer.Run(schedule, result, error)) {
        proposal = CProposal();
        proposal.m_bCancelled = result.m_bCancelled;
        return false;
    }
    proposal = std::move(result);
    return true;
}
