/*
 * Gathers the report's figures from a document and turns them into the tagged CSV text of the
 * report. CReportBuilder walks each subsystem's device tree once per section (proposal, indoor
 * units, branches, piping, totals), counting and grouping models in ordered maps, so each list
 * comes out sorted by its key. The power and remote helpers add the electrical and remote parts.
 * The *CsvText functions write that data as lines between <tag> and </tag> lines, passing free
 * text through CsvTextField. CheckReportGate refuses a report while any unit lacks a model.
 */
#include "report/ReportData.h"

#include <map>
#include <set>
#include <string_view>

#include "base/Format.h"
#include "base/ProgramFolder.h"
#include "base/TextUtil.h"
#include "cad/DrawingFiles.h"
#include "catalogue/DatabaseManager.h"
#include "document/Project.h"
#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/ProjectSettings.h"
#include "model/SubAirConditionSystem.h"
#include "output/OutputText.h"
#include "report/PowerSupplyReportHelper.h"
#include "report/RemoteMonitorReportHelper.h"
#include "selection/EngineContext.h"
#include "selection/SelectorLogic.h"

namespace {
// Counted once per valve of each hydrobox in the proposal.
constexpr const char* kValveModel = "VLS7HD31M5";
// Under this series, water tanks without sizes leave the proposal, and the gate also checks each
// root's control flag.
constexpr const char* kHotWaterSeries = "Venos";

// Pre-order walk of a tree (pipes are not children, so they are never visited).
template <class F>
void Walk(CDeviceNode& node, F&& visit) {
    // Recursive, so the call depth grows with the tree's depth.
    visit(node);
    for (auto& pChild : node.m_childList) Walk(*pChild, visit);
}

int TypeTextNumber(const std::string& strType) {
    static const std::map<std::string, int> kTexts = {
        {"OneWayCassette", 156}, {"FourWayCassette", 157}, {"Duct", 158},         {"LowPresDuct", 159},
        {"WallMounted", 160},    {"CeilingStanding", 161}, {"FloorStand", 162},   {"NewWind", 163},
        {"Console", 297},        {"FloorStanding", 298},   {"Airhandle", 299},
        {"Compact cassette(Heat recovery series)", 320}};
    auto it = kTexts.find(strType);
    // Gives -1 for any type not listed, and Describe then gives an empty description.
    return it == kTexts.end() ? -1 : it->second;
}

// Joint models between the modules of a combined outdoor unit (the first module has none).
void CountModuleJoints(const CDeviceNode& root, const CAirConditionSystem& list, std::map<std::string, int>& counts) {
    const CDeviceODUInfo* pRecord = list.FindODURecord(root.GetModel());
    if (!pRecord || !pRecord->m_bCombination) return;
    const size_t nModules = root.GetModuleOrder(*pRecord).size();
    const std::vector<std::string> kits = ModuleBranchKits(root);
    // Joints are counted from the second kit up to the smaller of the kit and module counts: 3
    // modules with 3 kits count kits[1] and kits[2] once each.
    for (size_t i = 1; i < kits.size() && i < nModules; ++i) ++counts[kits[i]];
}

bool IsPipeless(const CDeviceNode& node) {
    // These nodes are skipped in the piping lines and in the pipe totals.
    return node.m_nKind == NODE_CHS || node.m_nKind == NODE_HYDROBOX || node.m_nKind == NODE_WATERTANK;
}

CAirConditionSystem::CCorrection CorrectionOf(const CAirConditionSystem& list, const std::string& strModel) {
    auto it = list.m_mapCorrection.find(strModel);
    // A model without a correction gets a value-initialized one; Outdoor and Indoor treat a zero
    // entry as no corrected figure.
    return it == list.m_mapCorrection.end() ? CAirConditionSystem::CCorrection{} : it->second;
}

class CReportBuilder {
public:
    // The document must have a project with settings and a system list, since all three are bound
    // as references here.
    CReportBuilder(CEngineContext& context, CVeliskDoc& document)
        : m_context(context),
          m_document(document),
          m_project(*document.GetProject()),
          m_settings(*m_project.GetSettings()),
          m_list(*m_project.GetSystemList()),
          m_locale(context.Locale()),
          m_scope(context.Selector(), &document),
          m_selector(m_scope.Selector()) {}

