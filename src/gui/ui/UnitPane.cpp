#include "ui/UnitPane.h"

#include <QDrag>
#include <QMimeData>
#include <QPixmap>

#include <algorithm>

#include "BitmapLibrary.h"
#include "ui/UiTexts.h"

const std::vector<std::pair<int, std::string>>& PaletteTools() {
    static const std::vector<std::pair<int, std::string>> tools = {
        {159, "OneWayCassette"}, {158, "FourWayCassette"}, {160, "Duct"},          {161, "LowPresDuct"},
        {162, "WallMounted"},    {203, "CeilingStanding"}, {166, "Branch"},        {311, "NewWind"},
        {312, "Console"},        {314, "FloorStanding"},   {316, "Airhandle"},
        {318, "Compact cassette(Heat recovery series)"},
    };
    return tools;
}

std::vector<int> VisibleTools(const std::vector<std::string>& offeredTypes) {
    std::vector<int> shown;
    for (const auto& [bitmap, type] : PaletteTools()) {
        bool offered = std::find(offeredTypes.begin(), offeredTypes.end(), type) != offeredTypes.end();
        if (type == "Branch" || offered) shown.push_back(bitmap);
    }
    return shown;
}

CUnitPane::CUnitPane(CBitmapLibrary& bitmaps, QWidget* parent) : QListWidget(parent), m_bitmaps(bitmaps) {
    setObjectName("unitPane");
    setIconSize(QSize(48, 32));
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSpacing(2);
}

void CUnitPane::Refresh(const std::vector<std::string>& offeredTypes, const CUiTexts& texts) {
    clear();
    for (int bitmap : VisibleTools(offeredTypes)) {
        auto it = std::find_if(PaletteTools().begin(), PaletteTools().end(),
                               [bitmap](const auto& t) { return t.first == bitmap; });
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(m_bitmaps.Bitmap(bitmap))), texts.TypeLabel(it->second));
        item->setData(Qt::UserRole, bitmap);
        item->setToolTip(QString::fromStdString(it->second));
        addItem(item);
    }
}

std::vector<int> CUnitPane::ToolBitmaps() const {
    std::vector<int> bitmaps;
    for (int i = 0; i < count(); ++i) bitmaps.push_back(item(i)->data(Qt::UserRole).toInt());
    return bitmaps;
}

void CUnitPane::startDrag(Qt::DropActions) {
    QListWidgetItem* current = currentItem();
    if (!current) return;
    m_nCurrentTool = current->data(Qt::UserRole).toInt();
    auto* mime = new QMimeData;
    mime->setData(szMimeType, QByteArray::number(m_nCurrentTool));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(current->icon().pixmap(iconSize()));
    drag->exec(Qt::CopyAction);
}
