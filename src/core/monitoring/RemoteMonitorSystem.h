#pragma once
// Remote-monitoring model of a project (controllers and their coverage).
class CProject;

class CRemoteMonitorSystem {
public:
    explicit CRemoteMonitorSystem(CProject* pProject = nullptr) : m_pProject(pProject) {}
    virtual ~CRemoteMonitorSystem() = default;
    CProject* m_pProject = nullptr;
};
