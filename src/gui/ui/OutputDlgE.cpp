/*
 * Shows a two-choice output dialog, report and CAD drawing, both ticked at start, with captions
 * taken from the engine context's output texts. Cancel just closes the dialog. OK runs the chosen
 * outputs in accept: the report first through RunReportOutput, then RunOutput with the CAD choice
 * and a PDF preview writer. The combined outcome is kept in m_result before the dialog closes.
 */
#include "ui/OutputDlgE.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "CadPreview.h"
#include "ReportFiles.h"

COutputDlgE::COutputDlgE(CEngineContext& context, CVeliskDoc& document, std::string strDocPath,
                         CDiagramPictureProvider* pPictures, QWidget* parent)
    : QDialog(parent), m_context(context), m_document(document), m_strDocPath(std::move(strDocPath)),
      m_pPictures(pPictures) {
    setObjectName("output");
    const COutputDialogTexts texts = GetOutputDialogTexts(context);
    setWindowTitle(QString::fromStdString(texts.m_strCaption));
    m_pReport = new QCheckBox(QString::fromStdString(texts.m_strReport), this);
    m_pReport->setObjectName("reportBox");
    m_pReport->setChecked(true);
    m_pCad = new QCheckBox(QString::fromStdString(texts.m_strCad), this);
    m_pCad->setObjectName("cadBox");
    m_pCad->setChecked(true);

    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OkButton()->setText(QString::fromStdString(texts.m_strOk));
    CancelButton()->setText(QString::fromStdString(texts.m_strCancel));
    // OK is tied to this class's accept, not QDialog's, so the outputs are written before the
    // dialog closes.
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &COutputDlgE::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pReport);
    layout->addWidget(m_pCad);
    layout->addSpacing(12);
    layout->addStretch();
    layout->addWidget(m_pButtons);
    setMinimumWidth(280);
}

QPushButton* COutputDlgE::OkButton() const { return m_pButtons->button(QDialogButtonBox::Ok); }
QPushButton* COutputDlgE::CancelButton() const { return m_pButtons->button(QDialogButtonBox::Cancel); }

// With the report box unticked, && skips RunReportOutput and the report counts as not written.
void COutputDlgE::accept() {
    // The report comes first, in every format, opening its template or else the XLSX report.
    const bool bReportWritten = m_pReport->isChecked() && RunReportOutput(m_context, m_document, m_pPictures);
    CCadPreviewWriter preview;  // the drawing's PDF, for machines without a CAD program
    m_result = RunOutput(m_context, m_document, false, m_pCad->isChecked(), m_pPictures, &preview);
    // Assigning RunOutput's result replaces m_result wholly, so the report flag is set afterwards
    // or it would be lost.
    m_result.m_bReportWritten = bReportWritten;
    QDialog::accept();
}
