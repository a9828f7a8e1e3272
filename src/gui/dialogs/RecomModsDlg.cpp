/*
 * Shows the core re-selection model as a table of checkable rows and keeps the two in step.
 * ShowRows rebuilds every row from the model's Rows, then FitColumns sizes the columns and the
 * table. A check the user changes goes to SetChecked, while "select all" and Recommend change the
 * model first and then redraw all rows. m_bFilling is set while rows are written, so the table's
 * own itemChanged signals are not passed back to the model. OK calls the model's OnOK before
 * accepting, and Cancel only rejects.
 */
#include "dialogs/RecomModsDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/DialogKit.h"
#include "dialogs/RecomModsDlgModel.h"

namespace {
// The column order must match the model's ColumnTitles and the texts array in ShowRows: COL_ID to
// COL_REMARK take name, model, proposal and remark in that order. COL_COUNT is the number of
// columns.
enum EColumn { COL_SELECT, COL_ID, COL_MODEL, COL_PROPOSAL, COL_REMARK, COL_COUNT };
// The most rows the table's minimum height makes room for. FitColumns also gives fewer than three
// rows the height of three.
constexpr int kVisibleRows = 8;

// The Select column holds nothing but its check box: centred in the cell, without the focus frame
// and the empty text room of a text cell; a click on it or the space bar toggles it.
class CCheckCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the cell background with the focus state cleared, then the style's check indicator
    // centred by Indicator, on or off from the item's check state. No text or icon is drawn.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        cell.state &= ~QStyle::State_HasFocus;
        QStyle* style = Style(option);
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, option.widget);
        QStyleOptionViewItem check(cell);
        check.rect = Indicator(option);
        check.state |= cell.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, option.widget);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        const Qt::ItemFlags flags = index.flags();
        // Cells without a check box, or disabled cells, are left unhandled by the delegate.
        if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled)) return false;
        switch (event->type()) {
            case QEvent::MouseButtonRelease: {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                // Only a left-button release inside the centred indicator toggles the check. A
                // click elsewhere in the cell selects the row and leaves the check as it is.
                if (mouse->button() != Qt::LeftButton || !Indicator(option).contains(mouse->position().toPoint())) return false;
                break;
            }
            case QEvent::MouseButtonDblClick:  // the second click of a double click toggles no second time
                // Consuming the event keeps the view from treating it as a double click on the
                // row; no toggle happens here.
                return Indicator(option).contains(static_cast<QMouseEvent*>(event)->position().toPoint());
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key != Qt::Key_Space && key != Qt::Key_Select) return false;
                break;
            }
            default: return false;
        }
        // Toggles by writing the opposite state through the item model. In a QTableWidget this
        // emits itemChanged, which the constructor's connection forwards to the core model.
        const bool bChecked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, bChecked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    static QStyle* Style(const QStyleOptionViewItem& option) {
        // Falls back to the application style when the option carries no widget.
        return option.widget ? option.widget->style() : QApplication::style();
    }
    // The style's check box, moved to the middle of the cell.
    QRect Indicator(const QStyleOptionViewItem& option) const {
        QStyleOptionViewItem cell(option);
        // The flag makes the style compute the rectangle a check indicator would take. Only its
        // size is kept; its position is replaced by the cell centre.
        cell.features |= QStyleOptionViewItem::HasCheckIndicator;
        QRect indicator = Style(option)->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &cell, option.widget);
        indicator.moveCenter(option.rect.center());
        return indicator;
    }
};
}  // namespace

