#include "design/SystemProposal.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "base/Format.h"
#include "base/MessageService.h"
#include "catalogue/DatabaseManager.h"
#include "catalogue/DeviceInfo.h"
#include "catalogue/RoomTypes.h"
#include "design/DesignBuilder.h"
#include "design/DesignWriter.h"
#include "dialogs/HydroBoxConfig.h"
#include "dialogs/OtherModelSelDlgModel.h"
#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/ProjectSettings.h"
#include "model/SubAirConditionSystem.h"
#include "output/ProjectFindings.h"
#include "selection/EngineContext.h"
#include "selection/SelectorLogic.h"

using json = nlohmann::ordered_json;

namespace {

constexpr int kMaxUnitsPerRoom = 16;
constexpr double kShortestUnitPipe = 1;  // m
constexpr double kSwitchBoxPipe = 2;     // m, heat recovery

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

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string RoomWhat(const CScheduleRoom& room) { return "room " + Quoted(room.m_strRoom) + " (zone " + Quoted(room.m_strZone) + ")"; }

// The reason of a builder fault without its JSON path.
std::string ReasonOf(const std::string& strFault) {
    const size_t n = strFault.find(": ");
    return n == std::string::npos ? strFault : strFault.substr(n + 2);
}

// Splits items, in their order, into k runs of about equal weight (none empty).
std::vector<CPart> BalancedRuns(const CPart& items, size_t k) {
    double dTotal = 0;
    for (const CRoomPlan* p : items) dTotal += p->Capacity();
    std::vector<CPart> runs(std::min(k, items.size()));
    size_t j = 0;
    double dSoFar = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const double w = items[i]->Capacity();
        const bool bMustCut = items.size() - i <= runs.size() - 1 - j;
        if (!runs[j].empty() && j + 1 < runs.size() && (bMustCut || dSoFar + w / 2 > dTotal * static_cast<double>(j + 1) / static_cast<double>(runs.size())))
            ++j;
        runs[j].push_back(items[i]);
        dSoFar += w;
    }
    return runs;
}

// Restores what proposing changes in the shared context: display units, message service, the
// current subsystem and selection, the engine's document.
class CContextScope {
public:
    CContextScope(CEngineContext& context, CVeliskDoc& doc)
        : m_context(context), m_metric(context), m_pMessages(&context.Messages()),
          m_pSubsystem(context.CurrentSubsystem()), m_pSelected(context.SelectedNode()), m_document(context.Selector(), &doc),
          m_reads(context.Database()) {
        context.SetMessageService(&m_recorder);
    }
    ~CContextScope() {
        m_context.SetMessageService(m_pMessages == &m_recorder ? nullptr : m_pMessages);
        m_context.SetCurrentSubsystem(m_pSubsystem);
        m_context.SetSelectedNode(m_pSelected);
    }
    CContextScope(const CContextScope&) = delete;
    CContextScope& operator=(const CContextScope&) = delete;
    void ClearMessages() { m_recorder.m_messages.clear(); }

private:
    CEngineContext& m_context;
    CMetricUnitsScope m_metric;
    CMessageService* m_pMessages;
    CSubAirConditionSystem* m_pSubsystem;
    CDeviceNode* m_pSelected;
    CSelectorDocumentScope m_document;
    CCatalogueReads m_reads;
    CRecordingMessageService m_recorder;
};

class CProposer {
public:
    CProposer(CVeliskDoc& doc, const CProposalOptions& options)
        : m_doc(doc), m_context(*doc.Engine()), m_options(options), m_scope(m_context, doc), m_selector(m_context.Selector()),
          m_settings(*doc.GetSettings()), m_bCooling(m_settings.IsCoolingLoad()) {}

    bool Run(const CRoomSchedule& schedule, CProposal& proposal, CScheduleError& error) {
        m_header = DesignHeader(m_doc, m_context.CatalogueLanguage(), 8);
        m_header["remote"] = {{"required", false}};
        m_offeredTypes = m_context.ApplyModelLists(m_settings);
        if (!CheckOptions(error) || !CheckRows(schedule, error)) return false;
        ReadOutdoorModels();
        proposal.m_dLargestOutdoor = m_dLargestOutdoor;
        proposal.m_nRatioPercent = m_options.m_nRatioPercent;
        m_pProposal = &proposal;
        m_pSchedule = &schedule;
        NameUnits(schedule);
        for (const std::string& zone : schedule.Zones()) ProposeZone(zone);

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
        if (!m_selector.IsTypeAvailable(m_strDefaultType) || m_strDefaultType == "NewWind")
            return fail("the range offers no indoor type " + Quoted(m_strDefaultType));
        return true;
    }

