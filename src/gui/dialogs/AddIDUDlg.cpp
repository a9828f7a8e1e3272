/*
 * Builds the indoor-unit dialog from its model in four boxes (selection, piping, model data,
 * identifiers) and wires each widget back to the model. Text fields send every edit through a
 * model setter and show what it kept. Lists and buttons call one model step, then refresh only
 * what that step can change through ShowModeTexts, ShowModels and UpdateButtons. A
 * CFieldLeaveWatcher hands the length, elbows and name fields to the model's Leave calls. OK
 * closes only when the model's OnOK agrees; Parameters opens sheets for the chosen model through
 * its document.
 */
#include "dialogs/AddIDUDlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ReportFiles.h"
#include "dialogs/AddIDUDlgModel.h"
#include "dialogs/DialogKit.h"
#include "document/VeliskDoc.h"

namespace {
// Fills a combo from items and selects the entry whose text equals current; when none matches,
// findText gives -1 and the box shows no selection.
QComboBox* MakeList(QWidget* parent, const char* name, const std::vector<std::string>& items, const std::string& current) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    // The box widens to its longest entry, and the minimum keeps a list of short entries from
    // shrinking below 150 pixels.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setMinimumWidth(150);
    for (const std::string& item : items) box->addItem(Q(item));
    box->setCurrentIndex(box->findText(Q(current)));
    return box;
}
}  // namespace

