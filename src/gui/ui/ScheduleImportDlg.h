#pragma once
// The room-schedule import window: the options, the proposed subsystems and what was left out.
// Everything it shows and does is the core model's; the window only lays it out.
#include <QDialog>

#include <string>
#include <utility>
#include <vector>

class CScheduleImportModel;
class CUiTexts;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// Works the model's proposal out on another thread with a progress window (Cancel keeps what was
// shown before). The result as the model's FinishProposal() gives it.
bool ProposeWithProgress(CScheduleImportModel& model, const CUiTexts& texts, QWidget* parent);

class CScheduleImportDlg : public QDialog {
    Q_OBJECT
public:
    CScheduleImportDlg(CScheduleImportModel& model, const CUiTexts& texts, QWidget* parent = nullptr);

    QTableWidget* Table() const { return m_pTable; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* ProposeButton() const { return m_pPropose; }
    QLabel* Message() const { return m_pMessage; }
    QPlainTextEdit* LeftOut() const { return m_pLeftOut; }

private:
    // Takes the fields into the model and proposes again.
    void OnPropose();
    // OK: proposed again first when a field changed since, then taken.
    void OnOK();
    void TakeFields();
    // Shows the model's proposal (or its error).
    void Fill(bool bProposed);

    CScheduleImportModel& m_model;
    const CUiTexts& m_texts;
    QLineEdit* m_pRatio;
    QLineEdit* m_pDefaultLength;
    QLineEdit* m_pMainLength;
    QLineEdit* m_pJointLength;
    QComboBox* m_pIndoorType;
    std::vector<std::pair<std::string, QComboBox*>> m_substitutes;  // a type the range lacks, what its rows take
    QPushButton* m_pPropose;
    QTableWidget* m_pTable;
    QLabel* m_pMessage;
    QLabel* m_pLeftOutLabel;
    QPlainTextEdit* m_pLeftOut;
    QPushButton* m_pOk;
};
