#pragma once
#include "editing/MyCmd.h"

// Shows the selected node's dialog as its properties (mode 3).
class CPropertyCmd : public CMyCmd {
public:
    using CMyCmd::CMyCmd;

protected:
    void Action() override;
    bool RestackOnUndo() const override { return false; }
};
