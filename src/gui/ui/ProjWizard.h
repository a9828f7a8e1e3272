#pragma once
// The new-project wizard over its core model: project information, series and design
// conditions, confirmation. The pages only mirror the model; the model filters, checks and, at
// Finish, writes the settings (the caller does that after the wizard was accepted).
#include <QWizard>

#include <array>

#include "dialogs/ProjWizardModel.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class CProjWizard : public QWizard {
    Q_OBJECT
public:
    enum EPage { InfoPage, SeriesPage, ConfirmationPage };
    explicit CProjWizard(CProjWizardModel& model, QWidget* parent = nullptr);

    CProjWizardModel& Model() { return m_model; }
    QLineEdit* InfoEdit(int nField) const { return m_info[nField]; }
    QLineEdit* TempEdit(int nField) const { return m_temps[nField]; }
    QLineEdit* InCoolRHEdit() const { return m_pInCoolRH; }
    QLineEdit* OutHeatRHEdit() const { return m_pOutHeatRH; }
    QComboBox* SeriesBox() const { return m_pSeries; }
    QComboBox* RangeBox() const { return m_pRange; }
    QRadioButton* CoolingRadio() const { return m_pCooling; }
    QRadioButton* HeatingRadio() const { return m_pHeating; }
    QDateEdit* DateEdit() const { return m_pDate; }
    QPlainTextEdit* ConfirmationEdit() const { return m_pConfirmation; }

private:
    QWizardPage* MakeInfoPage();
    QWizardPage* MakeSeriesPage();
    QWizardPage* MakeConfirmationPage();
    void FillSeries();
    void FillRanges();
    void ShowLoadBasis();
    bool ValidateSeries();

    CProjWizardModel& m_model;
    std::array<QLineEdit*, CProjWizardModel::kInfoCount> m_info{};
    std::array<QLineEdit*, CProjWizardModel::kTempCount> m_temps{};
    QLineEdit* m_pInCoolRH = nullptr;
    QLineEdit* m_pOutHeatRH = nullptr;
    QDateEdit* m_pDate = nullptr;
    QComboBox* m_pSeries = nullptr;
    QComboBox* m_pRange = nullptr;
    QRadioButton* m_pCooling = nullptr;
    QRadioButton* m_pHeating = nullptr;
    QGroupBox* m_pCoolingGroup = nullptr;
    QGroupBox* m_pHeatingGroup = nullptr;
    QPlainTextEdit* m_pConfirmation = nullptr;
};
