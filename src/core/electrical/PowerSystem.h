#pragma once
// Power-supply model of a project (phase assignment of indoor units).
class CProject;

class CPowerSystem {
public:
    explicit CPowerSystem(CProject* pProject = nullptr) : m_pProject(pProject) {}
    virtual ~CPowerSystem() = default;
    CProject* m_pProject = nullptr;
};
