#pragma once
// The remote-monitoring components of the report: communication modules, relays and controllers.
#include <vector>

class CEngineContext;
class CProject;
class CRemoteMonitorSystem;
class COutputTextFile;
struct CReportRemoteLine;

class CRemoteMonitorReportHelper {
public:
    CRemoteMonitorReportHelper(CEngineContext& context, CProject& project);

    // The configuration has rows and has been confirmed.
    bool HasConfiguration() const;
    // The chosen components with their models and quantities, in the report's order.
    std::vector<CReportRemoteLine> GetRemoteLines() const;
    void WriteRemoteMonitorSection(COutputTextFile& file) const;

private:
    CEngineContext& m_context;
    CRemoteMonitorSystem* m_pRemote;
};
