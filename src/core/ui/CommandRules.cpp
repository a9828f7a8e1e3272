/*
 * Decides which menu commands are enabled using only the document's system list. CanOutput takes
 * the unit-without-model check as a callback and runs it on every subsystem before it checks the
 * current subsystem.
 */
#include "ui/CommandRules.h"

#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"

bool HasCurrentSubsystem(const CVeliskDoc& doc) {
    return doc.GetSystemList()->FindSubsystem(doc.m_strCurSubsystem) != nullptr;
}

bool CanCheckSystem(const CVeliskDoc& doc) { return !doc.GetSystemList()->m_subsystemList.empty(); }

bool CanOutput(const CVeliskDoc& doc, const std::function<bool(const CSubAirConditionSystem&)>& hasUnitsWithoutModel) {
    for (const auto& sub : doc.GetSystemList()->m_subsystemList) {
        if (hasUnitsWithoutModel(*sub)) return false;
    }
    return HasCurrentSubsystem(doc);
}

bool CanAssignBoards(const CVeliskDoc& doc) { return !doc.GetSystemList()->SubsystemsWithBoards().empty(); }
