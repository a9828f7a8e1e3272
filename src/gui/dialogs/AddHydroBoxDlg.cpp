/*
 * Builds the hot-water dialog and redraws it from its model after every user action. Each handler
 * (option radio, floor-heating box, load or area radio, Calculate, the three text fields) first
 * tells the model, then calls ShowModel. ShowModel sets every widget's check, enabled state, list
 * and text from the model. The helpers below write into widgets with their signals blocked, or for
 * text only when it differs, so a redraw never feeds back into the handlers. The two lists are the
 * exception: a new selection goes to the model without a redraw.
 */
#include "dialogs/AddHydroBoxDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "dialogs/AddHydroBoxDlgModel.h"
#include "dialogs/DialogKit.h"

namespace {
void ShowList(QComboBox* box, const std::vector<std::string>& entries, int nSelected) {
    // Blocking keeps clear and setCurrentIndex from firing currentIndexChanged, which would
    // otherwise send passing indexes, such as -1 right after clear, to SelectGenerator or
    // SelectTank.
    const QSignalBlocker block(box);
    box->clear();
    for (const std::string& entry : entries) box->addItem(Q(entry));
    // An nSelected of -1 leaves the box with no current item.
    box->setCurrentIndex(nSelected);
}

void ShowText(QLineEdit* edit, const std::string& text) {
    // Comparing first leaves the field being typed into untouched when the model kept its text, so
    // the cursor stays put. The blocker stops setText from calling the Set...Text handler again.
    if (edit->text() != Q(text)) {
        const QSignalBlocker block(edit);
        edit->setText(Q(text));
    }
}

void ShowChecked(QAbstractButton* button, bool bChecked) {
    const QSignalBlocker block(button);
    button->setChecked(bChecked);
}
}  // namespace

CAddHydroBoxDlg::CAddHydroBoxDlg(CAddHydroBoxDlgModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
    setObjectName("addHydroBox");
    setWindowTitle(Q(model.Caption()));

    auto* options = new QVBoxLayout;
    auto* optionGroup = new QButtonGroup(this);
    // Options are numbered 1 to 5 for the model and the group ids, but stored at index k - 1 in
    // m_options.
    for (int k = 1; k <= 5; ++k) {
        QRadioButton* radio = new QRadioButton(Q(model.OptionText(k)), this);
        radio->setObjectName(QString("option%1").arg(k));
        optionGroup->addButton(radio, k);
        options->addWidget(radio);
        m_options[k - 1] = radio;
        connect(radio, &QRadioButton::clicked, this, [this, k] {
            m_model.SetOption(k);
            ShowModel();
        });
    }

    m_pGenerator = new QComboBox(this);
    m_pGenerator->setObjectName("generator");
    m_pGeneratorLabel = FieldLabel(this, model.GeneratorLabel(), m_pGenerator);
    m_pTank = new QComboBox(this);
    m_pTank->setObjectName("tank");
    m_pTankLabel = FieldLabel(this, model.TankLabel(), m_pTank);
    for (QComboBox* box : {m_pGenerator, m_pTank}) box->setMinimumWidth(180);
    // These two handlers do not redraw, and ShowList's blocker keeps every redraw from reaching
    // them.
    connect(m_pGenerator, &QComboBox::currentIndexChanged, this, [this](int n) { m_model.SelectGenerator(n); });
    connect(m_pTank, &QComboBox::currentIndexChanged, this, [this](int n) { m_model.SelectTank(n); });

    m_pFloorHeating = new QCheckBox(Q(model.FloorHeatingText()), this);
    m_pFloorHeating->setObjectName("floorHeating");
    connect(m_pFloorHeating, &QCheckBox::clicked, this, [this](bool bChecked) {
        m_model.SetFloorHeating(bChecked);
        ShowModel();
    });
    m_pLoadRadio = new QRadioButton(Q(model.LoadRadioText()), this);
    m_pLoadRadio->setObjectName("loadMode");
    m_pAreaRadio = new QRadioButton(Q(model.AreaRadioText()), this);
    m_pAreaRadio->setObjectName("areaMode");
    // A group of their own makes the two mode radios exclusive of each other without unchecking
    // the five options.
    auto* modeGroup = new QButtonGroup(this);
    modeGroup->addButton(m_pLoadRadio);
    modeGroup->addButton(m_pAreaRadio);
    for (QRadioButton* radio : {m_pLoadRadio, m_pAreaRadio}) {
        connect(radio, &QRadioButton::clicked, this, [this, radio] {
            // The mode is passed as a bool: true for the load radio, false for the area radio.
            m_model.SetLoadMode(radio == m_pLoadRadio);
            ShowModel();
        });
    }
    m_pLoad = FieldEdit(this, "load", model.m_strLoad);
    m_pArea = FieldEdit(this, "area", model.m_strArea);
    m_pIndex = FieldEdit(this, "index", model.m_strIndex);
    m_pLoadUnit = FieldLabel(this, model.LoadUnit(), nullptr, "loadUnit");
    m_pAreaUnit = FieldLabel(this, model.AreaUnit(), nullptr, "areaUnit");
    m_pIndexLabel = FieldLabel(this, model.IndexLabel(), m_pIndex);
    m_pIndexUnit = FieldLabel(this, model.IndexUnit(), nullptr, "indexUnit");
    m_pCalculate = new QPushButton(Q(model.CalculateText()), this);
    m_pCalculate->setObjectName("calculate");
    connect(m_pCalculate, &QPushButton::clicked, this, [this] {
        m_model.Calculate();
        ShowModel();
    });

    // Typing: the model decides what a field may hold; a refused character empties it.
    using FSet = void (CAddHydroBoxDlgModel::*)(const std::string&);
    const std::pair<QLineEdit*, FSet> fields[] = {{m_pLoad, &CAddHydroBoxDlgModel::SetLoadText},
                                                  {m_pArea, &CAddHydroBoxDlgModel::SetAreaText},
                                                  {m_pIndex, &CAddHydroBoxDlgModel::SetIndexText}};
    for (const auto& [edit, set] : fields) {
        // Every keystroke redraws. ShowText then writes the model's text back into the field only
        // where it differs from what was typed, and does so without re-entering this handler.
        connect(edit, &QLineEdit::textChanged, this, [this, set](const QString& text) {
            (m_model.*set)(text.toStdString());
            ShowModel();
        });
    }

    auto* grid = new QGridLayout;
    grid->addLayout(options, 0, 0, 1, 4);
    grid->addWidget(m_pGeneratorLabel, 1, 0);
    grid->addWidget(m_pGenerator, 1, 1, 1, 3);
    grid->addWidget(m_pTankLabel, 2, 0);
    grid->addWidget(m_pTank, 2, 1, 1, 3);
    grid->addWidget(m_pFloorHeating, 3, 0, 1, 4);
    grid->addWidget(m_pLoadRadio, 4, 0);
    grid->addWidget(m_pLoad, 4, 1);
    grid->addWidget(m_pLoadUnit, 4, 2);
    grid->addWidget(m_pAreaRadio, 5, 0);
    grid->addWidget(m_pArea, 5, 1);
    grid->addWidget(m_pAreaUnit, 5, 2);
    grid->addWidget(m_pIndexLabel, 6, 0);
    grid->addWidget(m_pIndex, 6, 1);
    grid->addWidget(m_pIndexUnit, 6, 2);
    grid->addWidget(m_pCalculate, 6, 3);
    grid->setColumnStretch(1, 1);
    // Row 3 holds only the floor-heating box; the minimum height keeps that row from collapsing.
    grid->setRowMinimumHeight(3, 28);

    const COkCancel buttons = MakeOkCancel(*this, model.OkText(), model.CancelText());
    m_pOk = buttons.m_pOk;
    m_pCancel = buttons.m_pCancel;
    LayOutDialog(*this, grid, buttons.m_pRow);
    connect(m_pOk, &QPushButton::clicked, this, &CAddHydroBoxDlg::OnOK);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The widgets were created unchecked and enabled; this first redraw sets their checks, lists
    // and enabling from the model before the constructor returns.
    ShowModel();
}

