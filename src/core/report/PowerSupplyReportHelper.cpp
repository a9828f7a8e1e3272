/*
 * Derives each subsystem's electrical figures from the project's power-system settings and the
 * system list's unit records. GetDesignCurrent is the base: the cable section and the breaker text
 * are looked up from it. GetElectricalFigures combines those with per-unit records for the indoor
 * units, the common supply and the outdoor unit with its modules. Failed look-ups are shown
 * through the engine context as they happen, so calling a figure getter can show a message.
 */
#include "report/PowerSupplyReportHelper.h"

#include <algorithm>

#include "base/Format.h"
#include "document/Project.h"
#include "electrical/PowerSystem.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "output/OutputFile.h"
#include "report/ElectricalFigures.h"
#include "report/ReportData.h"
#include "selection/EngineContext.h"

CPowerSupplyReportHelper::CPowerSupplyReportHelper(CEngineContext& context, CProject& project)
    : m_context(context),
      m_project(project),
      m_pSystemList(project.GetSystemList()),
      m_pPowerSystem(project.m_pPowerSystem.get()) {}

double CPowerSupplyReportHelper::GetDesignCurrent(const std::string& strSubsystem) const {
    // A subsystem without settings, or a project without a power system, has a design current of
    // 0.
    const CSubsystemElectricSettings* pEntry = m_pPowerSystem ? m_pPowerSystem->FindSettings(strSubsystem) : nullptr;
    if (!pEntry) return 0;
    // Heating current plus fan current of the unit's record; an unknown unit or model adds
    // nothing.
    auto currentOf = [&](const std::string& strUnit) {
        const CDeviceNode* pNode = m_pSystemList->FindNode(strUnit);
        if (!pNode) return 0.0;
        const CDeviceIDUInfo* pRecord = m_pSystemList->GetIDURecord(pNode->GetModel());
        return pRecord ? pRecord->m_dAiHeat_Curr + pRecord->m_dFan_Curr : 0.0;
    };
    double dMax = 0;
    if (!pEntry->m_mapPhase.empty()) {
        // Single-phase units of a subsystem without three-phase units hang on the first conductor.
        const std::string& strNoConductor = m_context.Text(206);
        double dL1 = 0, dL2 = 0, dL3 = 0, dNone = 0;
        for (const auto& [strUnit, strPhase] : pEntry->m_mapPhase) {
            const double dCurrent = currentOf(strUnit);
            if (strPhase == strNoConductor) dNone += dCurrent;
            if (strPhase == "L1") dL1 += dCurrent;
            else if (strPhase == "L2") dL2 += dCurrent;
            else if (strPhase == "L3") dL3 += dCurrent;
        }
        // The single-phase load counts only its most loaded group, and the unassigned units are
        // compared as a group of their own. Example: L1 units of 5 A and 3 A and one L2 unit of 6
        // A give dL1 8 and dL2 6, so 8; a three-phase unit of 4 A then makes the result 12.
        dMax = std::max({std::max(dNone, dL1), dL2, dL3});
    }
    double dThree = 0;
    for (const std::string& strUnit : pEntry->m_listThreePhase) dThree += currentOf(strUnit);
    return dThree + dMax;
}

int CPowerSupplyReportHelper::GetWireCount(const std::string& strSubsystem) const {
    const CSubsystemElectricSettings* pEntry = m_pPowerSystem ? m_pPowerSystem->FindSettings(strSubsystem) : nullptr;
    // Five conductors only when the subsystem has settings that list a three-phase unit; otherwise
    // three.
    return WireCountFor(pEntry && !pEntry->m_listThreePhase.empty());
}

double CPowerSupplyReportHelper::GetCableSection(const std::string& strSubsystem) const {
    const double dSection = CableSectionForCurrent(GetDesignCurrent(strSubsystem));
    // The message appears on every call with an out-of-table current, so each caller shows it
    // again.
    if (dSection < 0) m_context.ShowText(251, EMsgIcon::None, EMsgButtons::Ok);
    return dSection;
}

