/*
 * Builds the toolbar customisation window around a checkable list that mirrors the layout model,
 * one row per model item in model order. Every button and each check-box click edits the model
 * first. The list is then rebuilt from the model by Fill, so the model, not the list, holds the
 * state. Fill raises m_bFilling while it creates rows, so the itemChanged handler ignores the
 * check states Fill sets, and only the user's clicks reach SetShown.
 */
#include "ui/ToolbarCustomizeDlg.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/DialogKit.h"
#include "ui/UiTexts.h"

namespace {
// Rows the list shows at once; the constructor fixes the list's height to this many rows plus the
// frame.
constexpr int kVisibleRows = 14;
}  // namespace

CToolbarCustomizeDlg::CToolbarCustomizeDlg(CToolbarLayoutModel& model, const CUiTexts& texts, FAction action,
                                           QWidget* parent)
    : QDialog(parent), m_model(model), m_action(std::move(action)) {
    setObjectName("toolbarCustomize");
    setWindowTitle(texts.Text(EUiText::CustomizeTitle));
    auto* layout = new QVBoxLayout;
    layout->addWidget(new QLabel(texts.Text(EUiText::CustomizeHint), this));
    auto* row = new QHBoxLayout;
    m_pList = new QListWidget(this);
    m_pList->setObjectName("commands");
    m_pList->setIconSize(QSize(24, 24));
    // Every row as high as a row with an icon, whole rows only: no row is shown cut off.
    m_pList->setUniformItemSizes(true);
    m_pList->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    row->addWidget(m_pList, 1);
    auto* buttons = new QVBoxLayout;
    auto addButton = [&](const char* name, EUiText text, std::function<void()> onClick) {
        auto* button = new QPushButton(texts.Text(text), this);
        button->setObjectName(name);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, std::move(onClick));
        buttons->addWidget(button);
    };
    addButton("up", EUiText::CustomizeUp, [this] { Move(true); });
    addButton("down", EUiText::CustomizeDown, [this] { Move(false); });
    // The model inserts the separator at the current row and returns a row, which Fill then makes
    // current.
    addButton("separator", EUiText::CustomizeSeparator, [this] { Fill(m_model.InsertSeparator(m_pList->currentRow())); });
    addButton("reset", EUiText::CustomizeReset, [this] {
        // After the model is restored, the list is rebuilt with its first row current.
        m_model.Reset();
        Fill(0);
    });
    buttons->addStretch(1);
    row->addLayout(buttons);
    layout->addLayout(row);
    const COkCancel okCancel =
        MakeOkCancel(*this, texts.LanguageText(74).toStdString(), texts.LanguageText(75).toStdString());
    LayOutDialog(*this, layout, okCancel.m_pRow);
    connect(okCancel.m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(okCancel.m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Rows and model items share indexes because Fill creates one row per item in order, so a row
    // number can address the model directly.
    connect(m_pList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!m_bFilling) m_model.SetShown(m_pList->row(item), item->checkState() == Qt::Checked);
    });
    // The list must hold rows before it is sized, because sizeHintForRow(0) measures a real row.
    Fill(0);
    const int rowHeight = m_pList->sizeHintForRow(0);
    const int frame = 2 * m_pList->frameWidth();
    // For example, rows 26 pixels high with a 1-pixel frame give 14 × 26 + 2 = 366 pixels, so
    // exactly 14 whole rows fit.
    m_pList->setFixedHeight(kVisibleRows * rowHeight + frame);
    // The width fits the widest row plus a vertical scroll bar and both frame edges, and is never
    // less than 300.
    m_pList->setMinimumWidth(std::max(300, m_pList->sizeHintForColumn(0) + m_pList->verticalScrollBar()->sizeHint().width() + frame));
}

QPushButton* CToolbarCustomizeDlg::Button(const char* name) const { return findChild<QPushButton*>(name); }

void CToolbarCustomizeDlg::Fill(int nCurrent) {
    m_bFilling = true;
    // A transparent pixmap of the list's icon size stands in for any missing icon.
    QPixmap none(m_pList->iconSize());
    none.fill(Qt::transparent);
    const QIcon blank(none);
    m_pList->clear();
    for (const auto& entry : m_model.Items()) {
        auto* item = new QListWidgetItem(m_pList);
        // Command 0 marks a separator; separators, and commands the action lookup returns null
        // for, show a row of ten horizontal bars instead of a name.
        QAction* action = entry.m_nCommand ? m_action(entry.m_nCommand) : nullptr;
        item->setText(action ? CUiTexts::Plain(action->text()) : QString(10, QChar(0x2015)));
        // Commands without a picture and separators keep the room of one, so every text starts alike.
        item->setIcon(action && !action->icon().isNull() ? action->icon() : blank);
        item->setData(Qt::UserRole, entry.m_nCommand);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.m_bShown ? Qt::Checked : Qt::Unchecked);
    }
    m_pList->setCurrentRow(nCurrent);
    m_bFilling = false;
}

void CToolbarCustomizeDlg::Move(bool bUp) {
    const int nRow = m_pList->currentRow();
    // The model decides whether the move is possible. Only when it succeeds is the list rebuilt,
    // with the moved entry kept current. For example, moving row 3 up refills the list with row 2
    // current.
    if (bUp ? m_model.MoveUp(nRow) : m_model.MoveDown(nRow)) Fill(bUp ? nRow - 1 : nRow + 1);
}
