/*
 * Constructs the outdoor-unit dialog's model on the subsystem's root node.
 */
#include "editing/AddODUDlgModel.h"

CAddODUDlgModel::CAddODUDlgModel(CAppContext& context, CDeviceNode& root, int nMode)
    : m_context(context), m_node(root), m_nMode(nMode) {}
