#pragma once
// Every problem of a project at once, for the live view of the design: what each output gate would
// stop at, evaluated on its own (the gates themselves still stop at the first), through the same
// checks the gates run; and as warnings what confirming an outdoor unit or re-selecting a unit would
// refuse (the capacity ratio, the branch joints' capacity split, the switch-box pipes). Working
// them out changes nothing in the project.
#include <string>
#include <vector>

class CEngineContext;
class CVeliskDoc;

enum class EFindingSeverity { BlocksOutput, Warning };

struct CFinding {
    std::string m_strSubsystem;  // "" for a finding of the whole project
    std::string m_strNode;       // the node it belongs to, "" for none
    int m_nNodeId = -1;
    int m_nNodeKind = -1;  // the node's kind (NODE_ODU …), -1 for none
    EFindingSeverity m_severity = EFindingSeverity::BlocksOutput;
    int m_nGate = 0;        // the output gate (1 … 7) that stops at it, 0 for a warning
    int m_nTextId = -1;     // the language text it shows
    std::string m_strText;  // that text in the current language, with its figures in the display units
    std::vector<std::string> m_figures;  // actual value and limit as shown, for rules that have them
};

// Subsystems in strip order, each one's findings in drawing order of their nodes (the subsystem's
// own first), then the project's.
std::vector<CFinding> FindProblems(CEngineContext& context, CVeliskDoc& document);
// After a change within one subsystem: that subsystem's findings and the project's worked out again
// in a list FindProblems made, the other subsystems' kept (and those of a subsystem that is gone
// dropped). The list is then what FindProblems would give.
void UpdateProblems(std::vector<CFinding>& findings, CEngineContext& context, CVeliskDoc& document,
                    const std::string& strSubsystem);
bool BlocksOutput(const std::vector<CFinding>& findings);