    CReportData Build(const std::string& strWorkFolder) {
        CReportData data;
        data.m_bMetric = m_locale.IsMetric();
        data.m_bHeatRecovery = m_settings.IsHeatRecovery();
        data.m_header = BuildReportHeader(m_context, m_settings);
        data.m_proposal = Proposal();
        data.m_condition = Condition();
        // One helper serves every subsystem; its look-ups can show messages while the report is
        // built.
        CPowerSupplyReportHelper power(m_context, m_project);
        // One set for the whole build, handed to each DrawingFileName call; every build starts
        // with an empty set.
        std::set<std::string> pictureNames;
        for (auto& pSub : m_list.m_subsystemList) {
            CReportSystem system = System(*pSub);
            // Electrical figures are added only for a document marked as electrically configured.
            if (m_document.m_bElectricConfigured) {
                system.m_bHasElectrical = true;
                system.m_electrical = power.GetElectricalFigures(*pSub);
            }
            // A subsystem name never leads the picture out of the work folder.
            system.m_strPicturePath = JoinPath(strWorkFolder, DrawingFileName(pSub->m_strName, pictureNames) + ".bmp");
            data.m_systems.push_back(std::move(system));
        }
        CRemoteMonitorReportHelper remote(m_context, m_project);
        // Both conditions are needed; otherwise m_bHasRemote stays false and no remote section is
        // written.
        if (m_document.m_bRemoteRequired && remote.HasConfiguration()) {
            data.m_bHasRemote = true;
            data.m_remote = remote.GetRemoteLines();
        }
        return data;
    }

private:
    // Each figure is converted to the locale's display units before it is stored.
    CReportFigure Capacity(double dKw) const { return CReportFigure::Of(m_locale.CapacityToDisplay(dKw)); }
    CReportFigure Length(double dMetres) const { return CReportFigure::Of(m_locale.LengthToDisplay(dMetres)); }
    CReportFigure Temperature(float fCelsius) const {
        return CReportFigure::Of(m_locale.TempToDisplay(static_cast<double>(fCelsius)), 6);
    }
    std::string Size(double dDia) const { return m_locale.PipeSizeText(dDia); }

    // "Of the catalogue" means a record read from a catalogue row: the indoor cache hands out a
    // default record (with no name) for any model it does not know.
    std::string Describe(const std::string& strModel, const std::string& strType) {
        // Tried in order: a named outdoor record gives text 260, and a named indoor record gives
        // the text for its type. Anything else is looked up in the database as a branch type in
        // the settings' language.
        const CDeviceODUInfo* pOutdoor = m_list.GetODURecord(strModel);
        if (pOutdoor && !pOutdoor->m_strName.empty()) return m_context.Text(260);
        const CDeviceIDUInfo* pIndoor = m_list.GetIDURecord(strModel);
        if (pIndoor && !pIndoor->m_strName.empty()) {
            const int nText = TypeTextNumber(strType);
            return nText < 0 ? std::string() : m_context.Text(nText);
        }
        return m_context.Database().GetBranchTypeDescription(strModel, m_context.Settings().GetLanguage());
    }

