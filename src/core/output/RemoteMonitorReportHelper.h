#pragma once
// The remote-monitoring components of the report: communication modules, relays and controllers.
class CAppContext;
class CProject;
class CRemoteMonitorSystem;
class COutputTextFile;

class CRemoteMonitorReportHelper {
public:
    CRemoteMonitorReportHelper(CAppContext& context, CProject& project);

    // The configuration has rows and has been confirmed.
    bool HasConfiguration() const;
    void WriteRemoteMonitorSection(COutputTextFile& file) const;

private:
    CAppContext& m_context;
    CRemoteMonitorSystem* m_pRemote;
};
