#pragma once
#include "editing/MyCmd.h"

// Turns the selected empty outlet into an indoor unit of the running tool's type through the indoor-unit dialog.
class CAddIDUCmd : public CMyCmd {
public:
    using CMyCmd::CMyCmd;

protected:
    void Action() override;
    bool RestackOnRedo() const override { return false; }
    bool RestackOnUndo() const override { return false; }
};
