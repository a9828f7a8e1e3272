/*
 * Runs the new-subsystem command. Without a list, nothing is created and Created() is nullptr.
 */
#include "model/SubsystemCommands.h"

#include "model/AirConditionSystem.h"

void CNewSubAirCondSystem::Do() { m_pCreated = m_pList ? m_pList->AddSubsystem(m_pDialog) : nullptr; }
