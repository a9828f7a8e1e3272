#pragma once
#include "editing/MyCmd.h"

// Copies the copy buffer's subtree onto the selected empty outlet with new unique names.
class CPasteCmd : public CMyCmd {
public:
    using CMyCmd::CMyCmd;
    ~CPasteCmd() override;

protected:
    void Action() override;

private:
    std::unique_ptr<CDeviceNode> m_pSource;  // the buffer as it was when the paste ran
};
