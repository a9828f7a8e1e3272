#pragma once
// What the branch dialog shows and checks: the forward pipe of a joint (length, elbows), its
// subsystem and its name. Mode 0 adds a joint, 1 opens one, 3 shows its properties.
#include <string>

class CEngineContext;
class CDeviceNode;

class CAddBranchDlgModel {
public:
    CAddBranchDlgModel(CEngineContext& context, CDeviceNode& node, int nMode);

    // ---- texts of the window ----
    std::string Caption() const;
    std::string LengthLabel() const { return Text(129); }
    std::string ElbowsLabel() const { return Text(130); }
    std::string SubsystemLabel() const { return Text(131); }
    std::string NameLabel() const { return Text(132); }
    std::string OkText() const { return Text(74); }
    std::string CancelText() const { return Text(75); }
    std::string UnitLabel() const;

    // ---- fields (the window shows and edits these) ----
    std::string m_strLength;
    std::string m_strElbows;
    std::string m_strSubsystem;  // read-only
    std::string m_strName;

    // Typing: a field whose last character is not allowed is cleared.
    void SetLengthText(const std::string& strText);
    void SetElbowsText(const std::string& strText);
    // Leaving a field, unless the focus goes to Cancel. The last of length and elbows left decides
    // whether the pipe counts as changed. Leaving the name: false when the name clashes (language
    // text 128 shown; the focus goes back to the name).
    void LeaveLength(bool bToCancel);
    void LeaveElbows(bool bToCancel);
    bool LeaveName(bool bToCancel);
    // OK: false when the length is not positive (language text 117 shown, the dialog stays open);
    // otherwise the node is updated.
    bool OnOK();

    int Mode() const { return m_nMode; }
    bool IsChanged() const { return m_bChanged; }
    CDeviceNode& Node() { return m_node; }

private:
    const std::string& Text(int n) const;

    CEngineContext& m_context;
    CDeviceNode& m_node;
    int m_nMode;
    std::string m_strModel;
    std::string m_strOpenedName;
    double m_dInitialLength = 0;
    int m_nInitialElbows = 0;
    bool m_bChanged = false;
};
