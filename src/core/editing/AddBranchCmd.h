#pragma once
#include "editing/MyCmd.h"

// Turns the selected empty outlet into a Y-branch joint named through the branch dialog.
class CAddBranchCmd : public CMyCmd {
public:
    using CMyCmd::CMyCmd;

protected:
    void Action() override;
};
