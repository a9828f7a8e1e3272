/*
 * Shows a grid of units as rows against boards as columns for the subsystem chosen in the combo,
 * with a list of messages below. The model holds all the state. A new subsystem is passed to
 * SelectEntry and the grid is rebuilt from the model. A click on a board cell goes to ClickCell
 * and only triggers a repaint, because the delegate asks IsAssigned at paint time. Check refills
 * the messages from the model, and OK calls the model's OnOK before accepting.
 */
#include "dialogs/IdusAssignDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>
#include <functional>

#include "dialogs/DialogKit.h"
#include "dialogs/IdusAssignDlgModel.h"

namespace {
// Side of a board mark in logical pixels; BoardMark draws it at twice this in device pixels.
constexpr int kMarkSize = 16;
// Upper bound for the grid's minimum width in FillGrid; beyond it the table scrolls instead of
// widening the dialog.
constexpr int kMaxGridWidth = 1000;

// Board cells are drawn here: the mark, centred, on the selection colour for the selected row,
// else on white.
class CBoardCellDelegate : public QStyledItemDelegate {
public:
    // The delegate keeps no assignment state: isAssigned asks the model on every paint, and the
    // two marks are drawn once here.
    CBoardCellDelegate(std::function<bool(int, int)> isAssigned, QObject* parent)
        : QStyledItemDelegate(parent), m_isAssigned(std::move(isAssigned)),
          m_assigned(CIdusAssignDlg::BoardMark(true)), m_free(CIdusAssignDlg::BoardMark(false)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Column 0 holds the unit names and is painted the usual way; every other column is a
        // board.
        if (index.column() == 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        painter->fillRect(option.rect, option.state & QStyle::State_Selected ? option.palette.color(QPalette::Highlight) : QColor(Qt::white));
        const QPixmap& mark = m_isAssigned(index.row(), index.column()) ? m_assigned : m_free;
        // deviceIndependentSize divides by the pixel ratio, so the 32-pixel mark measures 16 here.
        const QSize size = mark.deviceIndependentSize().toSize();
        // Moves the mark's rectangle so that its centre lands on the cell's centre. For a 16×16
        // mark in a cell centred at (140, 30), QRect(0,0,16,16).center() is (7,7), so drawing
        // starts at (133, 23).
        painter->drawPixmap(QRect(QPoint(0, 0), size).translated(option.rect.center() - QRect(QPoint(0, 0), size).center()), mark);
    }

private:
    std::function<bool(int, int)> m_isAssigned;
    QPixmap m_assigned;
    QPixmap m_free;
};
}  // namespace

QPixmap CIdusAssignDlg::BoardMark(bool bAssigned) {
    const qreal ratio = 2;  // sharp on high-density screens as well
    // 32×32 device pixels that, with ratio 2, paint as 16×16; all coordinates below are logical.
    QPixmap pixmap(QSize(kMarkSize, kMarkSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A 13-wide circle inset by 1.5 keeps the pen's stroke inside the 16-unit square.
    const QRectF circle(1.5, 1.5, kMarkSize - 3, kMarkSize - 3);
    if (bAssigned) {
        // A green disc with a white tick: the unit is connected to this board.
        p.setPen(QPen(QColor(25, 120, 45), 1));
        p.setBrush(QColor(40, 160, 70));
        p.drawEllipse(circle);
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(7, 11), QPointF(11.5, 5.5)}));
    } else {
        // An empty grey ring: free.
        p.setPen(QPen(QColor(150, 155, 160), 1.2));
        p.setBrush(QColor(245, 246, 247));
        p.drawEllipse(circle);
    }
    return pixmap;
}

