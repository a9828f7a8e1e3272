#pragma once
#include "editing/MyCmd.h"

// Deletes the selected unit, keeping the one unit downstream (option 0) or everything below (option 1).
class CDeleteCmd : public CMyCmd {
public:
    using CMyCmd::CMyCmd;

protected:
    void Action() override;
};
