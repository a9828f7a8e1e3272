#include "output/ReportHelper.h"

#include <map>

#include "app/AppContext.h"
#include "app/Format.h"
#include "app/ProgramFolder.h"
#include "catalogue/DatabaseManager.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/Project.h"
#include "model/ProjectSettings.h"
#include "model/SubAirConditionSystem.h"
#include "model/VeliskDoc.h"
#include "output/DiagramPicture.h"
#include "output/OutputFile.h"
#include "output/OutputText.h"
#include "output/PowerSupplyReportHelper.h"
#include "output/RemoteMonitorReportHelper.h"
#include "output/ShellService.h"
#include "selection/SelectorLogic.h"

namespace {
constexpr const char* kEol = "\r\n";
constexpr const char* kValveModel = "VLS7HD31M5";
constexpr const char* kHotWaterSeries = "Venos";

void Line(COutputTextFile& file, const std::string& text) { file.WriteLine(text, kEol); }

// Pre-order walk of a tree (pipes are not children, so they are never visited).
template <class F>
void Walk(CDeviceNode& node, F&& visit) {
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
    return it == kTexts.end() ? -1 : it->second;
}

// Joint models between the modules of a combined outdoor unit (the first module has none).
void CountModuleJoints(const CDeviceNode& root, const CAirConditionSystem& list, std::map<std::string, int>& counts) {
    const CDeviceODUInfo* pRecord = list.FindODURecord(root.GetModel());
    if (!pRecord || !pRecord->m_bCombination) return;
    const size_t nModules = root.GetModuleOrder(*pRecord).size();
    const std::vector<std::string> kits = ModuleBranchKits(root);
    for (size_t i = 1; i < kits.size() && i < nModules; ++i) ++counts[kits[i]];
}
}  // namespace

CReportHelper::CReportHelper(CAppContext& context, CVeliskDoc& document, CDiagramPictureProvider* pPictures)
    : m_context(context), m_document(document), m_pPictures(pPictures) {
    m_pProject = document.GetProject();
    if (m_pProject) {
        m_pSettings = m_pProject->GetSettings();
        m_pSystemList = m_pProject->GetSystemList();
        m_pPowerWriter = std::make_unique<CPowerSupplyReportHelper>(context, *m_pProject);
        m_pRemoteWriter = std::make_unique<CRemoteMonitorReportHelper>(context, *m_pProject);
    }
    // The process's engine, answering for this document while the report is written.
    m_pSelectorBinding = std::make_unique<CSelectorDocumentScope>(context.Selector(), &document);
    m_pSelector = &m_pSelectorBinding->Selector();
    m_strCodeSet = OutputCodeSet(context);
    // Only named here: the folder is made when something is written into it, so a report sent
    // elsewhere leaves no empty folder in the program folder.
    SetWorkFolder(JoinPath(context.ProgramDir(), "work/"));
}

void CReportHelper::SetWorkFolder(const std::string& strFolder) {
    m_strWorkFolder = JoinPath(strFolder, "");
    m_strReportPath = JoinPath(m_strWorkFolder, "temp.csv");
    m_strModelListPath = JoinPath(m_strWorkFolder, "models.csv");
}

CReportHelper::~CReportHelper() = default;

std::string CReportHelper::PicturePath(const std::string& strSubsystem) const {
    return FileInFolder(m_strWorkFolder, strSubsystem + ".bmp");
}

bool CReportHelper::CheckReportGate() {
    if (!m_pSystemList) return false;
    const bool bHotWaterSeries = m_pSettings->GetSeries() == kHotWaterSeries;
    bool bFault = false;
    for (auto& pSub : m_pSystemList->m_subsystemList) {
        if (!pSub->m_pRoot) continue;
        std::vector<std::string> names;
        CSelectorLogic::ListUnitsWithoutModel(pSub->m_pRoot.get(), names);
        if (!names.empty()) bFault = true;
        if (bHotWaterSeries && !pSub->m_pRoot->m_pControlInfo->m_bFlag) bFault = true;
    }
    if (bFault) m_context.ShowText(226, EMsgIcon::Error);
    return !bFault;
}

