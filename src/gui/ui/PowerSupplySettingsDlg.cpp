/*
 * Shows the power-supply model in a dialog and passes each control's action back to it, then
 * redraws both unit lists from the model's rows. The subsystem chooser, the phase radios, OK and
 * the in-place chooser each call a model method and then FillLists, so the tables only mirror the
 * model. The in-place chooser is a cell widget in the single-phase list. Its edits reach the model
 * as the text changes, and CloseChooser commits them when it loses focus. CElectricalDialogView
 * builds a fresh model and dialog for each DoModal call.
 */
#include "ui/PowerSupplySettingsDlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dialogs/DialogKit.h"

namespace {

// The in-place conductor chooser: leaving it (other than into its own pop-up) stores the choice.
class CElectricComboBox : public QComboBox {
public:
    CElectricComboBox(QWidget* parent, std::function<void()> onLeave) : QComboBox(parent), m_onLeave(std::move(onLeave)) {
        setObjectName("chooser");
        setFont(QFont("Arial"));
    }

protected:
    void focusOutEvent(QFocusEvent* event) override {
        QComboBox::focusOutEvent(event);
        // A focus move into the combo's own drop-down list is not a leave; committing then would
        // store the text before the user picked an item.
        if (event->reason() != Qt::PopupFocusReason && m_onLeave) m_onLeave();
    }

private:
    std::function<void()> m_onLeave;
};

QTableWidget* MakeList(QWidget* parent, const char* name, const std::vector<std::string>& heads) {
    auto* list = new QTableWidget(parent);
    list->setObjectName(name);
    list->setColumnCount(static_cast<int>(heads.size()));
    QStringList labels;
    for (const auto& head : heads) labels << Q(head);
    list->setHorizontalHeaderLabels(labels);
    list->verticalHeader()->hide();
    // Whole-row selection is what the phase radios read when they collect the selected rows.
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells take no typed text: the phase changes only through the in-place chooser or the radios.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setShowGrid(true);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);  // equal widths
    list->setMinimumSize(420, 150);
    return list;
}

void FillRows(QTableWidget* list, const std::vector<CElectricRow>& rows) {
    list->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        // The three texts fill the unit, model and phase columns in that order; column 2, the
        // phase, is where the in-place chooser sits.
        const std::string texts[] = {rows[r].m_strUnit, rows[r].m_strModel, rows[r].m_strPhase};
        for (int c = 0; c < list->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(Q(texts[c]));
            item->setTextAlignment(Qt::AlignCenter);
            list->setItem(r, c, item);
        }
    }
}

}  // namespace

CPowerSupplySettingsDlg::CPowerSupplySettingsDlg(CPowerSupplySettingsDlgModel& model, QWidget* parent)
    : QDialog(parent), m_model(model) {
    setObjectName("electrical");
    setWindowTitle(Q(model.Caption()));
    m_pSubsystem = new QComboBox(this);
    m_pSubsystem->setObjectName("subsystem");
    for (const auto& name : model.SubsystemNames()) m_pSubsystem->addItem(Q(name));
    // The initial index is set before the signal is connected below, so opening the dialog does
    // not call SelectSubsystem.
    m_pSubsystem->setCurrentIndex(model.CurrentSubsystem());
    m_pPhases = new QButtonGroup(this);
    auto* top = new QHBoxLayout;
    top->addWidget(FieldLabel(this, model.SubsystemLabel(), m_pSubsystem));
    top->addWidget(m_pSubsystem, 1);
    int id = 0;
    for (const auto& phase : CPowerSupplySettingsDlgModel::PhaseChoices()) {
        auto* radio = new QRadioButton(Q(phase), this);
        radio->setObjectName(Q(phase));
        // Ids follow PhaseChoices order, so an id indexes straight back into that list: the third
        // radio has id 2 and stands for PhaseChoices()[2].
        m_pPhases->addButton(radio, id++);
        top->addWidget(radio);
    }
    m_pSingle = MakeList(this, "singlePhase", model.SinglePhaseColumns());
    m_pThree = MakeList(this, "threePhase", model.ThreePhaseColumns());
    auto* body = new QVBoxLayout;
    body->addLayout(top);
    body->addWidget(new QLabel(Q(model.SinglePhaseLabel()), this));
    body->addWidget(m_pSingle);
    body->addWidget(new QLabel(Q(model.ThreePhaseLabel()), this));
    body->addWidget(m_pThree);
    auto* hint = new QLabel(Q(model.HintLabel()), this);
    hint->setWordWrap(true);
    body->addWidget(hint);
    const COkCancel buttons = MakeOkCancel(*this, model.OkText(), model.CancelText());
    m_pOk = buttons.m_pOk;
    LayOutDialog(*this, body, buttons.m_pRow);

    connect(m_pSubsystem, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_model.SelectSubsystem(index);
        FillLists();
    });
    connect(m_pPhases, &QButtonGroup::idClicked, this, [this](int nId) {
        std::vector<int> rows;
        // Only the selected single-phase rows change; with none selected the model gets an empty
        // list.
        for (const QModelIndex& index : m_pSingle->selectionModel()->selectedRows()) rows.push_back(index.row());
        m_model.SetPhaseOfRows(rows, CPowerSupplySettingsDlgModel::PhaseChoices()[nId]);
        FillLists();
    });
    connect(m_pSingle, &QTableWidget::cellDoubleClicked, this, &CPowerSupplySettingsDlg::OnDoubleClick);
    connect(m_pOk, &QPushButton::clicked, this, &CPowerSupplySettingsDlg::OnOK);
    connect(buttons.m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    FillLists();
}

