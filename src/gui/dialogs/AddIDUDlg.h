#pragma once
// The indoor-unit dialog over its core model: series, room type, selection by area or load, the
// pipe from the branch (and in heat-recovery projects from the switch box), height, model with its
// capacities, and the identifiers. The widgets only mirror the model; the model filters, checks,
// recommends and writes.
#include <QDialog>

class CAddIDUDlgModel;
class CEditDialogs;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CAddIDUDlg : public QDialog {
    Q_OBJECT
public:
    // dialogs opens the other-model dialog for "Other...".
    CAddIDUDlg(CAddIDUDlgModel& model, CEditDialogs& dialogs, QWidget* parent = nullptr);

    CAddIDUDlgModel& Model() { return m_model; }
    QComboBox* SeriesBox() const { return m_pSeries; }
    QComboBox* RoomBox() const { return m_pRoom; }
    QRadioButton* ByAreaRadio() const { return m_pByArea; }
    QRadioButton* ByLoadRadio() const { return m_pByLoad; }
    QLabel* ValueLabel() const { return m_pValueLabel; }
    QLabel* ValueUnit() const { return m_pValueUnit; }
    QLineEdit* ValueEdit() const { return m_pValue; }
    QLineEdit* CalculatedEdit() const { return m_pCalculated; }
    QLineEdit* LengthEdit() const { return m_pLength; }
    QLineEdit* ElbowsEdit() const { return m_pElbows; }
    QLineEdit* ChsLengthEdit() const { return m_pChsLength; }
    QLineEdit* ChsElbowsEdit() const { return m_pChsElbows; }
    QLineEdit* HeightEdit() const { return m_pHeight; }
    QComboBox* ModelBox() const { return m_pModel; }
    QLineEdit* CoolingEdit() const { return m_pCooling; }
    QLineEdit* HeatingEdit() const { return m_pHeating; }
    QLabel* NoteLabel() const { return m_pNote; }
    QLineEdit* SubsystemEdit() const { return m_pSubsystem; }
    QLineEdit* NameEdit() const { return m_pName; }
    QPushButton* RecommendButton() const { return m_pRecommend; }
    QPushButton* OtherButton() const { return m_pOther; }
    QPushButton* ParametersButton() const { return m_pParameters; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

private:
    void OnOK();
    // The widgets that follow the model's state: labels by mode and series, calculated load,
    // model list with its capacities and note, and the buttons' enabling.
    void ShowModeTexts();
    void ShowModels();
    void UpdateButtons();

    CAddIDUDlgModel& m_model;
    CEditDialogs& m_dialogs;
    QComboBox* m_pSeries;
    QComboBox* m_pRoom;
    QRadioButton* m_pByArea;
    QRadioButton* m_pByLoad;
    QLabel* m_pValueLabel;
    QLabel* m_pValueUnit;
    QLabel* m_pCalculatedUnit;
    QLineEdit* m_pValue;
    QLineEdit* m_pCalculated;
    QLineEdit* m_pLength;
    QLineEdit* m_pElbows;
    QLineEdit* m_pChsLength = nullptr;
    QLineEdit* m_pChsElbows = nullptr;
    QLineEdit* m_pHeight;
    QComboBox* m_pModel;
    QLineEdit* m_pCooling;
    QLineEdit* m_pHeating;
    QLabel* m_pNote;
    QLineEdit* m_pSubsystem;
    QLineEdit* m_pName;
    QPushButton* m_pRecommend;
    QPushButton* m_pOther;
    QPushButton* m_pParameters;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
};
