/*
 * Shows the document's tool list as a drag-only palette and writes the chosen tool's index back
 * into the document. Refresh rebuilds the rows and sets each tool's visibility flag. Each row
 * stores its index into m_toolList, and picking, dragging and ToolBitmaps all read that index
 * back. Both a press and a drag set m_nPickedTool; a drag also carries the tool's bitmap number
 * under the view's tool MIME type.
 */
#include "ui/UnitPane.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>

#include "BitmapLibrary.h"
#include "diagram/VeliskView.h"
#include "document/VeliskDoc.h"
#include "model/DeviceNode.h"
#include "ui/UiTexts.h"

CUnitPane::CUnitPane(CVeliskDoc& doc, CBitmapLibrary& bitmaps, QWidget* parent)
    : QListWidget(parent), m_doc(doc), m_bitmaps(bitmaps) {
    setObjectName("unitPane");
    setIconSize(QSize(48, 32));
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSpacing(2);
}

void CUnitPane::Refresh(const std::vector<std::string>& offeredTypes, const CUiTexts& texts) {
    clear();
    for (size_t i = 0; i < m_doc.m_toolList.size(); ++i) {
        CTBoxBitMap& tool = m_doc.m_toolList[i];
        const bool bJoint = tool.m_nKind == NODE_BRANCH2;
        const std::string type = bJoint ? "Branch" : IduTypeWord(tool.m_nSubKind);
        // Joints are always visible; any other tool needs its type word in the offered list. A
        // hidden tool has its flag cleared as well as being left out of the list.
        tool.m_bVisible = bJoint || std::find(offeredTypes.begin(), offeredTypes.end(), type) != offeredTypes.end();
        if (!tool.m_bVisible) continue;
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(m_bitmaps.Bitmap(tool.m_nBitmapId))), texts.TypeLabel(type));
        // The row stores the tool's index rather than its row number, because hidden tools make
        // the two differ: with tool 1 hidden, row 1 holds tool 2.
        item->setData(Qt::UserRole, int(i));
        item->setToolTip(QString::fromStdString(type));
        addItem(item);
    }
}

std::vector<int> CUnitPane::ToolBitmaps() const {
    std::vector<int> bitmaps;
    for (int i = 0; i < count(); ++i) bitmaps.push_back(m_doc.m_toolList.at(item(i)->data(Qt::UserRole).toInt()).m_nBitmapId);
    return bitmaps;
}

void CUnitPane::PickTool(QListWidgetItem* item) {
    if (item) m_doc.m_nPickedTool = item->data(Qt::UserRole).toInt();
}

void CUnitPane::mousePressEvent(QMouseEvent* event) {
    // The base handler runs first, so the selection updates before the pick. A press on empty
    // space passes null, which leaves the picked tool unchanged.
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) PickTool(itemAt(event->position().toPoint()));
}

void CUnitPane::startDrag(Qt::DropActions) {
    QListWidgetItem* current = currentItem();
    if (!current) return;
    PickTool(current);
    const CTBoxBitMap& tool = m_doc.m_toolList.at(m_doc.m_nPickedTool);
    auto* mime = new QMimeData;
    // The payload is the bitmap number written as decimal text, for the view to read back on drop.
    mime->setData(CVeliskView::szToolMimeType, QByteArray::number(tool.m_nBitmapId));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // The drag image is the row's icon at the pane's 48 by 32 icon size.
    drag->setPixmap(current->icon().pixmap(iconSize()));
    drag->exec(Qt::CopyAction);
}
