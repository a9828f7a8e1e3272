#pragma once
// The hot-water dialog over its core model: the function option, the generator and water-tank
// models offered for it, and the floor-heating load (typed, or area × index) that Calculate checks
// and turns into the generator. The widgets only mirror the model; the model filters, checks and writes.
#include <QDialog>

class CAddHydroBoxDlgModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CAddHydroBoxDlg : public QDialog {
    Q_OBJECT
public:
    CAddHydroBoxDlg(CAddHydroBoxDlgModel& model, QWidget* parent = nullptr);

    CAddHydroBoxDlgModel& Model() { return m_model; }
    QRadioButton* OptionRadio(int nOption) const { return m_options[nOption - 1]; }  // 1 to 5
    QComboBox* GeneratorBox() const { return m_pGenerator; }
    QComboBox* TankBox() const { return m_pTank; }
    QCheckBox* FloorHeatingBox() const { return m_pFloorHeating; }
    QRadioButton* LoadRadio() const { return m_pLoadRadio; }
    QRadioButton* AreaRadio() const { return m_pAreaRadio; }
    QLineEdit* LoadEdit() const { return m_pLoad; }
    QLineEdit* AreaEdit() const { return m_pArea; }
    QLineEdit* IndexEdit() const { return m_pIndex; }
    QPushButton* CalculateButton() const { return m_pCalculate; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

private:
    void OnOK();
    // Every widget from the model: checks, enabling, lists and field texts.
    void ShowModel();

    CAddHydroBoxDlgModel& m_model;
    QRadioButton* m_options[5] = {};
    QLabel* m_pGeneratorLabel;
    QComboBox* m_pGenerator;
    QLabel* m_pTankLabel;
    QComboBox* m_pTank;
    QCheckBox* m_pFloorHeating;
    QRadioButton* m_pLoadRadio;
    QRadioButton* m_pAreaRadio;
    QLineEdit* m_pLoad;
    QLineEdit* m_pArea;
    QLineEdit* m_pIndex;
    QLabel* m_pLoadUnit;
    QLabel* m_pAreaUnit;
    QLabel* m_pIndexLabel;
    QLabel* m_pIndexUnit;
    QPushButton* m_pCalculate;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
};
