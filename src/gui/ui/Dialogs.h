#pragma once
// The small dialogs of the main window: options, page setup, subsystem name.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>

#include <array>

#include "model/SubsystemDialogs.h"
#include "ui/PrintLayout.h"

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

// The one page set-up of printing and its preview: paper, orientation, margins and the scale —
// each diagram fitted to a page, at a percent, or fitted to a number of pages across (the last two
// over as many sheets as needed).
class CPageSetupDlg : public QDialog {
    Q_OBJECT
public:
    // overlap: the sheets' shared strip as the unit system writes it; bMetric: margins in mm, else inches.
    CPageSetupDlg(const CUiTexts& texts, const CPrintSetup& setup, const QString& overlap, bool bMetric,
                  QWidget* parent = nullptr);
    CPrintSetup Setup() const;
    int ScalePercent() const;
    class QRadioButton* FitButton() const { return m_pFit; }
    class QRadioButton* ScaleButton() const { return m_pAtScale; }
    class QSpinBox* ScaleBox() const { return m_pScale; }
    class QRadioButton* PagesWideButton() const { return m_pPagesWide; }
    class QSpinBox* PagesWideBox() const { return m_pPages; }
    class QComboBox* PaperBox() const { return m_pPaper; }
    class QRadioButton* LandscapeButton() const { return m_pLandscape; }
    class QDoubleSpinBox* MarginBox(int nSide) const { return m_margins[static_cast<size_t>(nSide)]; }

private:
    class QComboBox* m_pPaper;
    class QRadioButton* m_pPortrait;
    class QRadioButton* m_pLandscape;
    std::array<class QDoubleSpinBox*, 4> m_margins{};  // left, top, right, bottom
    bool m_bMetric;
    class QRadioButton* m_pFit;
    class QRadioButton* m_pAtScale;
    class QSpinBox* m_pScale;
    class QRadioButton* m_pPagesWide;
    class QSpinBox* m_pPages;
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