int CReportHelper::WriteReport() {
    if (!m_pSystemList) return 0;
    if (!CheckReportGate()) return 0;
    {
        FileInFolder(m_strWorkFolder, "");
        COutputTextFile file(m_strCodeSet);
        file.Create(m_strReportPath);
    }
    WriteHeader();
    WriteCover();
    WriteCondition();
    WriteSystemSection();
    if (m_document.m_bRemoteRequired && m_pRemoteWriter->HasConfiguration()) {
        COutputTextFile file(m_strCodeSet);
        if (OpenSection(file)) m_pRemoteWriter->WriteRemoteMonitorSection(file);
    }
    return 1;
}

void CReportHelper::OpenReportTemplate() {
    m_context.Shell().OpenDocument(m_context.ProgramDir() + "Lang_" + m_context.Settings().GetLanguage() + ".xls");
}

bool CReportHelper::OpenSection(COutputTextFile& file) const {
    return file.OpenAppend(m_strReportPath);
}

std::string CReportHelper::Capacity(double dKw) const {
    return StrFormat("%.2f", m_context.Locale().CapacityToDisplay(dKw));
}

std::string CReportHelper::DateText() const {
    return FormatOleDate(m_pSettings->m_dtDesign, "%Y-%m-%d");
}

void CReportHelper::WriteHeaderLines(COutputTextFile& file) const {
    Line(file, "");
    Line(file, "");
    Line(file, "<header>");
    Line(file, JoinPath(m_context.ProgramDir(), "Logo.bmp"));
    Line(file, m_pSettings->GetContractNo());
    Line(file, m_pSettings->GetProjectName());
    Line(file, DateText());
    Line(file, "</header>");
}

void CReportHelper::WriteHeader() const {
    COutputTextFile file(m_strCodeSet);
    if (!OpenSection(file)) return;
    WriteHeaderLines(file);
}

std::string CReportHelper::Describe(const std::string& strModel, const std::string& strType) const {
    if (m_pSystemList->GetODURecord(strModel)) return m_context.Text(260);
    if (m_pSystemList->GetIDURecord(strModel)) {
        const int nText = TypeTextNumber(strType);
        return nText < 0 ? std::string() : m_context.Text(nText);
    }
    return m_context.Database().GetBranchTypeDescription(strModel, m_context.Settings().GetLanguage());
}

void CReportHelper::WriteCover() const {
    COutputTextFile file(m_strCodeSet);
    if (!OpenSection(file)) return;
    Line(file, "<cover>");
    Line(file, "<data>");
    Line(file, m_pSettings->GetContractNo());
    Line(file, m_pSettings->GetProjectName());
    Line(file, DateText());
    Line(file, "");
    Line(file, "");
    Line(file, "");
    Line(file, "</data>");

    const bool bHotWaterSeries = m_pSettings->GetSeries() == kHotWaterSeries;
    std::map<std::string, int> counts;
    std::map<std::string, std::string> types;  // model → type word of its first unit
    for (auto& pSub : m_pSystemList->m_subsystemList) {
        if (!pSub->m_pRoot) continue;
        Walk(*pSub->m_pRoot, [&](CDeviceNode& node) {
            const CControlUnitInfo& control = *node.m_pControlInfo;
            if (bHotWaterSeries && node.m_nKind == NODE_WATERTANK && !control.m_bHasSizes) return;
            ++counts[control.m_strModel];
            types.emplace(control.m_strModel, node.m_strType);
            if (node.m_nKind == NODE_HYDROBOX && control.m_nValveCount >= 1) counts[kValveModel] += control.m_nValveCount;
        });
        CountModuleJoints(*pSub->m_pRoot, *m_pSystemList, counts);
    }
    Line(file, "<proposal>");
    for (const auto& [strModel, nCount] : counts) {
        auto it = types.find(strModel);
        const std::string strDescription = Describe(strModel, it == types.end() ? std::string() : it->second);
        Line(file, StrFormat("%d,", nCount) + strModel + "," + strDescription);
    }
    Line(file, "</proposal>");
    Line(file, "</cover>");
}

void CReportHelper::WriteCondition() const {
    COutputTextFile file(m_strCodeSet);
    if (!OpenSection(file)) return;
    const CLocaleInfo& locale = m_context.Locale();
    auto temp = [&](float fCelsius) { return locale.TempToDisplay(static_cast<double>(fCelsius)); };
    const CProjectSettings& s = *m_pSettings;
    Line(file, "<condition>");
    Line(file, locale.IsMetric() ? "1" : "2");
    Line(file, StrFormat("%f,%f,%.2f", temp(s.m_fInCoolDry), temp(s.m_fInCoolWet), static_cast<double>(s.m_fInCoolRH)));
    Line(file, StrFormat("%f,-,-", temp(s.m_fOutCoolDry)));
    Line(file, StrFormat("%f", temp(s.m_fInHeatDry)));
    Line(file, StrFormat("%f,%f,%.2f", temp(s.m_fOutHeatDry), temp(s.m_fOutHeatWet), static_cast<double>(s.m_fOutHeatRH)));
    Line(file, StrFormat("%d", s.m_nFrequency));
    Line(file, s.GetRefrigerant());
    Line(file, "</condition>");
}