CAddIDUDlg::CAddIDUDlg(CAddIDUDlgModel& model, CEditDialogs& dialogs, QWidget* parent)
    : QDialog(parent), m_model(model), m_dialogs(dialogs) {
    setObjectName("addIDU");
    setWindowTitle(Q(model.Caption()));

    // ---- series, room and the value the unit is chosen by ----
    auto* selection = new QGroupBox(this);
    auto* selectionGrid = new QGridLayout(selection);
    m_pSeries = MakeList(this, "series", model.SeriesNames(), model.SeriesName());
    m_pRoom = MakeList(this, "room", model.RoomNames(), model.m_strRoom);
    m_pByArea = new QRadioButton(Q(model.Text(141)), this);
    m_pByArea->setObjectName("byArea");
    m_pByLoad = new QRadioButton(Q(model.Text(279)), this);
    m_pByLoad->setObjectName("byLoad");
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_pByArea, 0);
    modes->addButton(m_pByLoad, 1);
    (model.m_nSelectMode == 0 ? m_pByArea : m_pByLoad)->setChecked(true);
    m_pValue = FieldEdit(this, "value", model.m_strValue);
    // The value's label and both unit labels start empty; ShowModeTexts fills them once the layout
    // is built.
    m_pValueLabel = FieldLabel(this, "", m_pValue, "valueLabel");
    m_pValueUnit = FieldLabel(this, "", nullptr, "valueUnit");
    m_pCalculated = FieldEdit(this, "calculated", model.m_strCalculated, true);
    m_pCalculatedUnit = FieldLabel(this, "", nullptr, "calculatedUnit");
    m_pRecommend = new QPushButton(Q(model.Text(153)), this);
    m_pRecommend->setObjectName("recommend");
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(m_pByArea);
    modeRow->addWidget(m_pByLoad);
    modeRow->addStretch();
    selectionGrid->addWidget(FieldLabel(this, model.Text(144), m_pSeries), 0, 0);
    selectionGrid->addWidget(m_pSeries, 0, 1, 1, 2);
    selectionGrid->addWidget(FieldLabel(this, model.Text(58), m_pRoom), 1, 0);
    selectionGrid->addWidget(m_pRoom, 1, 1, 1, 2);
    selectionGrid->addLayout(modeRow, 2, 1, 1, 2);
    selectionGrid->addWidget(m_pValueLabel, 3, 0);
    selectionGrid->addWidget(m_pValue, 3, 1);
    selectionGrid->addWidget(m_pValueUnit, 3, 2);
    selectionGrid->addWidget(FieldLabel(this, model.Text(142), m_pCalculated), 4, 0);
    selectionGrid->addWidget(m_pCalculated, 4, 1);
    selectionGrid->addWidget(m_pCalculatedUnit, 4, 2);
    selectionGrid->addWidget(m_pRecommend, 4, 3);
    selectionGrid->setColumnStretch(1, 1);

    // ---- pipes and height ----
    auto* piping = new QGroupBox(this);
    auto* pipingGrid = new QGridLayout(piping);
    m_pLength = FieldEdit(this, "length", model.m_strLength);
    m_pElbows = FieldEdit(this, "elbows", model.m_strElbows);
    m_pHeight = FieldEdit(this, "height", model.m_strHeight);
    int row = 0;
    // row is captured by reference, so each call takes the next grid row. With the switch-box pipe
    // the rows are length, elbows, switch-box length, switch-box elbows and height (0 to 4);
    // without it they are length, elbows and height (0 to 2).
    auto addRow = [&](const std::string& text, QLineEdit* edit, bool bLengthUnit) {
        pipingGrid->addWidget(FieldLabel(this, text, edit), row, 0);
        pipingGrid->addWidget(edit, row, 1);
        if (bLengthUnit) pipingGrid->addWidget(FieldLabel(this, model.LengthUnit()), row, 2);
        ++row;
    };
    addRow(model.Text(146), m_pLength, true);
    addRow(model.Text(178), m_pElbows, false);
    // The switch-box fields are created only when the model asks for them; otherwise the pointers
    // stay null, which bindFilter and the two accessors pass on as they are.
    if (model.ShowsSwitchBoxPipe()) {
        m_pChsLength = FieldEdit(this, "chsLength", model.m_strChsLength);
        m_pChsElbows = FieldEdit(this, "chsElbows", model.m_strChsElbows);
        addRow(model.Text(147), m_pChsLength, true);
        addRow(model.Text(148), m_pChsElbows, false);
    }
    addRow(model.Text(145), m_pHeight, true);
    pipingGrid->setColumnStretch(1, 1);

    // ---- model and its data ----
    auto* data = new QGroupBox(Q(model.Text(149)), this);
    auto* dataGrid = new QGridLayout(data);
    m_pModel = MakeList(this, "model", model.Models(), model.m_strModel);
    m_pOther = new QPushButton(Q(model.Text(154)), this);
    m_pOther->setObjectName("other");
    m_pParameters = new QPushButton(Q(model.Text(155)), this);
    m_pParameters->setObjectName("parameters");
    // Cooling and heating start empty; ShowModels fills them with the chosen model's capacities.
    m_pCooling = FieldEdit(this, "cooling", "", true);
    m_pHeating = FieldEdit(this, "heating", "", true);
    m_pNote = FieldLabel(this, "", nullptr, "note");
    m_pNote->setWordWrap(true);
    auto* modelButtons = new QHBoxLayout;
    modelButtons->addWidget(m_pOther);
    modelButtons->addWidget(m_pParameters);
    modelButtons->addStretch();
    dataGrid->addWidget(FieldLabel(this, model.Text(140), m_pModel), 0, 0);
    dataGrid->addWidget(m_pModel, 0, 1, 1, 2);
    dataGrid->addLayout(modelButtons, 1, 1, 1, 2);
    dataGrid->addWidget(FieldLabel(this, model.Text(150), m_pCooling), 2, 0);
    dataGrid->addWidget(m_pCooling, 2, 1);
    dataGrid->addWidget(FieldLabel(this, model.CapacityUnit()), 2, 2);
    dataGrid->addWidget(FieldLabel(this, model.Text(151), m_pHeating), 3, 0);
    dataGrid->addWidget(m_pHeating, 3, 1);
    dataGrid->addWidget(FieldLabel(this, model.CapacityUnit()), 3, 2);
    dataGrid->addWidget(m_pNote, 4, 0, 1, 3);
    dataGrid->setColumnStretch(1, 1);

    // ---- identifiers ----
    auto* names = new QGroupBox(this);
    auto* namesGrid = new QGridLayout(names);
    m_pSubsystem = FieldEdit(this, "subsystem", model.m_strSubsystem, true);
    m_pName = FieldEdit(this, "name", model.m_strName);
    namesGrid->addWidget(FieldLabel(this, model.Text(131), m_pSubsystem), 0, 0);
    namesGrid->addWidget(m_pSubsystem, 0, 1);
    namesGrid->addWidget(FieldLabel(this, model.Text(152), m_pName), 1, 0);
    namesGrid->addWidget(m_pName, 1, 1);
    namesGrid->setColumnStretch(1, 1);

    // Selection and model on the left, pipes and identifiers on the right.
    auto* columns = new QGridLayout;
    columns->addWidget(selection, 0, 0);
    columns->addWidget(data, 1, 0);
    columns->addWidget(piping, 0, 1);
    columns->addWidget(names, 1, 1);
    // Top alignment keeps the right-hand boxes at their natural height instead of stretching to
    // match the left column.
    columns->setAlignment(piping, Qt::AlignTop);
    columns->setAlignment(names, Qt::AlignTop);

    const COkCancel buttons = MakeOkCancel(*this, model.Text(74), model.Text(75));
    m_pOk = buttons.m_pOk;
    m_pCancel = buttons.m_pCancel;
    LayOutDialog(*this, columns, buttons.m_pRow);
    // These run before any handler is connected, so filling labels and lists here sends nothing to
    // the model.
    ShowModeTexts();
    ShowModels();
    UpdateButtons();

    // Typing: the model decides what a field may hold; a refused character empties it.
    auto bindFilter = [this](QLineEdit* edit, void (CAddIDUDlgModel::*setter)(const std::string&), std::string CAddIDUDlgModel::*field) {
        // Skips the switch-box fields when they were never created.
        if (!edit) return;
        connect(edit, &QLineEdit::textChanged, this, [this, edit, setter, field](const QString& text) {
            (m_model.*setter)(text.toStdString());
            // The member pointer reads back the model field the setter just wrote. A differing
            // text is written into the field, which re-enters this handler once with text the
            // model keeps.
            const QString kept = Q(m_model.*field);
            if (kept != text) edit->setText(kept);
            // Enabling is re-read after every keystroke, so Recommend and Parameters follow the
            // model's state as the texts change.
            UpdateButtons();
        });
    };
    bindFilter(m_pValue, &CAddIDUDlgModel::SetValueText, &CAddIDUDlgModel::m_strValue);
    bindFilter(m_pLength, &CAddIDUDlgModel::SetLengthText, &CAddIDUDlgModel::m_strLength);
    bindFilter(m_pElbows, &CAddIDUDlgModel::SetElbowsText, &CAddIDUDlgModel::m_strElbows);
    bindFilter(m_pChsLength, &CAddIDUDlgModel::SetChsLengthText, &CAddIDUDlgModel::m_strChsLength);
    bindFilter(m_pChsElbows, &CAddIDUDlgModel::SetChsElbowsText, &CAddIDUDlgModel::m_strChsElbows);
    bindFilter(m_pHeight, &CAddIDUDlgModel::SetHeightText, &CAddIDUDlgModel::m_strHeight);
    connect(m_pName, &QLineEdit::textChanged, this, [this](const QString& text) { m_model.m_strName = text.toStdString(); });

    // activated fires only on a user's choice, not on the setCurrentIndex calls in ShowModels, so
    // rebuilding the lists never reaches these handlers.
    connect(m_pSeries, &QComboBox::activated, this, [this] {
        // The shown series name is mapped back to the model's type word before selecting. The
        // labels and the model list both follow the type, so both are redrawn.
        m_model.SelectType(m_model.TypeWordOf(m_pSeries->currentText().toStdString()));
        ShowModeTexts();
        ShowModels();
    });
    connect(m_pRoom, &QComboBox::activated, this, [this] {
        m_model.SelectRoom(m_pRoom->currentText().toStdString());
        // Changing the room only refreshes the calculated value shown beside it.
        m_pCalculated->setText(Q(m_model.m_strCalculated));
    });
    // Switching between area and load relabels the value field; the model list is not rebuilt
    // here.
    connect(modes, &QButtonGroup::idClicked, this, [this](int nMode) {
        m_model.SetSelectMode(nMode);
        ShowModeTexts();
    });
    connect(m_pRecommend, &QPushButton::clicked, this, [this] {
        m_model.Recommend();
        // Recommend can change both the calculated value and the chosen model, so both are shown
        // again.
        m_pCalculated->setText(Q(m_model.m_strCalculated));
        ShowModels();
    });
    connect(m_pModel, &QComboBox::activated, this, [this] {
        m_model.SelectModel(m_pModel->currentText().toStdString());
        ShowModels();
    });
    connect(m_pOther, &QPushButton::clicked, this, [this] {
        // When ChooseOther returns false nothing is redrawn.
        if (m_model.ChooseOther(m_dialogs)) ShowModels();
    });
    // The parameter sheets: the template when the program folder has one, else the XLSX written here.
    connect(m_pParameters, &QPushButton::clicked, this, [this] {
        CVeliskDoc* pDoc = DocumentOf(m_model.Node().m_pDocument);
        // Nothing opens without a document and a chosen model; the chosen name goes in the first
        // list and the second list is left empty.
        if (pDoc && !m_model.m_strModel.empty()) ShowParameterSheets(*pDoc->Engine(), *pDoc, {m_model.m_strModel}, {}, 0);
    });

    // Leaving the length or elbows writes the unit's pipe; leaving the name checks it.
    auto* watcher = new CFieldLeaveWatcher(m_pOk, m_pCancel, [this](QLineEdit* field, bool bToCancel) {
        // Length and elbows always pass. Only the name's check can give false, and that result is
        // what the lambda returns to the watcher.
        bool bOk = true;
        if (field == m_pLength) m_model.LeaveLength(bToCancel);
        else if (field == m_pElbows) m_model.LeaveElbows(bToCancel);
        else bOk = m_model.LeaveName(bToCancel);
        UpdateButtons();
        return bOk;
    }, this);
    // Only these three are watched; value, height and the switch-box fields are not checked on
    // leaving.
    watcher->Watch({m_pLength, m_pElbows, m_pName});
    connect(m_pOk, &QPushButton::clicked, this, &CAddIDUDlg::OnOK);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The value label and both units depend on the selection mode and series, so every change to
