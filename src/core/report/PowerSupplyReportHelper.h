#pragma once
// Electrical data of the subsystems for the report and the drawing: the design current of the
// indoor units' common supply and the wire count, cable section and breaker derived from it.
#include <string>

class CEngineContext;
class CProject;
class CSubAirConditionSystem;
class CAirConditionSystem;
class CPowerSystem;
class COutputTextFile;
struct CReportElectrical;

class CPowerSupplyReportHelper {
public:
    CPowerSupplyReportHelper(CEngineContext& context, CProject& project);

    double GetDesignCurrent(const std::string& strSubsystem) const;
    int GetWireCount(const std::string& strSubsystem) const;
    // -1 (with language text 251 shown) when the current is beyond the cable table.
    double GetCableSection(const std::string& strSubsystem) const;
    // "-1" (with language text 251 shown) when the current is beyond the breaker table.
    std::string GetBreakerText(const std::string& strSubsystem) const;

    // The indoor units' lines, their common supply and the outdoor unit (with its modules); the
    // messages of the breaker and cable look-ups and of unknown modules are shown here.
    CReportElectrical GetElectricalFigures(CSubAirConditionSystem& subsystem) const;
    // The same as the report's electrical sections.
    void WriteElectricalSections(CSubAirConditionSystem& subsystem, COutputTextFile& file) const;

private:
    CEngineContext& m_context;
    CProject& m_project;
    CAirConditionSystem* m_pSystemList;
    CPowerSystem* m_pPowerSystem;
};