CIdusAssignDlg::CIdusAssignDlg(CIdusAssignDlgModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
    setObjectName("idusAssign");
    setWindowTitle(Q(model.Caption()));

    m_pCombo = new QComboBox(this);
    m_pCombo->setObjectName("subsystems");
    for (const std::string& name : model.Entries()) m_pCombo->addItem(Q(name));
    // The index is set before currentIndexChanged is connected below, so the initial entry does
    // not call SelectEntry.
    m_pCombo->setCurrentIndex(model.Shown());
    m_pCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_pCombo->setMinimumWidth(160);
    auto* comboLabel = new QLabel(Q(model.SubsystemLabel()), this);
    comboLabel->setBuddy(m_pCombo);

    m_pGrid = new QTableWidget(this);
    m_pGrid->setObjectName("grid");
    m_pGrid->verticalHeader()->hide();
    m_pGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pGrid->setShowGrid(true);
    m_pGrid->setWordWrap(false);
    // The white background matches the white fill the delegate gives unselected board cells.
    m_pGrid->setStyleSheet("QTableWidget { background: white; }");
    m_pGrid->setItemDelegate(new CBoardCellDelegate(
        [this](int nRow, int nColumn) { return m_model.IsAssigned(nRow, nColumn); }, m_pGrid));

    m_pCheck = new QPushButton(Q(model.CheckText()), this);
    m_pCheck->setObjectName("check");
    m_pMessages = new QListWidget(this);
    m_pMessages->setObjectName("messages");
    // Exactly six text lines tall, plus the top and bottom frame.
    m_pMessages->setFixedHeight(m_pMessages->fontMetrics().height() * 6 + 2 * m_pMessages->frameWidth());
    auto* messagesLabel = new QLabel(Q(model.MessagesLabel()), this);
    messagesLabel->setBuddy(m_pMessages);

    auto* contents = new QGridLayout;
    contents->addWidget(comboLabel, 0, 0);
    contents->addWidget(m_pCombo, 0, 1, Qt::AlignLeft);
    contents->addWidget(m_pGrid, 1, 0, 1, 3);
    contents->addWidget(messagesLabel, 2, 0, 1, 2);
    contents->addWidget(m_pCheck, 2, 2, Qt::AlignRight);
    contents->addWidget(m_pMessages, 3, 0, 1, 3);
    // Column 2 takes the spare width, which keeps Check against the right edge.
    contents->setColumnStretch(2, 1);

    const COkCancel buttons = MakeOkCancel(*this, model.OkText(), model.CancelText());
    m_pOk = buttons.m_pOk;
    m_pCancel = buttons.m_pCancel;
    LayOutDialog(*this, contents, buttons.m_pRow);

    // Filled once from the model's current state; after this, only the signals below refresh the
    // grid and messages.
    FillGrid();
    ShowMessages();

    connect(m_pGrid, &QTableWidget::cellClicked, this, [this](int nRow, int nColumn) {
        // Clicks on the unit-name column are ignored; only board columns reach the model.
        if (nColumn < 1) return;
        m_model.ClickCell(nRow, nColumn);
        // No items change: repainting the viewport lets the delegate read the new state from the
        // model.
        m_pGrid->viewport()->update();
    });
    connect(m_pCombo, &QComboBox::currentIndexChanged, this, [this](int nIndex) {
        // The model switches first, then FillGrid rebuilds the rows and columns from its new
        // Grid().
        m_model.SelectEntry(nIndex);
        FillGrid();
    });
    connect(m_pCheck, &QPushButton::clicked, this, [this] {
        // The messages are refreshed only here and at construction; cell clicks leave them as they
        // are.
        m_model.Check();
        ShowMessages();
    });
    connect(m_pOk, &QPushButton::clicked, this, [this] {
        m_model.OnOK();
        accept();
    });
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CIdusAssignDlg::FillGrid() {
    const CIdusAssignGrid& grid = m_model.Grid();
    // clear() drops the items and header texts but keeps the counts, so both counts are reset from
    // the grid, with one column more than boards for the unit names.
    m_pGrid->clear();
    m_pGrid->setColumnCount(static_cast<int>(grid.m_columns.size()) + 1);
    m_pGrid->setRowCount(static_cast<int>(grid.m_rows.size()));
    QStringList titles{Q(m_model.UnitsColumnTitle())};
    for (const std::string& board : grid.m_columns) titles << Q(board);
    m_pGrid->setHorizontalHeaderLabels(titles);
    for (int r = 0; r < m_pGrid->rowCount(); ++r) {
        // Only column 0 gets items; board cells have none and are drawn entirely by the delegate.
        auto* item = new QTableWidgetItem(Q(grid.m_rows[static_cast<size_t>(r)]));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_pGrid->setItem(r, 0, item);
    }
    // The columns share the grid's width equally, each wide enough for the widest name.
    const QFontMetrics items(m_pGrid->font());
    const QFontMetrics header(m_pGrid->horizontalHeader()->font());
    int width = 90;
    // Headers may be drawn bold: room for that and the margins.
    for (const QString& title : titles) width = std::max(width, header.horizontalAdvance(title) * 11 / 10 + 24);
    for (const std::string& unit : grid.m_rows) width = std::max(width, items.horizontalAdvance(Q(unit)) + 24);
    for (int c = 0; c < m_pGrid->columnCount(); ++c) m_pGrid->setColumnWidth(c, width);
    const int frame = 2 * m_pGrid->frameWidth();
    const int total = width * m_pGrid->columnCount() + frame + m_pGrid->verticalScrollBar()->sizeHint().width();
    // The height counts 6 to 12 rows, so 3 units still get room for 6 rows, and 20 units get 12
    // rows and a scrollbar.
    const int rows = std::clamp(m_pGrid->rowCount(), 6, 12);
    // Width is kept between 420 and kMaxGridWidth. For example, five columns of 134 give 670 plus
    // the frame and scrollbar.
    m_pGrid->setMinimumSize(std::min(std::max(total, 420), kMaxGridWidth),
                            m_pGrid->horizontalHeader()->sizeHint().height() +
                                rows * m_pGrid->verticalHeader()->defaultSectionSize() + frame);
}

void CIdusAssignDlg::ShowMessages() {
    // The list is rebuilt from the model's messages each time, not appended to.
    m_pMessages->clear();
    for (const std::string& line : m_model.Messages()) m_pMessages->addItem(Q(line));
}
