#pragma once
#include "editing/MyCmd.h"

// Gives the selected indoor unit another type; its model waits for re-selection.
class CReplaceCmd : public CMyCmd {
public:
    CReplaceCmd(CDiagramEditor& editor, int nBitmapId, int nSubKind)
        : CMyCmd(editor), m_nBitmapId(nBitmapId), m_nSubKind(nSubKind) {}

protected:
    void Action() override;
    bool RestackOnRedo() const override { return false; }
    bool RestackOnUndo() const override { return false; }

private:
    int m_nBitmapId;
    int m_nSubKind;
};
