#pragma once
// The unit palette: one tool per unit type the catalogue offers for the project's settings, each
// with its picture and label. Pressing a tool makes it the current tool and starts a drag.
#include <QListWidget>

#include <string>
#include <vector>

class CBitmapLibrary;
class CUiTexts;

class CUnitPane : public QListWidget {
    Q_OBJECT
public:
    static constexpr int nFirstCommand = 32851;
    static constexpr const char* szMimeType = "application/x-velisk-tool";

    CUnitPane(CBitmapLibrary& bitmaps, QWidget* parent = nullptr);

    // The twelve tools in palette order, shown when offered: indoor types by their type word,
    // the Y-branch joint always.
    void Refresh(const std::vector<std::string>& offeredTypes, const CUiTexts& texts);
    // Bitmap numbers of the tools shown, in order.
    std::vector<int> ToolBitmaps() const;
    int CurrentTool() const { return m_nCurrentTool; }

protected:
    void startDrag(Qt::DropActions supportedActions) override;

private:
    CBitmapLibrary& m_bitmaps;
    int m_nCurrentTool = -1;
};

// Palette order of the tools (bitmap number, type word; "Branch" for the joint).
const std::vector<std::pair<int, std::string>>& PaletteTools();
// Bitmap numbers of the tools the palette shows for the catalogue's offer.
std::vector<int> VisibleTools(const std::vector<std::string>& offeredTypes);
