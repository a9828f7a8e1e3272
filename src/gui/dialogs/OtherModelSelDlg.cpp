/*
 * Builds a list dialog from its core model, with one line per model name and the caption and
 * buttons taken from the model's texts. OK or a double click reports the chosen row to the model
 * and accepts. Any rejection, whether from Cancel, Escape or closing the window, calls OnCancel on
 * the model.
 */
#include "dialogs/OtherModelSelDlg.h"

#include <QListWidget>
#include <QPushButton>

#include "dialogs/DialogKit.h"
#include "dialogs/OtherModelSelDlgModel.h"

COtherModelSelDlg::COtherModelSelDlg(COtherModelSelDlgModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
    setObjectName("otherModel");
    setWindowTitle(Q(model.Caption()));
    m_pList = new QListWidget(this);
    m_pList->setObjectName("models");
    for (const std::string& name : model.Models()) m_pList->addItem(Q(name));
    m_pList->setMinimumWidth(std::max(240, m_pList->sizeHintForColumn(0) + 40));
    const COkCancel buttons = MakeOkCancel(*this, model.OkText(), model.CancelText());
    m_pOk = buttons.m_pOk;
    m_pCancel = buttons.m_pCancel;
    LayOutDialog(*this, {m_pList}, buttons.m_pRow);
    auto ok = [this] {
        // Passes -1 when no line is selected, because a list can have a current item that is not
        // selected.
        m_model.OnOK(m_pList->currentItem() && m_pList->currentItem()->isSelected() ? m_pList->currentRow() : -1);
        accept();
    };
    connect(m_pOk, &QPushButton::clicked, this, ok);
    connect(m_pList, &QListWidget::itemDoubleClicked, this, ok);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::rejected, this, [this] { m_model.OnCancel(); });
}