void CAddHydroBoxDlg::ShowModel() {
    for (int k = 1; k <= 5; ++k) {
        m_options[k - 1]->setEnabled(m_model.IsOptionEnabled(k));
        ShowChecked(m_options[k - 1], m_model.Option() == k);
    }
    ShowList(m_pGenerator, m_model.Generators(), m_model.SelectedGenerator());
    ShowList(m_pTank, m_model.Tanks(), m_model.SelectedTank());
    // Without a tank in this option its list means nothing.
    m_pTank->setEnabled(m_model.ShowsTank());
    m_pTankLabel->setEnabled(m_model.ShowsTank());

    m_pFloorHeating->setEnabled(m_model.IsFloorHeatingEnabled());
    ShowChecked(m_pFloorHeating, m_model.IsFloorHeating());
    ShowChecked(m_pLoadRadio, m_model.IsLoadMode());
    ShowChecked(m_pAreaRadio, m_model.IsAreaMode());
    // The two mode radios and Calculate share one switch, so Calculate is usable only while a mode
    // can be chosen.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pLoadRadio, m_pAreaRadio, m_pCalculate})
        w->setEnabled(m_model.AreLoadChoicesEnabled());
    m_pLoad->setEnabled(m_model.IsLoadInputEnabled());
    m_pLoadUnit->setEnabled(m_model.IsLoadInputEnabled());
    // Area, index and their labels share one switch, as the area × index load needs both.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pArea, m_pAreaUnit, m_pIndex, m_pIndexLabel, m_pIndexUnit})
        w->setEnabled(m_model.AreAreaInputsEnabled());
    // Texts are written after enabling, so a field the model rewrote (after Calculate, for
    // example) shows its new value.
    ShowText(m_pLoad, m_model.m_strLoad);
    ShowText(m_pArea, m_model.m_strArea);
    ShowText(m_pIndex, m_model.m_strIndex);
}

void CAddHydroBoxDlg::OnOK() {
    // A false from the model's OnOK keeps the dialog open with the user's entries intact.
    if (m_model.OnOK()) accept();
}
