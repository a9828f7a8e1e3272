#pragma once
// What the pipe dialog shows: a pipe's length and elbows, read-only. OK stores the shown values
// back, so the length is rounded to two decimals of the display unit.
#include <string>

class CEngineContext;
class CDeviceNode;

class CEditPipeDlgModel {
public:
    CEditPipeDlgModel(CEngineContext& context, CDeviceNode& pipe);

    std::string Caption() const { return Text(184); }
    std::string LengthLabel() const { return Text(185); }
    std::string ElbowsLabel() const { return Text(178); }
    std::string OkText() const { return Text(74); }
    std::string CancelText() const { return Text(75); }
    std::string UnitLabel() const;

    std::string m_strLength;  // "%.2f" in the display unit
    std::string m_strElbows;

    void OnOK();
    CDeviceNode& Pipe() { return m_pipe; }

private:
    const std::string& Text(int n) const;

    CEngineContext& m_context;
    CDeviceNode& m_pipe;
    double m_dShownLength = 0;
};
