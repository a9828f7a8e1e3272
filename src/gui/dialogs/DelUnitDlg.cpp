/*
 * Builds the delete dialog as two visible radio choices plus a third that is created but disabled
 * and hidden. The choice starts from the model's option, and OK writes the choice back to the
 * model before accepting. Cancel rejects without touching the model.
 */
#include "dialogs/DelUnitDlg.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/DelUnitDlgModel.h"
#include "dialogs/DialogKit.h"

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
    // The group makes the three buttons exclusive. An option of 1 preselects delete-all; any other
    // value preselects keep-downstream.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* radio : {m_pKeep, m_pAll, m_pChildren}) group->addButton(radio);
    (model.m_nOption == 1 ? m_pAll : m_pKeep)->setChecked(true);

    const COkCancel buttons = MakeOkCancel(*this, model.OkText(), model.CancelText());
    m_pOk = buttons.m_pOk;
    m_pCancel = buttons.m_pCancel;
    LayOutDialog(*this, {m_pKeep, m_pAll, m_pChildren}, buttons.m_pRow);

    connect(m_pOk, &QPushButton::clicked, this, [this] {
        // Only delete-all gives 1; every other state of the group gives 0.
        m_model.m_nOption = m_pAll->isChecked() ? 1 : 0;
        accept();
    });
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
}
