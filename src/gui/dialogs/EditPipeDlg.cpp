/*
 * Shows a pipe's length and elbow count from the model as read-only fields in a grid, with their
 * labels and the length's unit. OK calls the model's OnOK and then accepts. Cancel comes from the
 * shared row but is disabled and hidden, so apart from OK the dialog closes only by Escape or the
 * window's close, which reject.
 */
#include "dialogs/EditPipeDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include "dialogs/DialogKit.h"
#include "dialogs/EditPipeDlgModel.h"

CEditPipeDlg::CEditPipeDlg(CEditPipeDlgModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
    setObjectName("editPipe");
    setWindowTitle(Q(model.Caption()));
    m_pLength = new QLineEdit(Q(model.m_strLength), this);
    m_pLength->setObjectName("length");
    m_pElbows = new QLineEdit(Q(model.m_strElbows), this);
    m_pElbows->setObjectName("elbows");
    for (QLineEdit* edit : {m_pLength, m_pElbows}) {
        edit->setReadOnly(true);
        edit->setMinimumWidth(140);
        // Shown as what they are: figures to read (and copy), not fields to type into.
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        edit->setPalette(palette);
    }

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Q(model.LengthLabel()), this), 0, 0);
    grid->addWidget(m_pLength, 0, 1);
    auto* unit = new QLabel(Q(model.UnitLabel()), this);
    unit->setObjectName("unit");
    grid->addWidget(unit, 0, 2);
    grid->addWidget(new QLabel(Q(model.ElbowsLabel()), this), 1, 0);
    grid->addWidget(m_pElbows, 1, 1);
    // Only the field column stretches; the labels and the unit keep their widths.
    grid->setColumnStretch(1, 1);

    const COkCancel buttons = MakeOkCancel(*this, model.OkText(), model.CancelText());
    m_pOk = buttons.m_pOk;
    // The fields cannot be edited: there is nothing to cancel.
    m_pCancel = buttons.m_pCancel;
    m_pCancel->setEnabled(false);
    m_pCancel->hide();
    LayOutDialog(*this, grid, buttons.m_pRow);

    connect(m_pOk, &QPushButton::clicked, this, [this] {
        // The model's OnOK runs before accept(), so the model is done before exec() returns
        // Accepted.
        m_model.OnOK();
        accept();
    });
}