std::string CPowerSupplyReportHelper::GetBreakerText(const std::string& strSubsystem) const {
    std::string strBreaker = BreakerTextForCurrent(GetDesignCurrent(strSubsystem));
    if (strBreaker == "-1") m_context.ShowText(251, EMsgIcon::None, EMsgButtons::Ok);
    return strBreaker;
}

CReportElectrical CPowerSupplyReportHelper::GetElectricalFigures(CSubAirConditionSystem& subsystem) const {
    CReportElectrical figures;
    auto cable = [](double dSection, int nConductors) { return CReportCable{CReportFigure::Of(dSection, 6), nConductors}; };
    const CSubsystemElectricSettings* pEntry =
        m_pPowerSystem ? m_pPowerSystem->FindSettings(subsystem.m_strName) : nullptr;
    const std::vector<CDeviceNode*> units = subsystem.GetIDUs();
    figures.m_bHasIndoorList = !units.empty();
    for (const CDeviceNode* pUnit : units) {
        const std::string& strName = pUnit->GetName();
        // Without settings no indoor line is added, yet m_bHasIndoorList still follows the unit
        // list, so the section is written with no lines.
        if (strName.empty() || !pEntry) continue;
        const CDeviceNode* pNode = m_pSystemList->FindNode(strName);
        if (!pNode) continue;
        const CDeviceIDUInfo* pRecord = m_pSystemList->GetIDURecord(pNode->GetModel());
        if (!pRecord) continue;
        auto it = pEntry->m_mapPhase.find(strName);
        figures.m_indoor.push_back({strName, pNode->GetModel(), pRecord->m_strBreaker,
                                    cable(pRecord->m_dPLineDia, pRecord->m_nPLineCount), pRecord->m_nPhases,
                                    it == pEntry->m_mapPhase.end() ? std::string("-") : it->second});
    }

    // The breaker look-up runs before the cable look-up. At 300 A the breaker (675, so "700") is
    // in range but the cable (450) is not, so text 251 shows once; at 400 A it shows twice.
    figures.m_strCommonBreaker = GetBreakerText(subsystem.m_strName);
    const double dSection = GetCableSection(subsystem.m_strName);
    figures.m_commonCable = cable(dSection, GetWireCount(subsystem.m_strName));

    // The outdoor part is filled only when there is a root with an outdoor record; otherwise
    // m_bHasOutdoor stays false and its section is left out.
    if (!subsystem.m_pRoot) return figures;
    const CDeviceNode& root = *subsystem.m_pRoot;
    const CDeviceODUInfo* pRecord = m_pSystemList->GetODURecord(root.GetModel());
    if (!pRecord) return figures;
    figures.m_bHasOutdoor = true;
    figures.m_strOutdoorName = root.GetName();
    figures.m_outdoor = {root.GetModel(), pRecord->m_strBreaker, cable(pRecord->m_dPLineDia, pRecord->m_nPLineCount)};
    if (!pRecord->m_bCombination) return figures;
    figures.m_bCombination = true;
    // Modules follow the root's module order. An unknown module gets a message and no line, and
    // the loop goes on with the next one.
    for (const std::string& strModule : root.GetModuleOrder(*pRecord)) {
        const CDeviceODUInfo* pModule = m_pSystemList->GetODURecord(strModule);
        if (pModule) {
            figures.m_modules.push_back({strModule, pModule->m_strBreaker, cable(pModule->m_dPLineDia, pModule->m_nPLineCount)});
            continue;
        }
        // The language text carries a "%s" for the module; filled in without treating the text as a format.
        std::string strText = m_context.Text(276);
        // Only the first "%s" is replaced.
        if (size_t at = strText.find("%s"); at != std::string::npos) strText.replace(at, 2, strModule);
        m_context.ShowMessage(std::move(strText), EMsgIcon::None, EMsgButtons::Ok, 85, 276);
    }
    return figures;
}

void CPowerSupplyReportHelper::WriteElectricalSections(CSubAirConditionSystem& subsystem, COutputTextFile& file) const {
    // Goes through ElectricalCsvText, so this text matches the section inside the full report, and
    // it shows the same look-up messages as a report build.
    file.Write(ElectricalCsvText(GetElectricalFigures(subsystem)));
}
