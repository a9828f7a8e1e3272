#pragma once
// When the application's menu commands are enabled. Each rule reads the document only, so the
// menus, the toolbar and the tests ask the same functions.
#include <functional>

class CVeliskDoc;
class CSubAirConditionSystem;

// Modify, copy and delete subsystem: the document's current subsystem name names a subsystem.
bool HasCurrentSubsystem(const CVeliskDoc& doc);

// System check: the project holds at least one subsystem.
bool CanCheckSystem(const CVeliskDoc& doc);

// Output, electrical and remote monitoring: no subsystem has a unit without a model (as the
// selection engine lists them) and the current subsystem exists.
bool CanOutput(const CVeliskDoc& doc, const std::function<bool(const CSubAirConditionSystem&)>& hasUnitsWithoutModel);

// Adapter boards: some subsystem's outdoor side provides more than one board.
bool CanAssignBoards(const CVeliskDoc& doc);
