/*
 * Builds the parts that dialogs share: a button row of OK and Cancel, and an outer layout around a
 * dialog's contents. MakeOkCancel parents both buttons to the dialog, makes OK the default, and
 * pushes the pair right with a stretch. LayOutDialog then stacks the contents, an 8-pixel gap and
 * that row on the dialog.
 */
#include "diagram/DialogKit.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

COkCancel MakeOkCancel(QDialog& dialog, const std::string& okText, const std::string& cancelText) {
    COkCancel result;
    result.m_pOk = new QPushButton(Q(okText), &dialog);
    result.m_pOk->setObjectName("ok");
    result.m_pOk->setDefault(true);
    result.m_pCancel = new QPushButton(Q(cancelText), &dialog);
    result.m_pCancel->setObjectName("cancel");
    // The row is created without a parent; LayOutDialog's addLayout gives it one.
    result.m_pRow = new QHBoxLayout;
    result.m_pRow->addStretch();
    result.m_pRow->addWidget(result.m_pOk);
    result.m_pRow->addWidget(result.m_pCancel);
    return result;
}

namespace {
QVBoxLayout* FixedLayout(QDialog& dialog) {
    auto* layout = new QVBoxLayout(&dialog);
    // SetFixedSize makes the dialog take its layout's size hint and blocks resizing.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return layout;
}
}  // namespace

void LayOutDialog(QDialog& dialog, QLayout* contents, QLayout* buttons) {
    QVBoxLayout* layout = FixedLayout(dialog);
    layout->addLayout(contents);
    layout->addSpacing(8);
    layout->addLayout(buttons);
}

void LayOutDialog(QDialog& dialog, std::initializer_list<QWidget*> contents, QLayout* buttons) {
    QVBoxLayout* layout = FixedLayout(dialog);
    for (QWidget* widget : contents) layout->addWidget(widget);
    layout->addSpacing(8);
    layout->addLayout(buttons);
}
