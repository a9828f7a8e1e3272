/*
 * Dialog that asks which of two ways, whose texts the model supplies, a unit is deleted. Only OK
 * writes the choice back into the model's m_nOption, 1 for the delete-all button and 0 otherwise;
 * Cancel leaves the option unchanged. Every widget gets an object name so it can be found by that
 * name.
 */
#include "diagram/DelUnitDlg.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editing/DelUnitDlgModel.h"

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

CDelUnitDlg::CDelUnitDlg(CDelUnitDlgModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
    setObjectName("delUnit");
    setWindowTitle(Q(model.Caption()));
    m_pKeep = new QRadioButton(Q(model.KeepDownstreamText()), this);
    m_pKeep->setObjectName("keepDownstream");
    m_pAll = new QRadioButton(Q(model.DeleteAllText()), this);
    m_pAll->setObjectName("deleteAll");
    // A third way (only the children) is not offered.
    m_pChildren = new QRadioButton(this);
    m_pChildren->setObjectName("deleteChildren");
    m_pChildren->setEnabled(false);
    m_pChildren->hide();
    // The group makes the radio buttons exclusive, so checking one unchecks the others.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* radio : {m_pKeep, m_pAll, m_pChildren}) group->addButton(radio);
    (model.m_nOption == 1 ? m_pAll : m_pKeep)->setChecked(true);

    m_pOk = new QPushButton(Q(model.OkText()), this);
    m_pOk->setObjectName("ok");
    m_pOk->setDefault(true);
    m_pCancel = new QPushButton(Q(model.CancelText()), this);
    m_pCancel->setObjectName("cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pKeep);
    layout->addWidget(m_pAll);
    layout->addWidget(m_pChildren);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // The dialog takes the size of its contents and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_pOk, &QPushButton::clicked, this, [this] {
        // Only the delete-all button is read, so any other state, including the hidden third
        // button, writes 0.
        m_model.m_nOption = m_pAll->isChecked() ? 1 : 0;
        accept();
    });
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
}