    std::vector<CReportProposalLine> Proposal() {
        const bool bHotWaterSeries = m_settings.GetSeries() == kHotWaterSeries;
        std::map<std::string, int> counts;
        std::map<std::string, std::string> types;  // model → type word of its first unit
        for (auto& pSub : m_list.m_subsystemList) {
            if (!pSub->m_pRoot) continue;
            Walk(*pSub->m_pRoot, [&](CDeviceNode& node) {
                // Each visited node's control info is dereferenced, so every node in the tree must
                // carry one.
                const CControlUnitInfo& control = *node.m_pControlInfo;
                // Under the hot-water series, a water tank without sizes is neither counted nor
                // typed.
                if (bHotWaterSeries && node.m_nKind == NODE_WATERTANK && !control.m_bHasSizes) return;
                ++counts[control.m_strModel];
                // emplace keeps the first unit's type for a model; later units of the same model
                // do not change it.
                types.emplace(control.m_strModel, node.m_strType);
                if (node.m_nKind == NODE_HYDROBOX && control.m_nValveCount >= 1)
                    counts[kValveModel] += control.m_nValveCount;
            });
            // Module joints of a combined outdoor unit are added to the same counts.
            CountModuleJoints(*pSub->m_pRoot, m_list, counts);
        }
        std::vector<CReportProposalLine> lines;
        // The map orders the lines by model text.
        for (const auto& [strModel, nCount] : counts) {
            auto it = types.find(strModel);
            // Models that entered only through the valve or joint counts have no type and are
            // described with an empty one.
            lines.push_back({nCount, strModel, Describe(strModel, it == types.end() ? std::string() : it->second)});
        }
        return lines;
    }

    CReportCondition Condition() const {
        const CProjectSettings& s = m_settings;
        CReportCondition c;
        c.m_bMetric = m_locale.IsMetric();
        c.m_inCoolDry = Temperature(s.m_fInCoolDry);
        c.m_inCoolWet = Temperature(s.m_fInCoolWet);
        // The humidity is stored as is, with no unit conversion.
        c.m_inCoolHumidity = CReportFigure::Of(static_cast<double>(s.m_fInCoolRH));
        c.m_outCoolDry = Temperature(s.m_fOutCoolDry);
        c.m_inHeatDry = Temperature(s.m_fInHeatDry);
        c.m_outHeatDry = Temperature(s.m_fOutHeatDry);
        c.m_outHeatWet = Temperature(s.m_fOutHeatWet);
        c.m_outHeatHumidity = CReportFigure::Of(static_cast<double>(s.m_fOutHeatRH));
        c.m_nFrequency = s.m_nFrequency;
        c.m_strRefrigerant = s.GetRefrigerant();
        return c;
    }

    CReportSystem System(CSubAirConditionSystem& subsystem) {
        CReportSystem system;
        system.m_strName = subsystem.m_strName;
        if (subsystem.m_pRoot) {
            system.m_bHasTree = true;
            system.m_outdoor = Outdoor(*subsystem.m_pRoot);
            system.m_indoor = Indoor(*subsystem.m_pRoot);
            system.m_branches = Branches(*subsystem.m_pRoot);
            system.m_piping = Piping(*subsystem.m_pRoot);
            system.m_pipeTotals = PipeTotals(*subsystem.m_pRoot);
        }
        // The refrigerant and the additional charge are filled even for a subsystem without a
        // tree.
        system.m_strRefrigerant = m_settings.GetRefrigerant();
        system.m_charge = CReportFigure::Of(m_selector.GetAdditionalCharge(&subsystem), 6);
        return system;
    }

    CReportOutdoor Outdoor(const CDeviceNode& root) {
        CReportOutdoor out;
        out.m_strModel = root.GetModel();
        const CDeviceODUInfo* pRecord = m_list.GetODURecord(out.m_strModel);
        const double dCool = pRecord ? pRecord->m_dCoolCap : 0;
        const double dHeat = pRecord ? pRecord->m_dHeatCap : 0;
        const CAirConditionSystem::CCorrection corrected = CorrectionOf(m_list, out.m_strModel);
        // Truncated: 28 kW gives 10, and 33.5 kW gives 335 / 28 = 11.96, so 11; an unknown model
        // gives 0.
        out.m_nHorsepower = static_cast<int>(dCool * 10 / 28);
        auto mode = [&](double dRated, double dPower, double dCorrected, double dCorrectedPower) {
            CReportOutdoorMode m;
            m.m_capacity = Capacity(dRated);
            m.m_power = CReportFigure::Of(dPower);
            // With a zero correction the corrected figures stay as default-built.
            if (dCorrected != 0) {
                m.m_correctedCapacity = Capacity(dCorrected);
                m.m_correctedPower = CReportFigure::Of(dCorrectedPower);
            }
            return m;
        };
        // Correction entries 3 and 4 feed cooling and entries 5 and 6 feed heating; Indoor reads
        // entries 0 to 2.
        out.m_cool = mode(dCool, pRecord ? pRecord->m_dRatedCoPower : 0, corrected[3], corrected[4]);
        out.m_heat = mode(dHeat, pRecord ? pRecord->m_dRatedHtPower : 0, corrected[5], corrected[6]);
        return out;
    }

