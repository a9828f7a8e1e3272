#include "ui/ToolbarCustomizeDlg.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "diagram/DialogKit.h"
#include "ui/UiTexts.h"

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
    m_pList->setMinimumSize(300, 360);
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
    addButton("separator", EUiText::CustomizeSeparator, [this] { Fill(m_model.InsertSeparator(m_pList->currentRow())); });
    addButton("reset", EUiText::CustomizeReset, [this] {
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
    connect(m_pList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!m_bFilling) m_model.SetShown(m_pList->row(item), item->checkState() == Qt::Checked);
    });
    Fill(0);
}

QPushButton* CToolbarCustomizeDlg::Button(const char* name) const { return findChild<QPushButton*>(name); }

void CToolbarCustomizeDlg::Fill(int nCurrent) {
    m_bFilling = true;
    m_pList->clear();
    for (const auto& entry : m_model.Items()) {
        auto* item = new QListWidgetItem(m_pList);
        if (QAction* action = entry.m_nCommand ? m_action(entry.m_nCommand) : nullptr) {
            item->setText(action->text().remove('&').section('\t', 0, 0));
            item->setIcon(action->icon());
        } else {
            item->setText(QString(10, QChar(0x2015)));
        }
        item->setData(Qt::UserRole, entry.m_nCommand);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.m_bShown ? Qt::Checked : Qt::Unchecked);
    }
    m_pList->setCurrentRow(nCurrent);
    m_bFilling = false;
}

void CToolbarCustomizeDlg::Move(bool bUp) {
    const int nRow = m_pList->currentRow();
    if (bUp ? m_model.MoveUp(nRow) : m_model.MoveDown(nRow)) Fill(bUp ? nRow - 1 : nRow + 1);
}