    // What only the catalogue can tell: room types and indoor types.
    bool CheckRows(const CRoomSchedule& schedule, CScheduleError& error) {
        for (const CScheduleRoom& room : schedule.m_rooms) {
            auto fail = [&](const std::string& why) {
                error = {room.m_nLine, why};
                return false;
            };
            if (room.m_dArea) {
                // A schedule written in another catalogue language names its room types so.
                std::string type = room.m_strRoomType;
                if (m_selector.GetRoomLoad(true, 1.0, type) <= 0) type = RoomTypeInLanguage(m_context.Database(), type, m_context.CatalogueLanguage());
                if (type.empty() || m_selector.GetRoomLoad(true, 1.0, type) <= 0) return fail("unknown room type " + Quoted(room.m_strRoomType));
                m_roomTypes[&room] = type;
            }
            if (room.m_strIndoorType == "NewWind") return fail("fresh-air units are not proposed from a schedule; add them in the diagram");
            if (!room.m_strIndoorType.empty() && !m_selector.IsTypeAvailable(room.m_strIndoorType))
                return fail("the range offers no indoor type " + Quoted(room.m_strIndoorType));
        }
        return true;
    }

    void ReadOutdoorModels() {
        COtherModelSelDlgModel offered(m_context, m_settings, m_settings.m_strSeries, true);
        for (const std::string& name : offered.Models()) {
            const CDeviceODUInfo* p = m_doc.GetSystemList()->GetODURecord(name);
            if (!p) continue;
            const double c = m_bCooling ? p->m_dCoolCap : p->m_dHeatCap;
            m_outdoor.emplace_back(c, p->m_nMaxIDUs);
            m_dLargestOutdoor = std::max(m_dLargestOutdoor, c);
        }
    }

