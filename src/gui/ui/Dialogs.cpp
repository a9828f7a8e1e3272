/*
 * Builds three dialogs of the main window and reads their answers back. COptionsDlg and
 * CPageSetupDlg only fill their widgets from the values passed in. The caller runs them and, after
 * an accepted exec, reads the widgets through their accessors or Setup(), so nothing is applied
 * while a dialog is open. The page set-up shows margins in inches when bMetric is false and turns
 * them back into millimetres on the way out, keeping that choice in m_bMetric. CSubsystemNameDlg
 * asks through a QInputDialog on behalf of the subsystem commands.
 */
#include "ui/Dialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

#include "dialogs/DialogKit.h"
#include "ui/PrintLayout.h"
#include "ui/UiTexts.h"

COptionsDlg::COptionsDlg(const CUiTexts& texts, const QString& cadPath, bool bRemoteRequired, bool bChooseCoolingIdu,
                         int nAutosaveMinutes, QWidget* parent)
    : QDialog(parent) {
    setObjectName("options");
    setWindowTitle(texts.Text(EUiText::OptTitle));
    m_pPath = new QLineEdit(cadPath, this);
    m_pPath->setMinimumWidth(320);
    auto* browse = new QPushButton(texts.Text(EUiText::OptBrowse), this);
    // The file dialog opens at the path now typed. Cancelling it returns an empty string, which
    // leaves the typed path as it was.
    connect(browse, &QPushButton::clicked, this, [this] {
        QString path = QFileDialog::getOpenFileName(this, QString(), m_pPath->text());
        if (!path.isEmpty()) m_pPath->setText(path);
    });
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_pPath, 1);
    pathRow->addWidget(browse);
    m_pRemote = new QCheckBox(texts.Text(EUiText::OptRemote), this);
    m_pRemote->setObjectName("remote");
    m_pRemote->setChecked(bRemoteRequired);
    m_pCooling = new QCheckBox(texts.Text(EUiText::OptCoolingIdu), this);
    m_pCooling->setChecked(bChooseCoolingIdu);
    m_pAutosave = new QSpinBox(this);
    m_pAutosave->setObjectName("autosave");
    // 0 to 240 minutes. At the minimum, 0, the spin box shows the "off" text instead of a number
    // and suffix.
    m_pAutosave->setRange(0, 240);
    m_pAutosave->setValue(nAutosaveMinutes);
    m_pAutosave->setSpecialValueText(texts.Text(EUiText::OptAutosaveOff));
    m_pAutosave->setSuffix(texts.Text(EUiText::OptMinutes));
    auto* autosaveLabel = new QLabel(texts.Text(EUiText::OptAutosave), this);
    // The label's mnemonic key moves the focus to the spin box.
    autosaveLabel->setBuddy(m_pAutosave);
    auto* autosaveRow = new QHBoxLayout;
    autosaveRow->addWidget(autosaveLabel);
    autosaveRow->addWidget(m_pAutosave);
    autosaveRow->addStretch();
    auto* note = new QLabel(texts.Text(EUiText::OptRestartNote), this);
    note->setStyleSheet("color: #607078;");
    // The catalogue's OK and Cancel, as in every other window of the program.
    const COkCancel buttons =
        MakeOkCancel(*this, texts.LanguageText(74).toStdString(), texts.LanguageText(75).toStdString());
    // The buttons only close the dialog with accept or reject; reading the values and applying
    // them is left to whoever ran it.
    connect(buttons.m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(texts.Text(EUiText::OptCadPath), this));
    layout->addLayout(pathRow);
    layout->addSpacing(8);
    layout->addWidget(m_pRemote);
    layout->addWidget(m_pCooling);
    layout->addWidget(note);  // of the option above it; the autosave interval takes effect at once
    layout->addSpacing(8);
    layout->addLayout(autosaveRow);
    layout->addStretch();
    layout->addLayout(buttons.m_pRow);
}

