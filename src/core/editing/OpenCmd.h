#pragma once
#include "editing/MyCmd.h"

// Opens the selected node's dialog (mode 1).
class COpenCmd : public CMyCmd {
public:
    using CMyCmd::CMyCmd;

protected:
    void Action() override;
    bool RestackOnRedo() const override { return false; }
    bool RestackOnUndo() const override { return false; }
};
