/*
 * Builds the branch dialog's four labelled fields from its model and keeps them in step with it.
 * Length and elbows send each edit through the model's setters and then show what the model kept.
 * The name is copied straight into the model, and the subsystem is shown read-only. When focus
 * leaves one of the three editable fields, the dialog passes it to the model's matching Leave
 * call; a refused name pulls the focus back before OK can act. OK closes the dialog only when the
 * model's own OnOK agrees.
 */
#include "dialogs/AddBranchDlg.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/AddBranchDlgModel.h"
#include "dialogs/DialogKit.h"

CAddBranchDlg::CAddBranchDlg(CAddBranchDlgModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
    setObjectName("addBranch");
    setWindowTitle(Q(model.Caption()));

    // Every field starts from the model's current text, so the dialog opens on whatever the caller
    // put into the model.
    m_pLength = new QLineEdit(Q(model.m_strLength), this);
    m_pLength->setObjectName("length");
    m_pElbows = new QLineEdit(Q(model.m_strElbows), this);
    m_pElbows->setObjectName("elbows");
    m_pSubsystem = new QLineEdit(Q(model.m_strSubsystem), this);
    m_pSubsystem->setObjectName("subsystem");
    m_pSubsystem->setReadOnly(true);
    m_pName = new QLineEdit(Q(model.m_strName), this);
    m_pName->setObjectName("name");
    for (QLineEdit* edit : {m_pLength, m_pElbows, m_pSubsystem, m_pName}) edit->setMinimumWidth(180);

    auto* grid = new QGridLayout;
    const std::pair<std::string, QLineEdit*> rows[] = {
        {model.LengthLabel(), m_pLength},
        {model.ElbowsLabel(), m_pElbows},
        {model.SubsystemLabel(), m_pSubsystem},
        {model.NameLabel(), m_pName},
    };
    int row = 0;
    // Rows follow the array order, so length is on row 0 and the unit label placed at (0, 2) sits
    // beside the length field.
    for (const auto& [text, edit] : rows) {
        auto* label = new QLabel(Q(text), this);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
    }
    auto* unit = new QLabel(Q(model.UnitLabel()), this);
    unit->setObjectName("unit");
    grid->addWidget(unit, 0, 2);
    grid->setColumnStretch(1, 1);

    const COkCancel buttons = MakeOkCancel(*this, model.OkText(), model.CancelText());
    m_pOk = buttons.m_pOk;
    m_pCancel = buttons.m_pCancel;
    LayOutDialog(*this, grid, buttons.m_pRow);

    // Typing: the model decides what a field may hold; a refused character empties it.
    auto bindFilter = [](QLineEdit* edit, auto filter) {
        connect(edit, &QLineEdit::textChanged, edit, [edit, filter](const QString& text) {
            // Setting the text emits textChanged again; on that second pass the model returns the
            // text it already holds, kept equals text, and the loop stops.
            const QString kept = QString::fromStdString(filter(text.toStdString()));
            if (kept != text) edit->setText(kept);
        });
    };
    bindFilter(m_pLength, [this](const std::string& s) {
        m_model.SetLengthText(s);
        return m_model.m_strLength;
    });
    bindFilter(m_pElbows, [this](const std::string& s) {
        m_model.SetElbowsText(s);
        return m_model.m_strElbows;
    });
    connect(m_pName, &QLineEdit::textChanged, this, [this](const QString& text) { m_model.m_strName = text.toStdString(); });

    // The read-only subsystem is not watched, so moving focus off it calls nothing in the model.
    for (QLineEdit* edit : {m_pLength, m_pElbows, m_pName}) edit->installEventFilter(this);
    m_pOk->installEventFilter(this);
    connect(m_pOk, &QPushButton::clicked, this, &CAddBranchDlg::OnOK);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool CAddBranchDlg::eventFilter(QObject* watched, QEvent* event) {
    // The flag is set only by LeaveField and is cleared by the first press it eats, so one refused
    // name costs exactly one press on OK.
    if (watched == m_pOk && event->type() == QEvent::MouseButtonPress && m_bSwallowOkPress) {
        m_bSwallowOkPress = false;
        return true;
    }
    if (event->type() == QEvent::FocusOut) {
        // Another window taking over (a message box, another program) does not leave the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The filter also watches the OK button: only the fields are left.
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            LeaveField(edit, QApplication::focusWidget(), reason);
    }
    // Everything not eaten above still goes through the base class, so the field loses focus as
    // usual after the model has been told.
    return QDialog::eventFilter(watched, event);
}

void CAddBranchDlg::LeaveField(QLineEdit* edit, QWidget* newFocus, Qt::FocusReason reason) {
    // Only a move straight onto Cancel counts as bToCancel; focus going to any other widget, or to
    // none, is passed as false.
    const bool bToCancel = newFocus == m_pCancel;
    if (edit == m_pLength) {
        m_model.LeaveLength(bToCancel);
    } else if (edit == m_pElbows) {
        m_model.LeaveElbows(bToCancel);
    } else if (edit == m_pName && !m_model.LeaveName(bToCancel)) {
        // The clash has been shown; the name is to be corrected before anything else.
        m_bSwallowOkPress = newFocus == m_pOk && reason == Qt::MouseFocusReason;
        m_pName->setFocus(Qt::OtherFocusReason);
        m_pName->selectAll();
    }
}

void CAddBranchDlg::OnOK() {
    // The dialog stays open whenever the model's OnOK returns false.
    if (m_model.OnOK()) accept();
}
