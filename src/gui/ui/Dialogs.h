#pragma once
// The small dialogs of the main window: options, page setup, subsystem name.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>

#include "model/SubsystemDialogs.h"

class CUiTexts;

// CAD program path, whether the project requires remote monitoring, and whether heat-pump outdoor
// units may take cooling-only indoor units.
class COptionsDlg : public QDialog {
    Q_OBJECT
public:
    COptionsDlg(const CUiTexts& texts, const QString& cadPath, bool bRemoteRequired, bool bChooseCoolingIdu,
                int nAutosaveMinutes = 2, QWidget* parent = nullptr);
    QString CadPath() const { return m_pPath->text(); }
    // Minutes between recovery copies, 0 for none.
    int AutosaveMinutes() const { return m_pAutosave->value(); }
    QSpinBox* AutosaveBox() const { return m_pAutosave; }
    bool RemoteRequired() const { return m_pRemote->isChecked(); }
    bool ChooseCoolingIdu() const { return m_pCooling->isChecked(); }
    QLineEdit* PathEdit() const { return m_pPath; }
    QCheckBox* RemoteBox() const { return m_pRemote; }
    QCheckBox* CoolingBox() const { return m_pCooling; }

private:
    QLineEdit* m_pPath;
    QCheckBox* m_pRemote;
    QCheckBox* m_pCooling;
    QSpinBox* m_pAutosave;
};

// How the diagrams print: fitted to one page each, or at a scale (10–400 %) over several pages.
class CPageSetupDlg : public QDialog {
    Q_OBJECT
public:
    // nScalePercent: 0 to fit, or the scale (PrintLayout.h); overlap: the sheets' shared strip as
    // the unit system writes it.
    CPageSetupDlg(const CUiTexts& texts, int nScalePercent, const QString& overlap, QWidget* parent = nullptr);
    int ScalePercent() const;
    class QRadioButton* FitButton() const { return m_pFit; }
    class QRadioButton* ScaleButton() const { return m_pAtScale; }
    class QSpinBox* ScaleBox() const { return m_pScale; }

private:
    class QRadioButton* m_pFit;
    class QRadioButton* m_pAtScale;
    class QSpinBox* m_pScale;
};

// The subsystem-name dialog ("update subsystem") the subsystem commands ask through.
class CSubsystemNameDlg : public CSubsystemNameDialog {
public:
    CSubsystemNameDlg(const CUiTexts& texts, QWidget* parent) : m_texts(texts), m_pParent(parent) {}
    bool AskName(std::string& strName) override;

private:
    const CUiTexts& m_texts;
    QWidget* m_pParent;
};
