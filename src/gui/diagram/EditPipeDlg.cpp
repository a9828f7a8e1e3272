/*
 * Shows a pipe's length and elbow count from the model in read-only fields, in a dialog that
 * closes only through OK. A grid holds label, field and unit on the first row, and label and field
 * on the second, with column 1 taking the spare width. The button row and the fixed-size outer
 * layout are built by hand, in the same arrangement as MakeOkCancel and LayOutDialog. OK calls the
 * model's OnOK before accept.
 */
#include "diagram/EditPipeDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editing/EditPipeDlgModel.h"

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// m_model is a reference, so the model must outlive the dialog.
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
    }

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Q(model.LengthLabel()), this), 0, 0);
    grid->addWidget(m_pLength, 0, 1);
    auto* unit = new QLabel(Q(model.UnitLabel()), this);
    unit->setObjectName("unit");
    grid->addWidget(unit, 0, 2);
    grid->addWidget(new QLabel(Q(model.ElbowsLabel()), this), 1, 0);
    grid->addWidget(m_pElbows, 1, 1);
    grid->setColumnStretch(1, 1);

    m_pOk = new QPushButton(Q(model.OkText()), this);
    m_pOk->setObjectName("ok");
    m_pOk->setDefault(true);
    // The fields cannot be edited: there is nothing to cancel.
    m_pCancel = new QPushButton(Q(model.CancelText()), this);
    m_pCancel->setObjectName("cancel");
    m_pCancel->setEnabled(false);
    m_pCancel->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_pOk, &QPushButton::clicked, this, [this] {
        m_model.OnOK();
        accept();
    });
}
