#pragma once
#include "editing/MyCmd.h"

// Puts a new Y-branch joint in front of the selected unit, which moves onto the joint's first outlet.
class CInsertCmd : public CMyCmd {
public:
    using CMyCmd::CMyCmd;

protected:
    void Action() override;
};