// either calls this.
void CAddIDUDlg::ShowModeTexts() {
    m_pValueLabel->setText(Q(m_model.ValueLabel()));
    m_pValueUnit->setText(Q(m_model.ValueUnit()));
    m_pCalculatedUnit->setText(Q(m_model.CalculatedUnit()));
}

void CAddIDUDlg::ShowModels() {
    // The list is rebuilt from scratch to pick up models that changed with the series or through
    // Recommend or Other; a chosen name absent from the list leaves no selection.
    m_pModel->clear();
    for (const std::string& name : m_model.Models()) m_pModel->addItem(Q(name));
    m_pModel->setCurrentIndex(m_pModel->findText(Q(m_model.m_strModel)));
    m_pCooling->setText(Q(m_model.CoolingText()));
    m_pHeating->setText(Q(m_model.HeatingText()));
    m_pNote->setText(Q(m_model.m_strNote));
    // Every path that changes the model list also refreshes the buttons through this call.
    UpdateButtons();
}

void CAddIDUDlg::UpdateButtons() {
    m_pRecommend->setEnabled(m_model.CanRecommend());
    m_pParameters->setEnabled(m_model.CanShowParameters());
}

void CAddIDUDlg::OnOK() {
    // A false from the model's OnOK keeps the dialog open.
    if (m_model.OnOK()) accept();
}
