#pragma once
#include "editing/MyCmd.h"

// Copies the selected subtree into the copy buffer, then deletes it with everything below.
class CCutCmd : public CMyCmd {
public:
    using CMyCmd::CMyCmd;
    int m_nFlag = 0;  // kept for the command's stored shape; never set

protected:
    void Action() override;
};