void CReportHelper::WriteSystemSection() {
    {
        COutputTextFile file(m_strCodeSet);
        if (OpenSection(file)) {
            Line(file, "<system section>");
            Line(file, StrFormat("%d", static_cast<int>(m_pSystemList->m_subsystemList.size())));
        }
    }
    for (auto& pSub : m_pSystemList->m_subsystemList) WriteSystemBlock(*pSub);
    COutputTextFile file(m_strCodeSet);
    if (OpenSection(file)) Line(file, "</system section>");
}

void CReportHelper::WriteSystemBlock(CSubAirConditionSystem& subsystem) {
    {
        COutputTextFile file(m_strCodeSet);
        if (OpenSection(file)) {
            const std::string strUnit = m_context.Locale().IsMetric() ? "1" : "2";
            Line(file, "<system>");
            Line(file, subsystem.m_strName);
            for (int i = 0; i < 3; ++i) Line(file, strUnit);
            if (subsystem.m_pRoot) {
                WriteOutdoorUnit(subsystem, file);
                WriteIndoorUnits(subsystem, file);
                WriteBranches(subsystem, file);
                WritePiping(subsystem, file);
                WritePipeSummary(subsystem, file);
            }
            Line(file, "<refrigerant charge>");
            Line(file, m_pSettings->GetRefrigerant() + StrFormat(",%f", m_pSelector->GetAdditionalCharge(&subsystem)));
            Line(file, "</refrigerant charge>");
        }
    }
    if (m_document.m_bElectricConfigured) {
        COutputTextFile file(m_strCodeSet);
        if (OpenSection(file)) m_pPowerWriter->WriteElectricalSections(subsystem, file);
    }
    WritePicture(subsystem);
    COutputTextFile file(m_strCodeSet);
    if (!OpenSection(file)) return;
    Line(file, "<bitmap>");
    Line(file, PicturePath(subsystem.m_strName));
    Line(file, "</bitmap>");
    Line(file, "</system>");
}

void CReportHelper::WriteOutdoorUnit(CSubAirConditionSystem& subsystem, COutputTextFile& file) const {
    const CDeviceNode& root = *subsystem.m_pRoot;
    const std::string& strModel = root.GetModel();
    const CDeviceODUInfo* pRecord = m_pSystemList->GetODURecord(strModel);
    const double dCool = pRecord ? pRecord->m_dCoolCap : 0;
    const double dHeat = pRecord ? pRecord->m_dHeatCap : 0;
    const double dCoolPower = pRecord ? pRecord->m_dRatedCoPower : 0;
    const double dHeatPower = pRecord ? pRecord->m_dRatedHtPower : 0;
    CAirConditionSystem::CCorrection corrected{};
    if (auto it = m_pSystemList->m_mapCorrection.find(strModel); it != m_pSystemList->m_mapCorrection.end())
        corrected = it->second;

    Line(file, strModel);
    Line(file, StrFormat("%d", static_cast<int>(dCool * 10 / 28)));
    if (corrected[3] == 0)
        Line(file, Capacity(dCool) + ",-," + StrFormat("%.2f", dCoolPower) + ",-");
    else
        Line(file, Capacity(dCool) + "," + Capacity(corrected[3]) + StrFormat(",%.2f,%.2f", dCoolPower, corrected[4]));
    if (corrected[5] == 0)
        Line(file, Capacity(dHeat) + ",-," + StrFormat("%.2f", dHeatPower) + ",-");
    else
        Line(file, Capacity(dHeat) + "," + Capacity(corrected[5]) + StrFormat(",%.2f,%.2f", dHeatPower, corrected[6]));
}