RecomModsDlg::RecomModsDlg(CRecomModsDlgModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
    setObjectName("reselect");
    setWindowTitle(Q(model.Caption()));

    // The table starts with no rows; ShowRows sets the row count from the model.
    m_pList = new QTableWidget(0, COL_COUNT, this);
    m_pList->setObjectName("units");
    QStringList titles;
    for (const std::string& title : model.ColumnTitles()) titles << Q(title);
    m_pList->setHorizontalHeaderLabels(titles);
    m_pList->verticalHeader()->hide();
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->setWordWrap(false);
    m_pList->horizontalHeader()->setStretchLastSection(true);
    // The delegate is parented to the table, which therefore deletes it.
    m_pList->setItemDelegateForColumn(COL_SELECT, new CCheckCellDelegate(m_pList));

    m_pSelectAll = new QCheckBox(Q(model.SelectAllText()), this);
    m_pSelectAll->setObjectName("selectAll");
    m_pRecommend = new QPushButton(Q(model.RecommendText()), this);
    m_pRecommend->setObjectName("recommend");

    const COkCancel buttons = MakeOkCancel(*this, model.OkText(), model.CancelText());
    m_pOk = buttons.m_pOk;
    m_pCancel = buttons.m_pCancel;
    auto* tools = new QHBoxLayout;
    tools->addWidget(m_pSelectAll);
    tools->addStretch();
    tools->addWidget(m_pRecommend);
    auto* contents = new QVBoxLayout;
    contents->addWidget(m_pList);
    contents->addLayout(tools);
    LayOutDialog(*this, contents, buttons.m_pRow);

    // The first fill runs before the connections below exist, so its signals reach nothing.
    ShowRows();

    connect(m_pList, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Ignores changes made while ShowRows fills the table, and changes to text columns. The
        // table row index is used as the model row index, which holds because ShowRows writes row
        // r from Rows()[r].
        if (m_bFilling || item->column() != COL_SELECT) return;
        m_model.SetChecked(static_cast<size_t>(item->row()), item->checkState() == Qt::Checked);
    });
    // The model decides which rows change, so all rows are redrawn from it. m_bFilling keeps that
    // redraw from feeding back through itemChanged.
    connect(m_pSelectAll, &QCheckBox::toggled, this, [this](bool bChecked) {
        m_model.SelectAll(bChecked);
        ShowRows();
    });
    connect(m_pRecommend, &QPushButton::clicked, this, [this] {
        // Rows are rebuilt from the model and the columns refitted to the new texts.
        m_model.RecommendAgain();
        ShowRows();
    });
    connect(m_pOk, &QPushButton::clicked, this, [this] {
        m_model.OnOK();
        accept();
    });
    // Cancel only rejects; the core model is not told.
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void RecomModsDlg::ShowRows() {
    // m_bFilling stays true until every cell is written, so the itemChanged signals from setItem
    // and setCheckState are ignored.
    m_bFilling = true;
    const auto& rows = m_model.Rows();
    m_pList->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const CRecomModsDlgModel::CRow& row = rows[static_cast<size_t>(r)];
        auto* check = new QTableWidgetItem;
        // The item is not editable: its check changes only through the delegate. The text cells
        // below carry no check at all.
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        check->setCheckState(row.m_bChecked ? Qt::Checked : Qt::Unchecked);
        m_pList->setItem(r, COL_SELECT, check);
        const std::string* texts[] = {&row.m_strName, &row.m_strModel, &row.m_strProposal, &row.m_strRemark};
        for (int c = COL_ID; c < COL_COUNT; ++c) {
            auto* item = new QTableWidgetItem(Q(*texts[c - COL_ID]));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // The tooltip repeats the full text, because word wrap is off and a narrow column cuts
            // it.
            item->setToolTip(item->text());
            m_pList->setItem(r, c, item);
        }
    }
    m_bFilling = false;
    FitColumns();
}

void RecomModsDlg::FitColumns() {
    // Every column as wide as its widest text (the remark column for every remark there can be);
    // together they fill the list, the last one taking what is left.
    const QFontMetrics items(m_pList->font());
    const QFontMetrics header(m_pList->horizontalHeader()->font());
    const int padding = 24;
    std::vector<int> widths(COL_COUNT, 0);
    // For example, a header text 60 pixels wide gives an 84-pixel column before the cell texts are
    // measured. The select column is then raised to at least 40.
    for (int c = 0; c < COL_COUNT; ++c) widths[c] = header.horizontalAdvance(m_pList->horizontalHeaderItem(c)->text()) + padding;
    widths[COL_SELECT] = std::max(widths[COL_SELECT], 40);
    for (int r = 0; r < m_pList->rowCount(); ++r)
        for (int c = COL_ID; c < COL_COUNT; ++c)
            widths[c] = std::max(widths[c], items.horizontalAdvance(m_pList->item(r, c)->text()) + padding);
    // A proposal is a model like the current ones.
    widths[COL_PROPOSAL] = std::max(widths[COL_PROPOSAL], widths[COL_MODEL]);
    for (const std::string& remark : m_model.RemarkTexts())
        widths[COL_REMARK] = std::max(widths[COL_REMARK], items.horizontalAdvance(Q(remark)) + padding);
    int total = 0;
    for (int c = 0; c < COL_COUNT; ++c) {
        m_pList->setColumnWidth(c, widths[c]);
        total += widths[c];
    }
    // For example, 1 row is clamped to 3 and 20 rows to 8. The height is the header, plus that
    // many default rows, plus both frame edges.
    const int rows = std::clamp(m_pList->rowCount(), 3, kVisibleRows);
    const int rowHeight = m_pList->verticalHeader()->defaultSectionSize();
    const int frame = 2 * m_pList->frameWidth();
    // The width leaves room for a vertical scroll bar, so rows beyond kVisibleRows scroll without
    // squeezing the columns.
    m_pList->setMinimumSize(total + frame + m_pList->verticalScrollBar()->sizeHint().width(),
                            m_pList->horizontalHeader()->sizeHint().height() + rows * rowHeight + frame);
}