    std::vector<CReportIndoorLine> Indoor(CDeviceNode& root) {
        std::map<std::string, int> counts;
        Walk(root, [&](CDeviceNode& node) {
            // Only indoor-unit nodes are counted; the root and the branches are skipped.
            if (node.m_nKind == NODE_IDU) ++counts[node.GetModel()];
        });
        std::vector<CReportIndoorLine> lines;
        for (const auto& [strModel, nCount] : counts) {
            const CDeviceIDUInfo* pRecord = m_list.GetIDURecord(strModel);
            if (!pRecord) continue;  // not in the catalogue: no line
            const CAirConditionSystem::CCorrection corrected = CorrectionOf(m_list, strModel);
            CReportIndoorLine line;
            line.m_strModel = strModel;
            line.m_nCount = nCount;
            line.m_cool = Capacity(pRecord->m_dCoolCap);
            line.m_heat = Capacity(pRecord->m_dHeatCap);
            // The sensible capacity is looked up only when the model has a corrected cooling
            // capacity.
            if (corrected[0] != 0) {
                line.m_correctedCool = Capacity(corrected[0]);
                line.m_sensible = Capacity(m_selector.GetIduValue("SC", strModel, 0, 35.0, 27));
                line.m_correctedSensible = Capacity(corrected[1]);
                line.m_correctedHeat = Capacity(corrected[2]);
            }
            lines.push_back(std::move(line));
        }
        return lines;
    }

    std::vector<CReportCountLine> Branches(CDeviceNode& root) const {
        std::map<std::string, int> counts;
        Walk(root, [&](CDeviceNode& node) {
            // Any node kind numbered from NODE_BRANCH2 to NODE_HEADER10 is counted, so the kinds
            // in that range must stay contiguous.
            if (node.m_nKind >= NODE_BRANCH2 && node.m_nKind <= NODE_HEADER10) ++counts[node.GetModel()];
        });
        CountModuleJoints(root, m_list, counts);
        std::vector<CReportCountLine> lines;
        for (const auto& [strModel, nCount] : counts) lines.push_back({strModel, nCount});
        return lines;
    }

    // Sizes (liquid, then high-pressure gas and gas in heat recovery, else gas and "-"), length, elbows.
    CReportPipeLine PipeLine(const std::string& strName, double dGas, double dLiquid, double dThird, bool bThree,
                             double dLength, int nElbows) const {
        CReportPipeLine line;
        line.m_strName = strName;
        line.m_strSize1 = Size(dLiquid);
        line.m_strSize2 = bThree ? Size(dThird) : Size(dGas);
        line.m_strSize3 = bThree ? Size(dGas) : std::string("-");
        line.m_length = Length(dLength);
        // Every line built here has an elbow count; the hydrobox and tank lines set the flag to
        // false and print "-".
        line.m_bHasElbows = true;
        line.m_nElbows = nElbows;
        return line;
    }