    // Whether some outdoor model could carry that much at the chosen ratio (the lower ratio limit
    // is the builder's to judge).
    bool MightFit(double dCapacity, int nUnits) const {
        return std::any_of(m_outdoor.begin(), m_outdoor.end(), [&](const auto& m) {
            return m.first * m_options.m_nRatioPercent / 100 + 1e-9 >= dCapacity && m.second >= nUnits;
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
        auto used = [&](const std::string& s) { return taken.count(s) || (bSubsystem ? list.IsSubsystemNameUsed(s) : list.IsNameUsed(s)); };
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
        const std::string type = room.m_strIndoorType.empty() ? m_strDefaultType : room.m_strIndoorType;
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
        for (int n = nFrom; n <= nTo; ++n) {
            const std::string model = RecommendCoveringIndoor(m_doc, type, dRequired / n);
            m_scope.ClearMessages();
            const CDeviceIDUInfo* p = model.empty() ? nullptr : m_doc.GetSystemList()->GetIDURecord(model);
            if (!p) continue;
            plan.m_pRoom = &room;
            for (int k = 1; k <= n; ++k) {
                const std::string& base = m_baseNames[&room];
                plan.m_units.push_back({&room, FreeName(n == 1 ? base : base + StrFormat(" %d", k), false), type,
                                        (room.m_dArea ? *room.m_dArea : *room.m_dLoad) / n, m_bCooling ? p->m_dCoolCap : p->m_dHeatCap, dLength});
            }
            return true;
        }
        Find(room, RoomWhat(room),
             room.m_nUnits ? StrFormat("no %s model covers %.2f kW a unit on %d units", type.c_str(), dRequired / nFrom, nFrom)
                           : StrFormat("no %s model covers its %.2f kW, even on %d units", type.c_str(), dRequired, kMaxUnitsPerRoom));
        return false;
    }

    void ProposeZone(const std::string& strZone) {
        std::vector<std::unique_ptr<CRoomPlan>>& plans = m_plans[strZone];
        CPart rooms;
        for (const CScheduleRoom& room : m_pSchedule->m_rooms) {
            if (room.m_strZone != strZone) continue;
            const CScheduleRoom* pRoom = &room;
            auto plan = std::make_unique<CRoomPlan>();
            if (!PlanRoom(*pRoom, *plan)) continue;
            if (!MightFit(plan->Capacity(), static_cast<int>(plan->m_units.size()))) {
                Find(*pRoom, RoomWhat(*pRoom), StrFormat("its %zu units carry %.2f kW, more than the range's largest outdoor model takes at %d %%",
                                                         plan->m_units.size(), plan->Capacity(), m_options.m_nRatioPercent));
                continue;
            }
            rooms.push_back(plan.get());
            plans.push_back(std::move(plan));
        }
        if (rooms.empty()) return;
        // From as few groups as the largest outdoor model could carry, one group more each time the
        // builder finds a group too large.
        int nMostUnits = 0;
        for (const auto& model : m_outdoor) nMostUnits = std::max(nMostUnits, model.second);
        const double dCarried = m_dLargestOutdoor * m_options.m_nRatioPercent / 100;
        size_t nGroups = static_cast<size_t>(std::max({1.0, std::ceil(Sum(rooms) / dCarried - 1e-9),
                                                       std::ceil(static_cast<double>(Units(rooms)) / std::max(nMostUnits, 1))}));
        CPartition partition;
        while (!rooms.empty()) {
            nGroups = std::min(nGroups, rooms.size());
            partition = BuildPartition(BalancedRuns(rooms, nGroups), strZone, rooms.size());
            // Neighbours in the schedule stay together unless only a mixed grouping takes that few.
            if (partition.m_bMoreGroups && nGroups > 1) {
                CPartition mixed = BuildPartition(LoadBalanced(rooms, nGroups), strZone, rooms.size());
                if (!mixed.m_bMoreGroups) partition = std::move(mixed);
            }
            if (partition.m_bMoreGroups) {
                ++nGroups;
                continue;
            }
            for (const CProposalFinding& finding : partition.m_findings) m_pProposal->m_findings.push_back(finding);
            if (partition.m_leftOut.empty()) break;
            rooms.erase(std::remove_if(rooms.begin(), rooms.end(),
                                       [&](const CRoomPlan* p) {
                                           return std::find(partition.m_leftOut.begin(), partition.m_leftOut.end(), p) != partition.m_leftOut.end();
                                       }),
                        rooms.end());
            partition = {};
        }
        std::vector<std::pair<CProposedSubsystem, json>>& built = partition.m_built;
        for (size_t i = 0; i < built.size(); ++i) {
            auto& [result, subsystem] = built[i];
            result.m_strName = FreeName(built.size() == 1 ? strZone : strZone + StrFormat("-%zu", i + 1), true);
            subsystem["name"] = result.m_strName;
            m_pProposal->m_subsystems.push_back(std::move(result));
            m_built.push_back(std::move(subsystem));
        }
    }

    struct CPartition {
        std::vector<std::pair<CProposedSubsystem, json>> m_built;
        bool m_bMoreGroups = false;  // a group was too large: more groups might serve every room
        std::vector<CProposalFinding> m_findings;
        CPart m_leftOut;  // rooms of groups that no smaller group would help
    };

    CPartition BuildPartition(const std::vector<CPart>& groups, const std::string& strZone, size_t nZoneRooms) {
        CPartition partition;
        for (const CPart& group : groups) {
            CBuildAttempt attempt = TryBuild(group);
            if (attempt.m_bBuilt) {
                attempt.m_result.m_strZone = strZone;
                partition.m_built.emplace_back(std::move(attempt.m_result), std::move(attempt.m_subsystem));
                continue;
            }
            if (group.size() > 1 && attempt.m_bSmallerHelps) {
                partition.m_bMoreGroups = true;
                continue;
            }
            const CScheduleRoom& first = *group.front()->m_pRoom;
            std::string what = group.size() == 1 ? RoomWhat(first) : "zone " + Quoted(strZone);
            if (group.size() > 1 && group.size() < nZoneRooms)
                what += StrFormat(", %zu rooms from ", group.size()) + Quoted(first.m_strRoom) + " to " + Quoted(group.back()->m_pRoom->m_strRoom);
            partition.m_findings.push_back({first.m_nLine, what, ReasonOf(attempt.m_strFault)});
            partition.m_leftOut.insert(partition.m_leftOut.end(), group.begin(), group.end());
        }
        return partition;
    }

    // k groups of about equal load whatever the schedule order: largest rooms first, each onto the
    // lightest group; each group keeps schedule order.
    std::vector<CPart> LoadBalanced(const CPart& rooms, size_t k) const {
        std::vector<size_t> order(rooms.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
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
        std::sort(groups.begin(), groups.end(), [&](const CPart& a, const CPart& b) { return a.front()->m_pRoom->m_nLine < b.front()->m_pRoom->m_nLine; });
        return groups;
    }

    static double Sum(const CPart& part) {
        double d = 0;
        for (const CRoomPlan* p : part) d += p->Capacity();
        return d;
    }
    static int Units(const CPart& part) {
        int n = 0;
        for (const CRoomPlan* p : part) n += static_cast<int>(p->m_units.size());
        return n;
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

    struct CBuildAttempt {
        bool m_bBuilt = false;
        bool m_bSmallerHelps = false;  // a smaller group could pass where this one failed
        std::string m_strFault;
        json m_subsystem;
        CProposedSubsystem m_result;
    };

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
        attempt.m_bBuilt = BuildDesign(scratch, description, attempt.m_strFault, options);
        m_scope.ClearMessages();
        if (!attempt.m_bBuilt) {
            // Too much for any outdoor model, or a tree too deep for its runs or models: fewer
            // units would do. An outdoor model refused for another reason stays refused.
            const std::vector<std::unique_ptr<CSubAirConditionSystem>>& subs = scratch.GetSystemList()->m_subsystemList;
            double dFreshAir = 0;
            const double dConnected = subs.empty() ? 0 : m_selector.TotalIndoorCapacity(subs.front().get(), dFreshAir);
            const int nUnits = subs.empty() ? 0 : subs.front()->m_pRoot->CountIDUs();
            attempt.m_bSmallerHelps = attempt.m_strFault.find(".outdoor: ") == std::string::npos || !MightFit(dConnected, nUnits);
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
            attempt.m_bSmallerHelps = true;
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
    std::vector<std::pair<double, int>> m_outdoor;  // capacity, most indoor units
    double m_dLargestOutdoor = 0;
    bool m_bHotWater = false;  // the range's outdoor units have a hot-water generator
    CProposal* m_pProposal = nullptr;
    const CRoomSchedule* m_pSchedule = nullptr;
    std::map<const CScheduleRoom*, std::string> m_baseNames;
    std::map<const CScheduleRoom*, std::string> m_roomTypes;  // in the context's language
    std::set<std::string> m_unitNames, m_subsystemNames;
    std::map<std::string, std::vector<std::unique_ptr<CRoomPlan>>> m_plans;
    std::vector<json> m_built;
};

// Width of a text in a fixed-width table: wide (CJK) characters take two columns.
size_t ColumnWidth(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        n += len >= 3 ? 2 : 1;
        i += len;
    }
    return n;
}

}  // namespace

std::string CProposedSubsystem::IndoorSummary() const {
    std::vector<std::pair<std::string, int>> counts;
    for (const std::string& model : m_indoorModels) {
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == model; });
        if (it == counts.end())
            counts.emplace_back(model, 1);
        else
            ++it->second;
    }
    std::string text;
    for (const auto& [model, n] : counts) text += (text.empty() ? "" : ", ") + model + (n > 1 ? StrFormat(" × %d", n) : "");
    return text;
}

int CProposal::LowerBound() const {
    const double dCarried = m_dLargestOutdoor * m_nRatioPercent / 100;
    return dCarried > 0 ? static_cast<int>(std::ceil(m_dTotalLoad / dCarried - 1e-9)) : 0;
}

bool ProposeSystems(CVeliskDoc& doc, const CRoomSchedule& schedule, const CProposalOptions& options, CProposal& proposal,
                    CScheduleError& error) {
    CProposal result;
    CProposer proposer(doc, options);
    if (!proposer.Run(schedule, result, error)) return false;
    proposal = std::move(result);
    return true;
}

std::string ProposalSummary(const CProposal& proposal) {
    std::vector<std::vector<std::string>> rows{
        {"Subsystem", "Zone", "Rooms", "Units", "Indoor units", "Outdoor unit", "Ratio", "Longest run", "After 1st joint"}};
    for (const CProposedSubsystem& s : proposal.m_subsystems)
        rows.push_back({s.m_strName, s.m_strZone, StrFormat("%zu", s.m_rooms.size()), StrFormat("%zu", s.m_indoorModels.size()),
                        s.IndoorSummary(), s.m_strOutdoor,
                        StrFormat("%.0f %%", s.Ratio() * 100), StrFormat("%.1f m", s.m_dLongestRun), StrFormat("%.1f m", s.m_dAfterFirst)});
    std::vector<size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows)
        for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], ColumnWidth(row[i]));
    std::string text;
    for (const auto& row : rows) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i) {
            line += row[i];
            if (i + 1 < row.size()) line += std::string(widths[i] - ColumnWidth(row[i]) + 2, ' ');
        }
        text += line + "\n";
    }
    text += StrFormat("%zu subsystems carry %.2f kW; the range's largest outdoor model (%.2f kW at %d %%) needs at least %d.\n",
                      proposal.m_subsystems.size(), proposal.m_dTotalLoad, proposal.m_dLargestOutdoor, proposal.m_nRatioPercent,
                      proposal.LowerBound());
    for (const CProposedSubsystem& s : proposal.m_subsystems)
        for (const std::string& finding : s.m_findings) text += s.m_strName + ": " + finding + "\n";
    for (const CProposalFinding& f : proposal.m_findings) text += StrFormat("line %d: ", f.m_nLine) + f.m_strWhat + ": " + f.m_strReason + "\n";
    return text;
}