QComboBox* CPowerSupplySettingsDlg::Chooser() const {
    const int row = m_model.EditedRow();
    // The chooser is looked up in column 2 of the row the model is editing; a negative row means
    // no chooser is open.
    return row < 0 ? nullptr : qobject_cast<QComboBox*>(m_pSingle->cellWidget(row, 2));
}

void CPowerSupplySettingsDlg::FillLists() {
    // Cell widgets are dropped first, so an open chooser does not stay over rows rebuilt beneath
    // it.
    for (int r = 0; r < m_pSingle->rowCount(); ++r) m_pSingle->removeCellWidget(r, 2);
    FillRows(m_pSingle, m_model.SinglePhaseRows());
    FillRows(m_pThree, m_model.ThreePhaseRows());
}

void CPowerSupplySettingsDlg::OnDoubleClick(int nRow, int nColumn) {
    // A chooser still open on another cell is committed first, so only one edit is in progress at
    // a time.
    CloseChooser();
    // The model decides whether this cell may be chosen; when it refuses, no chooser appears.
    if (!m_model.BeginChoose(nRow, nColumn)) return;
    auto* chooser = new CElectricComboBox(m_pSingle, [this] { CloseChooser(); });
    for (const auto& phase : CPowerSupplySettingsDlgModel::PhaseChoices()) chooser->addItem(Q(phase));
    chooser->setCurrentText(Q(m_model.ChooserText()));
    connect(chooser, &QComboBox::currentTextChanged, this, [this](const QString& text) { m_model.SetChooserText(text.toStdString()); });
    m_pSingle->setCellWidget(nRow, nColumn, chooser);
    chooser->setFocus();
}

// With the flag set, a focus-out during teardown returns early instead of refilling lists that are
// being destroyed.
CPowerSupplySettingsDlg::~CPowerSupplySettingsDlg() { m_bClosing = true; }

void CPowerSupplySettingsDlg::CloseChooser() {
    // Also returns when no row is being edited, so a second focus-out after a commit does nothing.
    if (m_bClosing || m_model.EditedRow() < 0) return;
    m_model.LeaveChooser();
    FillLists();
}

void CPowerSupplySettingsDlg::OnOK() {
    // When the model refuses OK the dialog stays open and the lists are redrawn from the model's
    // rows.
    if (m_model.OnOK()) accept();
    else FillLists();
}

bool CElectricalDialogView::DoModal(CPowerSystem& power) {
    CPowerSupplySettingsDlgModel model(m_context, power, m_strCurSubsystem);
    CPowerSupplySettingsDlg dialog(model, m_pParent);
    // A supplied exec function replaces the modal loop, so a caller can drive the dialog without
    // user input.
    const int result = m_exec ? m_exec(dialog) : dialog.exec();
    m_bConfirmed = result == QDialog::Accepted;
    return m_bConfirmed;
}
