#pragma once
// The dialogs the editing commands open, as the commands see them. The dialog layer implements it
// (dialogs/EditDialogs.h builds each dialog's model and shows it); each call returns true when the
// dialog was closed with OK, and what the command goes on with comes back through the arguments.
#include <string>

class CDeviceNode;
class CDiagramEditor;

class CCommandDialogs {
public:
    virtual ~CCommandDialogs() = default;
    // The joint dialog on a joint being placed (mode 0) or just inserted (mode 1); the name typed.
    virtual bool OpenJoint(CDiagramEditor& editor, CDeviceNode& node, int nMode, std::string& strName) = 0;
    // The indoor-unit dialog on a unit being placed with the palette's type word; the name typed.
    virtual bool OpenNewIndoorUnit(CDiagramEditor& editor, CDeviceNode& node, const std::string& strType,
                                   std::string& strName) = 0;
    // The delete dialog; the option chosen (0 connect the unit downstream, 1 delete everything downstream too).
    virtual bool OpenDelete(CDiagramEditor& editor, int& nOption) = 0;
    // The dialog of the node's kind in the mode (1 open, 3 properties) with what its OK sets off.
    virtual bool OpenNode(CDiagramEditor& editor, CDeviceNode& node, int nMode) = 0;
};