void CReportHelper::WriteIndoorUnits(CSubAirConditionSystem& subsystem, COutputTextFile& file) const {
    std::map<std::string, int> counts;
    Walk(*subsystem.m_pRoot, [&](CDeviceNode& node) {
        if (node.m_nKind == NODE_IDU) ++counts[node.GetModel()];
    });
    if (counts.empty()) return;
    Line(file, "<indoor>");
    for (const auto& [strModel, nCount] : counts) {
        const CDeviceIDUInfo* pRecord = m_pSystemList->GetIDURecord(strModel);
        if (!pRecord) continue;  // not in the catalogue: no line
        CAirConditionSystem::CCorrection corrected{};
        if (auto it = m_pSystemList->m_mapCorrection.find(strModel); it != m_pSystemList->m_mapCorrection.end())
            corrected = it->second;
        const std::string strHead = strModel + StrFormat(",%d,", nCount) + Capacity(pRecord->m_dCoolCap);
        if (corrected[0] == 0) {
            Line(file, strHead + ",-,-,-,," + Capacity(pRecord->m_dHeatCap) + ",-");
            continue;
        }
        const double dRatedSensible = m_pSelector->GetIduValue("SC", strModel, 0, 35.0, 27);
        Line(file, strHead + "," + Capacity(corrected[0]) + "," + Capacity(dRatedSensible) + "," +
                       Capacity(corrected[1]) + ",," + Capacity(pRecord->m_dHeatCap) + "," + Capacity(corrected[2]));
    }
    Line(file, "</indoor>");
}

void CReportHelper::WriteBranches(CSubAirConditionSystem& subsystem, COutputTextFile& file) const {
    std::map<std::string, int> counts;
    Walk(*subsystem.m_pRoot, [&](CDeviceNode& node) {
        if (node.m_nKind >= NODE_BRANCH2 && node.m_nKind <= NODE_HEADER10) ++counts[node.GetModel()];
    });
    CountModuleJoints(*subsystem.m_pRoot, *m_pSystemList, counts);
    if (counts.empty()) return;
    Line(file, "<branch>");
    for (const auto& [strModel, nCount] : counts) Line(file, strModel + StrFormat(",%d", nCount));
    Line(file, "</branch>");
}

void CReportHelper::WritePiping(CSubAirConditionSystem& subsystem, COutputTextFile& file) const {
    const CLocaleInfo& locale = m_context.Locale();
    const bool bHeatRecovery = m_pSettings->IsHeatRecovery();
    CDeviceNode& root = *subsystem.m_pRoot;
    auto size = [&](double dDia) { return locale.PipeSizeText(dDia); };
    // name, sizes (liquid, [high-pressure gas,] gas), length, elbows
    auto pipeLine = [&](const std::string& strName, double d1, double d2, double d3, bool bThree, double dLength,
                        int nElbows) {
        std::string text = strName + "," + size(d2) + "," + (bThree ? size(d3) : size(d1)) + ",";
        text += bThree ? size(d1) : std::string("-");
        return text + StrFormat(",%.2f,%d", locale.LengthToDisplay(dLength), nElbows);
    };

    Line(file, "<piping>");
    for (auto& pChild : root.m_childList) {
        if (pChild->m_nKind != NODE_HYDROBOX) continue;
        const CControlUnitInfo& control = *pChild->m_pControlInfo;
        Line(file, m_context.Text(232) + "," + size(control.m_dWaterDia2) + "," + size(control.m_dWaterDia1) + ",-,-,-");
        for (auto& pTank : pChild->m_childList) {
            if (pTank->m_nKind != NODE_WATERTANK) continue;
            const CControlUnitInfo& tank = *pTank->m_pControlInfo;
            if (tank.m_bHasSizes && !tank.m_strSizeMm.empty() && !tank.m_strSizeInch.empty())
                Line(file, m_context.Text(233) + ",mm:" + tank.m_strSizeMm + " inch:" + tank.m_strSizeInch + ",-,-,-,-");
            break;
        }
    }
    if (!root.m_childList.empty()) {
        const CDeviceNode& first = *root.m_childList.front();
        double d1 = 0, d2 = 0;
        first.GetDiameters(d1, d2);
        Line(file, pipeLine(m_context.Text(first.m_nKind == NODE_IDU ? 263 : 264), d1, d2, first.GetDia3(),
                            bHeatRecovery, first.GetLength(), first.GetElbows()));
    }

    struct CGroup {
        double m_d1 = 0, m_d2 = 0, m_d3 = 0;
        double m_dLength = 0;
        int m_nElbows = 0;
    };
    std::map<std::vector<std::string>, CGroup> groups;
    auto add = [&](std::vector<double> dias, double dLength, int nElbows) {
        std::vector<std::string> key;
        for (double d : dias) key.push_back(StrFormat("%.2f", d));
        CGroup& g = groups[key];
        g.m_d1 = dias[0];
        g.m_d2 = dias[1];
        g.m_d3 = dias.size() > 2 ? dias[2] : 0;
        g.m_dLength += dLength;
        g.m_nElbows += nElbows;
    };
    Walk(root, [&](CDeviceNode& node) {
        if (&node == &root || node.m_pParent == &root) return;
        if (node.m_nKind == NODE_CHS || node.m_nKind == NODE_HYDROBOX || node.m_nKind == NODE_WATERTANK) return;
        double d1 = 0, d2 = 0;
        node.GetDiameters(d1, d2);
        if (bHeatRecovery) {
            add({d1, d2, node.GetDia3()}, node.GetLength(), node.GetElbows());
            if (node.m_nKind == NODE_IDU) add({node.m_dChsDia1, node.m_dChsDia2}, node.GetLength(), node.GetElbows());
        } else {
            add({d1, d2}, node.GetLength(), node.GetElbows());
        }
    });
    for (const auto& [key, g] : groups)
        Line(file, pipeLine(m_context.Text(265), g.m_d1, g.m_d2, g.m_d3, key.size() > 2, g.m_dLength, g.m_nElbows));
    Line(file, "</piping>");
}

