#pragma once
// The outdoor-unit dialog's values, its buttons and its OK step.
#include <string>

class CAppContext;
class CDeviceNode;

class CAddODUDlgModel {
public:
    // Mode 1 opens and 3 shows the properties of the subsystem's outdoor unit.
    CAddODUDlgModel(CAppContext& context, CDeviceNode& root, int nMode);

    int Mode() const { return m_nMode; }
    CDeviceNode& Node() { return m_node; }

private:
    CAppContext& m_context;
    CDeviceNode& m_node;
    int m_nMode;
};