CPageSetupDlg::CPageSetupDlg(const CUiTexts& texts, const CPrintSetup& setup, const QString& overlap, bool bMetric,
                             QWidget* parent)
    : QDialog(parent), m_bMetric(bMetric) {
    setObjectName("pageSetup");
    setWindowTitle(texts.Text(EUiText::PageSetupTitle));
    // Paper and orientation.
    m_pPaper = new QComboBox(this);
    // The paper list comes from PrintPaperSizes(). setCurrentText chooses the stored paper only
    // when its name is one of these; otherwise the first entry stays chosen.
    for (const std::string& paper : PrintPaperSizes()) m_pPaper->addItem(QString::fromStdString(paper));
    m_pPaper->setCurrentText(QString::fromStdString(setup.m_strPaper));
    m_pPortrait = new QRadioButton(texts.Text(EUiText::PrintPortrait), this);
    m_pLandscape = new QRadioButton(texts.Text(EUiText::PrintLandscape), this);
    (setup.m_bLandscape ? m_pLandscape : m_pPortrait)->setChecked(true);
    auto* orientation = new QButtonGroup(this);
    orientation->addButton(m_pPortrait);
    orientation->addButton(m_pLandscape);
    auto* paper = new QGroupBox(texts.Text(EUiText::PrintPaperGroup), this);
    auto* paperForm = new QFormLayout(paper);
    paperForm->addRow(texts.Text(EUiText::PrintPaperSize), m_pPaper);
    auto* orientationRow = new QHBoxLayout;
    orientationRow->addWidget(m_pPortrait);
    orientationRow->addWidget(m_pLandscape);
    orientationRow->addStretch();
    paperForm->addRow(texts.Text(EUiText::PrintOrientation), orientationRow);

    // Margins in the unit system's length.
    auto* margins = new QGroupBox(texts.Text(EUiText::PrintMargins), this);
    auto* marginGrid = new QGridLayout(margins);
    const EUiText sides[] = {EUiText::PrintMarginLeft, EUiText::PrintMarginTop, EUiText::PrintMarginRight,
                             EUiText::PrintMarginBottom};
    // The four sides go in the order left, top, right, bottom, matching sides[] and m_margins. i /
    // 2 gives the row and i % 2 the pair of columns, so left and top share the first row and right
    // and bottom the second.
    for (size_t i = 0; i < 4; ++i) {
        auto* box = new QDoubleSpinBox(this);
        // In inches the boxes take two decimals and steps of 0.05. A stored 10 mm margin shows as
        // 10 / 25.4 = 0.39 in, and the upper limit is kPrintMaxMarginMm converted the same way.
        box->setDecimals(bMetric ? 0 : 2);
        box->setRange(0, bMetric ? kPrintMaxMarginMm : kPrintMaxMarginMm / 25.4);
        box->setSingleStep(bMetric ? 1 : 0.05);
        box->setSuffix(bMetric ? " mm" : " in");
        box->setValue(bMetric ? setup.m_marginsMm[i] : setup.m_marginsMm[i] / 25.4);
        m_margins[i] = box;
        auto* label = new QLabel(texts.Text(sides[i]), this);
        label->setBuddy(box);
        marginGrid->addWidget(label, int(i / 2), int(i % 2) * 2);
        marginGrid->addWidget(box, int(i / 2), int(i % 2) * 2 + 1);
    }

    // Scale.
    auto* scale = new QGroupBox(texts.Text(EUiText::PrintScaleGroup), this);
    m_pFit = new QRadioButton(texts.Text(EUiText::PrintFit), this);
    m_pAtScale = new QRadioButton(texts.Text(EUiText::PrintAtScale), this);
    m_pScale = new QSpinBox(this);
    m_pScale->setRange(kPrintScaleMin, kPrintScaleMax);
    m_pScale->setSingleStep(10);
    m_pScale->setSuffix(" %");
    m_pScale->setValue(setup.m_nPercent);
    m_pPagesWide = new QRadioButton(texts.Text(EUiText::PrintPagesWide), this);
    m_pPages = new QSpinBox(this);
    m_pPages->setRange(1, kPrintMaxPagesWide);
    m_pPages->setValue(setup.m_nPagesWide);
    // The stored mode checks one of the three buttons; both spin boxes keep their stored values
    // whichever is checked.
    switch (setup.m_mode) {
        case EPrintScaleMode::Fit: m_pFit->setChecked(true); break;
        case EPrintScaleMode::Percent: m_pAtScale->setChecked(true); break;
        case EPrintScaleMode::PagesWide: m_pPagesWide->setChecked(true); break;
    }
    // Each box is enabled only beside its checked button: first from the stored mode, then through
    // the toggled signals.
    m_pScale->setEnabled(m_pAtScale->isChecked());
    m_pPages->setEnabled(m_pPagesWide->isChecked());
    connect(m_pAtScale, &QRadioButton::toggled, m_pScale, &QWidget::setEnabled);
    connect(m_pPagesWide, &QRadioButton::toggled, m_pPages, &QWidget::setEnabled);
    auto* scaleGrid = new QGridLayout(scale);
    scaleGrid->addWidget(m_pFit, 0, 0, 1, 2);
    scaleGrid->addWidget(m_pAtScale, 1, 0);
    scaleGrid->addWidget(m_pScale, 1, 1);
    scaleGrid->addWidget(m_pPagesWide, 2, 0);
    scaleGrid->addWidget(m_pPages, 2, 1);
    scaleGrid->setColumnStretch(2, 1);
    // The note's %1 takes the overlap text, which the caller has already written in the current
    // units.
    auto* note = new QLabel(texts.Text(EUiText::PrintScaleNote).arg(overlap), this);
    note->setStyleSheet("color: #607078;");
    scaleGrid->addWidget(note, 3, 0, 1, 3);

    const COkCancel buttons =
        MakeOkCancel(*this, texts.LanguageText(74).toStdString(), texts.LanguageText(75).toStdString());
    connect(buttons.m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(paper);
    layout->addWidget(margins);
    layout->addWidget(scale);
    layout->addStretch();
    layout->addLayout(buttons.m_pRow);
}

// Every widget is read back into a new CPrintSetup whatever the mode, so a percent or page count
// not in use is kept for next time.
CPrintSetup CPageSetupDlg::Setup() const {
    CPrintSetup setup;
    setup.m_strPaper = m_pPaper->currentText().toStdString();
    setup.m_bLandscape = m_pLandscape->isChecked();
    for (size_t i = 0; i < 4; ++i) {
        // Inches are turned back into millimetres and rounded to 0.1 mm. 0.39 in gives 9.906 mm
        // and so 9.9 mm, so a margin passed through the inch boxes can come back slightly
        // different from the one stored.
        const double value = m_margins[i]->value() * (m_bMetric ? 1 : 25.4);
        setup.m_marginsMm[i] = std::round(value * 10) / 10;
    }
    // When neither Fit nor the percent button is checked, the mode is pages across.
    setup.m_mode = m_pFit->isChecked()       ? EPrintScaleMode::Fit
                   : m_pAtScale->isChecked() ? EPrintScaleMode::Percent
                                             : EPrintScaleMode::PagesWide;
    setup.m_nPercent = m_pScale->value();
    setup.m_nPagesWide = m_pPages->value();
    return setup;
}

// This gives the percent only when printing at a scale; Fit and pages across both give
// kPrintScaleFit.
int CPageSetupDlg::ScalePercent() const { return m_pAtScale->isChecked() ? m_pScale->value() : kPrintScaleFit; }

// The input box starts with the current name. strName changes only when OK is pressed, and the
// result tells the subsystem command whether to go on. An empty name accepted with OK is passed
// back as it is.
bool CSubsystemNameDlg::AskName(std::string& strName) {
    bool ok = false;
    QString text = QInputDialog::getText(m_pParent, m_texts.Text(EUiText::RenameTitle), m_texts.Text(EUiText::RenameLabel),
                                         QLineEdit::Normal, QString::fromStdString(strName), &ok);
    if (ok) strName = text.toStdString();
    return ok;
}
