#pragma once
// Steps several editing commands share.
#include <string>

class CDeviceNode;
class CDiagramEditor;
class CVeliskDoc;

// Whether the node is an indoor unit of a heat-recovery project (it stands 100 right of its pipe).
bool IsShiftedUnit(const CDeviceNode& node);
// Deletes the node's subtree and empties it (its name withdrawn); a heat-recovery indoor unit
// first goes back onto its outlet's place.
void EmptyNode(CDeviceNode& node);
// Heat recovery: gives an indoor unit the switch box its model needs, replacing one it has.
// bShiftUnit moves a newly placed unit right of the box.
void GiveSwitchBox(CDiagramEditor& editor, CDeviceNode& unit, bool bShiftUnit);
// Opens the dialog of the node's kind in the mode (1 open, 3 properties); true when it was confirmed.
bool RunNodeDialog(CDiagramEditor& editor, CDeviceNode& node, int nMode);
// Renames a subsystem with everything that knows it by name: its tree, tab and register entries,
// and its electrical and remote-monitoring settings. False when there is no such subsystem.
bool RenameSubsystemEverywhere(CVeliskDoc& doc, std::string strOld, std::string strNew);
// Renames a node with everything that knows it by name: the name register and, for a unit, the
// lists of CarryUnitRename.
void RenameUnitEverywhere(CDeviceNode& node, const std::string& strNew);
// A unit of the subsystem took a new name: its adapter-board assignment and its electrical
// configuration (conductors, three-phase units), which know units by name, follow it.
void CarryUnitRename(CVeliskDoc& doc, const std::string& strSubsystem, const std::string& strOld, const std::string& strNew);
