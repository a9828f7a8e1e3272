#pragma once
// The unit palette: the document's tools that the catalogue offers for the project's settings, each
// with its picture and label. Pressing a tool makes it the document's picked tool and starts a drag.
#include <QListWidget>

#include <string>
#include <vector>

class CBitmapLibrary;
class CUiTexts;
class CVeliskDoc;

class CUnitPane : public QListWidget {
    Q_OBJECT
public:
    static constexpr int nFirstCommand = 32851;

    CUnitPane(CVeliskDoc& doc, CBitmapLibrary& bitmaps, QWidget* parent = nullptr);

    // Shows the document's tools in palette order: indoor types when their type word is offered,
    // the Y-branch joint always (the tools' visibility follows).
    void Refresh(const std::vector<std::string>& offeredTypes, const CUiTexts& texts);
    // Bitmap numbers of the tools shown, in order.
    std::vector<int> ToolBitmaps() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    void PickTool(QListWidgetItem* item);

    CVeliskDoc& m_doc;
    CBitmapLibrary& m_bitmaps;
};
