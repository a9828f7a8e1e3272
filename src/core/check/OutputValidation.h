#pragma once
// The project gates that output and the system check pass, in order: units without a model, units
// waiting for re-selection, the piping and height limits, the indoor-unit counts, the adapter
// boards, the electrical configuration and the remote-monitoring coverage.
#include <functional>
#include <string>
#include <vector>

#include "selection/SystemErrorList.h"

class CEngineContext;
class CVeliskDoc;

// Shows the system-error list (the GUI's dialog; the command line prints it).
class CSystemErrorListView {
public:
    virtual ~CSystemErrorListView() = default;
    virtual void ShowSystemErrors(int nTitleId, const std::string& strTitle, const std::vector<CSystemErrorRow>& rows) = 0;
};

struct COutputGateResult {
    int m_nGate = 0;                     // 0: passed; else the gate (1 … 7) that stopped
    int m_nTextId = -1;                  // language text of its message or list title
    std::vector<std::string> m_units;    // gates 1 and 2: the units concerned
    std::vector<CSystemErrorRow> m_rows; // gates 3 and 4: the list shown
    bool Passed() const { return m_nGate == 0; }
};

// Runs the gates and stops at the first that fails, after showing its message (through the
// context's message service) or its list (through pList, when given).
COutputGateResult ValidateProjectForOutput(CEngineContext& context, CVeliskDoc& document,
                                           CSystemErrorListView* pList = nullptr);

// The system-check command: the gates, the question (language text 273), then saving the project to
// strPath; when the project has no path yet, askSavePath proposes "Untitled.qvp" and may cancel.
// True when the project was saved (strPath then holds where).
bool RunSystemCheck(CEngineContext& context, CVeliskDoc& document, std::string& strPath,
                    const std::function<bool(std::string& strPath)>& askSavePath, CSystemErrorListView* pList = nullptr);

// The list title of a failing stage of the piping and height check (CSelectorLogic::CheckSubsystem's code).
int CheckTitleText(int nCode);

// Outdoor and indoor units marked for re-selection, walking only through outdoor units, indoor
// units, pipes, joints and switch boxes.
void ListUnitsMarkedForReselect(const class CDeviceNode& node, std::vector<std::string>& names);
void ListNodesMarkedForReselect(const class CDeviceNode& node, std::vector<const class CDeviceNode*>& nodes);