    std::vector<CReportPipeLine> Piping(CDeviceNode& root) const {
        const bool bHeatRecovery = m_settings.IsHeatRecovery();
        std::vector<CReportPipeLine> lines;
        for (auto& pChild : root.m_childList) {
            if (pChild->m_nKind != NODE_HYDROBOX) continue;
            const CControlUnitInfo& control = *pChild->m_pControlInfo;
            // The water pipe line of a hydrobox lists the second water diameter, then the first,
            // with no length and no elbows.
            lines.push_back({m_context.Text(232), Size(control.m_dWaterDia2), Size(control.m_dWaterDia1), "-", {}, false, 0});
            for (auto& pTank : pChild->m_childList) {
                if (pTank->m_nKind != NODE_WATERTANK) continue;
                const CControlUnitInfo& tank = *pTank->m_pControlInfo;
                // Only the first water tank under the hydrobox is looked at, and its line needs
                // both size texts.
                if (tank.m_bHasSizes && !tank.m_strSizeMm.empty() && !tank.m_strSizeInch.empty())
                    lines.push_back({m_context.Text(233), "mm:" + tank.m_strSizeMm + " inch:" + tank.m_strSizeInch, "-",
                                     "-", {}, false, 0});
                break;
            }
        }
        // The main pipe is the first child's pipe, named with text 263 for an indoor unit and 264
        // otherwise; the root's other direct children appear neither here nor in the groups.
        if (!root.m_childList.empty()) {
            const CDeviceNode& first = *root.m_childList.front();
            double d1 = 0, d2 = 0;
            first.GetDiameters(d1, d2);
            lines.push_back(PipeLine(m_context.Text(first.m_nKind == NODE_IDU ? 263 : 264), d1, d2, first.GetDia3(),
                                     bHeatRecovery, first.GetLength(), first.GetElbows()));
        }

        struct CGroup {
            double m_d1 = 0, m_d2 = 0, m_d3 = 0;
            double m_dLength = 0;
            int m_nElbows = 0;
        };
        // Groups are keyed by each diameter's two-decimal text, so 9.52 and 9.524 share a group.
        // Keys sort as text, which puts "15.88" before "9.52".
        std::map<std::vector<std::string>, CGroup> groups;
        auto add = [&](std::vector<double> dias, double dLength, int nElbows) {
            std::vector<std::string> key;
            for (double d : dias) key.push_back(StrFormat("%.2f", d));
            // Lengths and elbows add up, while the diameters are overwritten by the last node
            // added. Example: two 15.88/9.52 nodes of 3 m and 4 m, with 1 and 2 elbows, give one
            // line of 7 m and 3 elbows.
            CGroup& g = groups[key];
            g.m_d1 = dias[0];
            g.m_d2 = dias[1];
            g.m_d3 = dias.size() > 2 ? dias[2] : 0;
            g.m_dLength += dLength;
            g.m_nElbows += nElbows;
        };
        Walk(root, [&](CDeviceNode& node) {
            // Skips the root, its direct children and the pipeless nodes.
            if (&node == &root || node.m_pParent == &root || IsPipeless(node)) return;
            double d1 = 0, d2 = 0;
            node.GetDiameters(d1, d2);
            if (bHeatRecovery) {
                add({d1, d2, node.GetDia3()}, node.GetLength(), node.GetElbows());
                // In heat recovery, an indoor unit also adds its two CHS diameters as a separate
                // two-size group over the same length.
                if (node.m_nKind == NODE_IDU) add({node.m_dChsDia1, node.m_dChsDia2}, node.GetLength(), node.GetElbows());
            } else {
                add({d1, d2}, node.GetLength(), node.GetElbows());
            }
        });
        for (const auto& [key, g] : groups)
            lines.push_back(PipeLine(m_context.Text(265), g.m_d1, g.m_d2, g.m_d3, key.size() > 2, g.m_dLength, g.m_nElbows));
        return lines;
    }

    std::vector<CReportPipeTotal> PipeTotals(CDeviceNode& root) const {
        const bool bHeatRecovery = m_settings.IsHeatRecovery();
        struct CEntry {
            double m_dDia = 0;
            double m_dLength = 0;
            int m_nElbows = 0;
        };
        std::map<std::string, CEntry> entries;  // by the diameter's two-decimal text
        auto add = [&](double dDia, double dLength, int nElbows) {
            CEntry& e = entries[StrFormat("%.02f", dDia)];
            e.m_dDia = dDia;
            e.m_dLength += dLength;
            e.m_nElbows += nElbows;
        };
        // Unlike Piping, this includes the root's direct children.
        Walk(root, [&](CDeviceNode& node) {
            if (&node == &root || IsPipeless(node)) return;
            double d1 = 0, d2 = 0;
            node.GetDiameters(d1, d2);
            const double dLength = node.GetLength();
            const int nElbows = node.GetElbows();
            // A node's length and elbows are counted once for each of its diameters. A 15.88/9.52
            // node adds its 3 m to both totals, and two equal diameters add it twice to one total.
            add(d1, dLength, nElbows);
            add(d2, dLength, nElbows);
            if (bHeatRecovery) {
                // A zero third diameter is totalled under "0.00" like any other diameter.
                add(node.GetDia3(), dLength, nElbows);
                if (node.m_nKind == NODE_IDU) {
                    add(node.m_dChsDia1, dLength, nElbows);
                    add(node.m_dChsDia2, dLength, nElbows);
                }
            }
        });
        std::vector<CReportPipeTotal> totals;
        // The totals come out in the text order of the diameter keys.
        for (const auto& [key, e] : entries) totals.push_back({Size(e.m_dDia), Length(e.m_dLength), e.m_nElbows, e.m_dDia});
        return totals;
    }

