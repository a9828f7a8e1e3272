/*
 * Lists the remote-monitoring components chosen in the project's remote monitor settings. Each
 * component carries its model, read from the program settings for the current language, and its
 * quantity, taken from the remote monitor system. These lines are also written as the report's
 * remote section.
 */
#include "report/RemoteMonitorReportHelper.h"

#include "base/Format.h"
#include "document/Project.h"
#include "monitoring/RemoteMonitorSystem.h"
#include "output/OutputFile.h"
#include "report/ReportData.h"
#include "selection/EngineContext.h"

CRemoteMonitorReportHelper::CRemoteMonitorReportHelper(CEngineContext& context, CProject& project)
    : m_context(context), m_pRemote(project.m_pRemoteMonitor.get()) {}

bool CRemoteMonitorReportHelper::HasConfiguration() const {
    // All three must hold: a remote monitor system exists, its settings have at least one row, and
    // at least one entry is confirmed.
    return m_pRemote && !m_pRemote->m_settings.m_mapRows.empty() && !m_pRemote->m_mapConfirmed.empty();
}

std::vector<CReportRemoteLine> CRemoteMonitorReportHelper::GetRemoteLines() const {
    std::vector<CReportRemoteLine> lines;
    if (!m_pRemote) return lines;
    const CRemoteMonitorSettings& settings = m_pRemote->m_settings;
    // Any language other than "Chinese" reads the "_ENU" keys, for example "Relay_ENU"; a missing
    // key leaves the model empty.
    const std::string strSuffix = m_context.Settings().GetLanguage() == "Chinese" ? "_CHS" : "_ENU";
    auto line = [&](int nText, const char* pszKey, int nQuantity) {
        const std::string strModel = m_context.Settings().ReadProFileValue("RemoteMonitor", pszKey + strSuffix, "");
        lines.push_back({m_context.Text(nText), strModel, nQuantity});
    };
    if (settings.IsChosen(REMOTE_MONITOR_SYSTEM) || settings.IsChosen(REMOTE_CENTRAL))
        line(256, "CommunicationModule", m_pRemote->TotalUsedBoards());
    // The relay line is added whenever a remote system exists, whatever else is chosen.
    line(257, "Relay", CRemoteMonitorSystem::CountRelays(settings.m_fDistance, m_pRemote->TotalUsedBoards()));
    if (settings.IsChosen(REMOTE_MONITOR_SYSTEM)) line(258, "RemoteMonitor", 1);
    if (settings.IsChosen(REMOTE_CENTRAL)) line(259, "CenterController", m_pRemote->CentralControllerCount());
    if (settings.IsChosen(REMOTE_SMART_ZONE)) line(300, "SmartZoneController", m_pRemote->SmartZoneControllerCount());
    if (settings.IsChosen(REMOTE_REGIONAL_MANAGEMENT))
        line(301, "RegionMonitorController", m_pRemote->RegionalControllerCount(REMOTE_REGIONAL_MANAGEMENT));
    if (settings.IsChosen(REMOTE_REGIONAL_WIRED))
        line(302, "RegionWiredController", m_pRemote->RegionalControllerCount(REMOTE_REGIONAL_WIRED));
    return lines;
}

void CRemoteMonitorReportHelper::WriteRemoteMonitorSection(COutputTextFile& file) const {
    // HasConfiguration is not consulted here; only a missing remote system writes nothing.
    if (!m_pRemote) return;
    file.Write(RemoteCsvText(GetRemoteLines()));
}
