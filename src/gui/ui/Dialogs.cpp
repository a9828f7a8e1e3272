#include "ui/Dialogs.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "diagram/DialogKit.h"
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
    m_pAutosave->setRange(0, 240);
    m_pAutosave->setValue(nAutosaveMinutes);
    m_pAutosave->setSpecialValueText(texts.Text(EUiText::OptAutosaveOff));
    m_pAutosave->setSuffix(texts.Text(EUiText::OptMinutes));
    auto* autosaveLabel = new QLabel(texts.Text(EUiText::OptAutosave), this);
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

CPageSetupDlg::CPageSetupDlg(const CUiTexts& texts, int nScalePercent, const QString& overlap, QWidget* parent)
    : QDialog(parent) {
    setObjectName("pageSetup");
    setWindowTitle(texts.Text(EUiText::PageSetupTitle));
    m_pFit = new QRadioButton(texts.Text(EUiText::PrintFit), this);
    m_pAtScale = new QRadioButton(texts.Text(EUiText::PrintAtScale), this);
    m_pScale = new QSpinBox(this);
    m_pScale->setRange(kPrintScaleMin, kPrintScaleMax);
    m_pScale->setSingleStep(10);
    m_pScale->setSuffix(" %");
    const bool bFit = nScalePercent == kPrintScaleFit;
    m_pScale->setValue(bFit ? 100 : nScalePercent);
    m_pScale->setEnabled(!bFit);
    (bFit ? m_pFit : m_pAtScale)->setChecked(true);
    connect(m_pAtScale, &QRadioButton::toggled, m_pScale, &QWidget::setEnabled);
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(m_pAtScale);
    scaleRow->addWidget(m_pScale);
    scaleRow->addStretch();
    auto* note = new QLabel(texts.Text(EUiText::PrintScaleNote).arg(overlap), this);
    note->setStyleSheet("color: #607078;");
    const COkCancel buttons =
        MakeOkCancel(*this, texts.LanguageText(74).toStdString(), texts.LanguageText(75).toStdString());
    connect(buttons.m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pFit);
    layout->addLayout(scaleRow);
    layout->addWidget(note);
    layout->addStretch();
    layout->addLayout(buttons.m_pRow);
}

int CPageSetupDlg::ScalePercent() const { return m_pFit->isChecked() ? kPrintScaleFit : m_pScale->value(); }

bool CSubsystemNameDlg::AskName(std::string& strName) {
    bool ok = false;
    QString text = QInputDialog::getText(m_pParent, m_texts.Text(EUiText::RenameTitle), m_texts.Text(EUiText::RenameLabel),
                                         QLineEdit::Normal, QString::fromStdString(strName), &ok);
    if (ok) strName = text.toStdString();
    return ok;
}