    CEngineContext& m_context;
    CVeliskDoc& m_document;
    CProject& m_project;
    CProjectSettings& m_settings;
    CAirConditionSystem& m_list;
    const CLocaleInfo& m_locale;
    CSelectorDocumentScope m_scope;  // the process's engine answers for this document meanwhile
    CSelectorLogic& m_selector;
};

class CCsvText {
public:
    void Line(const std::string& text) {
        // Each line ends with CR LF, and each tag is a line of its own.
        m_text += text;
        m_text += "\r\n";
    }
    void Open(const char* tag) { Line(std::string("<") + tag + ">"); }
    void Close(const char* tag) { Line(std::string("</") + tag + ">"); }
    // Returned by reference, so callers can replace the text, append whole sections or move it out
    // at the end.
    std::string& Text() { return m_text; }

private:
    std::string m_text;
};

// Shorter to read in the record lines below.
std::string F(const std::string& text) { return CsvTextField(text); }

// The section's text, then "x" and the conductor count.
std::string CableText(const CReportCable& cable) { return cable.m_section.Text() + StrFormat("x%d", cable.m_nConductors); }
}  // namespace

std::string CsvTextField(const std::string& text) {
    // Control characters become spaces, so a field never breaks a line.
    std::string field = ReplaceControlCharacters(text, " ");
    // A leading =, +, - or @ gets an apostrophe so that a spreadsheet does not read the field as a
    // formula: "-5" becomes "'-5".
    if (!field.empty() && std::string_view("=+-@").find(field[0]) != std::string_view::npos) field.insert(0, 1, '\'');
    // The field is quoted only when it contains a comma or starts with a quote, and inner quotes
    // are doubled: a,"b" becomes "a,""b""".
    if (field.find(',') == std::string::npos && (field.empty() || field[0] != '"')) return field;
    std::string quoted = "\"";
    for (char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string CReportFigure::Text() const {
    // An absent figure prints "-"; a present one prints with m_nDecimals decimals.
    return m_bPresent ? StrFormat("%.*f", m_nDecimals, m_dValue) : std::string("-");
}

// Parses the printed text, so the result is the value as rounded for display: 3.14159 with two
// decimals gives 3.14.
double CReportFigure::Shown() const { return ParseDouble(Text()); }

CReportHeader BuildReportHeader(const CEngineContext& context, const CProjectSettings& settings) {
    // The logo is taken from the program folder, and the date is written as year-month-day.
    return {JoinPath(context.ProgramDir(), "Logo.bmp"), settings.GetContractNo(), settings.GetProjectName(),
            FormatOleDate(settings.m_dtDesign, "%Y-%m-%d")};
}

bool CheckReportGate(CEngineContext& context, CVeliskDoc& document) {
    CProject* pProject = document.GetProject();
    CAirConditionSystem* pList = pProject ? pProject->GetSystemList() : nullptr;
    if (!pList) return false;
    const bool bHotWaterSeries = pProject->GetSettings()->GetSeries() == kHotWaterSeries;
    bool bFault = false;
    // Every subsystem is checked before the message, so one message covers all failing subsystems.
    for (auto& pSub : pList->m_subsystemList) {
        if (!pSub->m_pRoot) continue;
        std::vector<std::string> names;
        CSelectorLogic::ListUnitsWithoutModel(pSub->m_pRoot.get(), names);
        if (!names.empty()) bFault = true;
        // Under the hot-water series, a root whose control flag is unset also fails the gate.
        if (bHotWaterSeries && !pSub->m_pRoot->m_pControlInfo->m_bFlag) bFault = true;
    }
    if (bFault) context.ShowText(226, EMsgIcon::Error);
    return !bFault;
}

CReportData BuildReportData(CEngineContext& context, CVeliskDoc& document, const std::string& strWorkFolder) {
    // The builder and its selector scope live only for this call.
    return CReportBuilder(context, document).Build(JoinPath(strWorkFolder, ""));
}

std::string ReportHeaderCsvText(const CReportHeader& header) {
    CCsvText csv;
    // Two empty lines come before the header section.
    csv.Line("");
    csv.Line("");
    csv.Open("header");
    csv.Line(F(header.m_strLogoPath));
    csv.Line(F(header.m_strContractNo));
    csv.Line(F(header.m_strProjectName));
    csv.Line(header.m_strDate);
    csv.Close("header");
    return std::move(csv.Text());
}

std::string ElectricalCsvText(const CReportElectrical& e) {
    CCsvText csv;
    // The indoor list section is written whenever the subsystem has indoor units, even when none
    // of them produced a line.
    if (e.m_bHasIndoorList) {
        csv.Open("idu electric info");
        for (const CReportIndoorSupply& u : e.m_indoor)
            csv.Line(F(u.m_strName) + "," + F(u.m_strModel) + "," + u.m_strBreaker + "," + CableText(u.m_cable) +
                     StrFormat(",%d,", u.m_nPhases) + u.m_strPhase);
        csv.Close("idu electric info");
    }
    csv.Open("idus electric info");
    // The common supply is written in every case: the breaker text, then the cable.
    csv.Line(e.m_strCommonBreaker + "," + CableText(e.m_commonCable));
    csv.Close("idus electric info");
    // Without an outdoor record the text ends here; module lines also need a combined unit.
    if (!e.m_bHasOutdoor) return std::move(csv.Text());
    csv.Open("odu electric info");
    csv.Line(F(e.m_strOutdoorName) + "," + F(e.m_outdoor.m_strModel) + "," + e.m_outdoor.m_strBreaker + "," +
             CableText(e.m_outdoor.m_cable));
    csv.Close("odu electric info");
    if (!e.m_bCombination) return std::move(csv.Text());
    csv.Open("odu component info");
    for (const CReportModuleSupply& m : e.m_modules)
        csv.Line(F(m.m_strModel) + "," + m.m_strBreaker + "," + CableText(m.m_cable));
    csv.Close("odu component info");
    return std::move(csv.Text());
}

std::string RemoteCsvText(const std::vector<CReportRemoteLine>& lines) {
    CCsvText csv;
    csv.Open("Remote monitor");
    // One line per component: its name, model and quantity.
    for (const CReportRemoteLine& l : lines) csv.Line(F(l.m_strComponent) + "," + F(l.m_strModel) + StrFormat(",%d", l.m_nQuantity));
    csv.Close("Remote monitor");
    return std::move(csv.Text());
}

std::string ReportCsvText(const CReportData& data) {
    CCsvText csv;
    // Starts from the header text, and the sections below are appended to it.
    csv.Text() = ReportHeaderCsvText(data.m_header);
    csv.Open("cover");
    csv.Open("data");
    csv.Line(F(data.m_header.m_strContractNo));
    csv.Line(F(data.m_header.m_strProjectName));
    csv.Line(data.m_header.m_strDate);
    // Three empty lines close the cover's data block.
    for (int i = 0; i < 3; ++i) csv.Line("");
    csv.Close("data");
    csv.Open("proposal");
    for (const CReportProposalLine& p : data.m_proposal)
        csv.Line(StrFormat("%d,", p.m_nCount) + F(p.m_strModel) + "," + F(p.m_strDescription));
    csv.Close("proposal");
    csv.Close("cover");

    const CReportCondition& c = data.m_condition;
    csv.Open("condition");
    // "1" marks metric units and "2" the other units; each system block repeats the same code
    // three times.
    csv.Line(c.m_bMetric ? "1" : "2");
    csv.Line(c.m_inCoolDry.Text() + "," + c.m_inCoolWet.Text() + "," + c.m_inCoolHumidity.Text());
    // The outdoor cooling condition has only a dry bulb, so its wet-bulb and humidity fields are
    // "-".
    csv.Line(c.m_outCoolDry.Text() + ",-,-");
    csv.Line(c.m_inHeatDry.Text());
    csv.Line(c.m_outHeatDry.Text() + "," + c.m_outHeatWet.Text() + "," + c.m_outHeatHumidity.Text());
    csv.Line(StrFormat("%d", c.m_nFrequency));
    csv.Line(F(c.m_strRefrigerant));
    csv.Close("condition");

    csv.Open("system section");
    // The number of systems comes before their blocks.
    csv.Line(StrFormat("%d", static_cast<int>(data.m_systems.size())));
    for (const CReportSystem& s : data.m_systems) {
        csv.Open("system");
        csv.Line(F(s.m_strName));
        for (int i = 0; i < 3; ++i) csv.Line(data.m_bMetric ? "1" : "2");
        if (s.m_bHasTree) {
            const CReportOutdoor& o = s.m_outdoor;
            csv.Line(F(o.m_strModel));
            csv.Line(StrFormat("%d", o.m_nHorsepower));
            // The cooling line comes first, then the heating line: capacity, corrected capacity,
            // power, corrected power.
            for (const CReportOutdoorMode* m : {&o.m_cool, &o.m_heat})
                csv.Line(m->m_capacity.Text() + "," + m->m_correctedCapacity.Text() + "," + m->m_power.Text() + "," +
                         m->m_correctedPower.Text());
            if (!s.m_indoor.empty()) {
                csv.Open("indoor");
                for (const CReportIndoorLine& l : s.m_indoor)
                    csv.Line(F(l.m_strModel) + StrFormat(",%d,", l.m_nCount) + l.m_cool.Text() + "," +
                             l.m_correctedCool.Text() + "," + l.m_sensible.Text() + "," + l.m_correctedSensible.Text() +
                             ",," + l.m_heat.Text() + "," + l.m_correctedHeat.Text());
                csv.Close("indoor");
            }
            if (!s.m_branches.empty()) {
                csv.Open("branch");
                for (const CReportCountLine& b : s.m_branches) csv.Line(F(b.m_strModel) + StrFormat(",%d", b.m_nCount));
                csv.Close("branch");
            }
            // The piping section is written for every subsystem with a tree, even with no lines;
            // the indoor, branch and total sections are written only when they have lines.
            csv.Open("piping");
            for (const CReportPipeLine& p : s.m_piping)
                csv.Line(F(p.m_strName) + "," + p.m_strSize1 + "," + p.m_strSize2 + "," + p.m_strSize3 + "," +
                         p.m_length.Text() + "," + (p.m_bHasElbows ? StrFormat("%d", p.m_nElbows) : std::string("-")));
            csv.Close("piping");
            if (!s.m_pipeTotals.empty()) {
                csv.Open("pipingsummary");
                for (const CReportPipeTotal& t : s.m_pipeTotals)
                    csv.Line(t.m_strSize + "," + t.m_length.Text() + StrFormat(",%d", t.m_nElbows));
                csv.Close("pipingsummary");
            }
        }
        csv.Open("refrigerant charge");
        csv.Line(F(s.m_strRefrigerant) + "," + s.m_charge.Text());
        csv.Close("refrigerant charge");
        // The electrical sections go inside the system block, after the charge and before the
        // picture path.
        if (s.m_bHasElectrical) csv.Text() += ElectricalCsvText(s.m_electrical);
        csv.Open("bitmap");
        csv.Line(F(s.m_strPicturePath));
        csv.Close("bitmap");
        csv.Close("system");
    }
    csv.Close("system section");
    // The remote section follows the system section, outside it.
    if (data.m_bHasRemote) csv.Text() += RemoteCsvText(data.m_remote);
    return std::move(csv.Text());
}