void CReportHelper::WritePipeSummary(CSubAirConditionSystem& subsystem, COutputTextFile& file) const {
    const CLocaleInfo& locale = m_context.Locale();
    const bool bHeatRecovery = m_pSettings->IsHeatRecovery();
    CDeviceNode& root = *subsystem.m_pRoot;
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
    Walk(root, [&](CDeviceNode& node) {
        if (&node == &root) return;
        if (node.m_nKind == NODE_CHS || node.m_nKind == NODE_HYDROBOX || node.m_nKind == NODE_WATERTANK) return;
        double d1 = 0, d2 = 0;
        node.GetDiameters(d1, d2);
        const double dLength = node.GetLength();
        const int nElbows = node.GetElbows();
        add(d1, dLength, nElbows);
        add(d2, dLength, nElbows);
        if (bHeatRecovery) {
            add(node.GetDia3(), dLength, nElbows);
            if (node.m_nKind == NODE_IDU) {
                add(node.m_dChsDia1, dLength, nElbows);
                add(node.m_dChsDia2, dLength, nElbows);
            }
        }
    });
    if (entries.empty()) return;
    Line(file, "<pipingsummary>");
    for (const auto& [key, e] : entries)
        Line(file, locale.PipeSizeText(e.m_dDia) + StrFormat(",%.2f,%d", locale.LengthToDisplay(e.m_dLength), e.m_nElbows));
    Line(file, "</pipingsummary>");
}

void CReportHelper::WritePicture(CSubAirConditionSystem& subsystem) const {
    if (!m_pPictures) return;
    CDiagramPicture picture;
    if (!m_pPictures->PaintSubsystem(subsystem, picture)) return;
    WriteBmpFile(PicturePath(subsystem.m_strName), picture);
}

int CReportHelper::WriteModelList(const std::vector<std::string>& idus, const std::vector<std::string>& odus,
                                  int nKind) {
    if (idus.empty() && odus.empty()) return 1;
    if (!m_pProject) return 0;
    FileInFolder(m_strWorkFolder, "");
    COutputTextFile file(m_strCodeSet);
    if (file.Create(m_strModelListPath)) {
        WriteHeaderLines(file);
        Line(file, "<models>");
        Line(file, StrFormat("%d", static_cast<int>(idus.size() + odus.size())));
        if (!idus.empty()) {
            Line(file, "<idus>");
            for (const auto& name : idus) Line(file, name);
            Line(file, "</idus>");
        }
        if (!odus.empty()) {
            Line(file, "<odus>");
            for (const auto& name : odus) Line(file, name);
            Line(file, "</odus>");
        }
        Line(file, "</models>");
        file.Close();
    }
    m_context.Shell().OpenDocument(m_context.ProgramDir() + (nKind == 0 ? "IDUParamsTable_" : "ODUParamsTable_") +
                                   m_context.Settings().GetLanguage() + ".xls");
    return 1;
}
