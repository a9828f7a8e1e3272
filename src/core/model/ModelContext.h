#pragma once
// What the device tree and every layer above it may ask of the run besides the catalogue: the
// subsystem the view edits, the selected node and the window layer's subsystem-name dialog.
#include <string>
#include <vector>

#include "catalogue/CatalogueContext.h"

class CDeviceNode;
class CProjectSettings;
class CSubAirConditionSystem;
class CSubsystemNameDialog;

class CModelContext : public CCatalogueContext {
public:
    // The subsystem the view edits and the dialogs default to, and the selected node (both may be null).
    CSubAirConditionSystem* CurrentSubsystem() const { return m_pCurSubsystem; }
    void SetCurrentSubsystem(CSubAirConditionSystem* pSub) { m_pCurSubsystem = pSub; }
    CDeviceNode* SelectedNode() const { return m_pSelectedNode; }
    void SetSelectedNode(CDeviceNode* pNode) { m_pSelectedNode = pNode; }

    // The subsystem-name dialog of the window layer (null: every request counts as cancelled).
    CSubsystemNameDialog* SubsystemNameDialog() const { return m_pSubsystemNameDialog; }
    void SetSubsystemNameDialog(CSubsystemNameDialog* pDialog) { m_pSubsystemNameDialog = pDialog; }

    // Applies the project's range to the model lists; returns the indoor types now offered.
    std::vector<std::string> ApplyModelLists(const CProjectSettings& project);

protected:
    CModelContext() = default;

private:
    CSubAirConditionSystem* m_pCurSubsystem = nullptr;
    CDeviceNode* m_pSelectedNode = nullptr;
    CSubsystemNameDialog* m_pSubsystemNameDialog = nullptr;
};
