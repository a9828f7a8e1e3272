#pragma once
// The output dialog: report data file and/or CAD drawing. Its texts come from the language table
// and its OK runs the output in core; the dialog itself decides nothing.
#include <QDialog>

#include <string>

#include "output/OutputRun.h"

class CEngineContext;
class CDiagramPictureProvider;
class CVeliskDoc;
class QCheckBox;
class QDialogButtonBox;
class QPushButton;

class COutputDlgE : public QDialog {
    Q_OBJECT
public:
    // strDocPath: the document's path ("" when it was never saved); pPictures paints the report's
    // diagram pictures (null: the report names the pictures but none is written).
    COutputDlgE(CEngineContext& context, CVeliskDoc& document, std::string strDocPath,
                CDiagramPictureProvider* pPictures, QWidget* parent = nullptr);

    QCheckBox* ReportBox() const { return m_pReport; }
    QCheckBox* CadBox() const { return m_pCad; }
    QPushButton* OkButton() const;
    QPushButton* CancelButton() const;
    const std::string& DocumentPath() const { return m_strDocPath; }
    // What the last OK did.
    const COutputRunResult& RunResult() const { return m_result; }

    void accept() override;

private:
    CEngineContext& m_context;
    CVeliskDoc& m_document;
    std::string m_strDocPath;
    CDiagramPictureProvider* m_pPictures;
    QCheckBox* m_pReport;
    QCheckBox* m_pCad;
    QDialogButtonBox* m_pButtons;
    COutputRunResult m_result;
};
