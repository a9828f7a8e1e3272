#pragma once
// Carries the adapter-board assignments of all subsystems into and out of the project file.
class CAirConditionSystem;

class CIdusAssignSystem {
public:
    explicit CIdusAssignSystem(CAirConditionSystem* pSystemList = nullptr) : m_pSystemList(pSystemList) {}
    virtual ~CIdusAssignSystem() = default;
    CAirConditionSystem* m_pSystemList = nullptr;
};
