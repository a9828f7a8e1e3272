#pragma once
// The outdoor-unit dialog over its core model: capacity ratio, connected load and the recommended
// models; the selected model with its picture and data, its modules (ordered with "<" and ">" in
// heat-recovery projects); the main pipe and the identifiers. The widgets only mirror the model;
// the model filters, recommends, checks and writes.
#include <QDialog>

class CAddODUDlgModel;
class CEditDialogs;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class CAddODUDlg : public QDialog {
    Q_OBJECT
public:
    // dialogs opens the other-model dialog for "Other...".
    CAddODUDlg(CAddODUDlgModel& model, CEditDialogs& dialogs, QWidget* parent = nullptr);

    CAddODUDlgModel& Model() { return m_model; }
    QComboBox* RatioBox() const { return m_pRatio; }
    QLineEdit* ConnectedEdit() const { return m_pConnected; }
    QComboBox* ModelBox() const { return m_pModel; }
    QLabel* SelectedLabel() const { return m_pSelected; }
    QLabel* DescriptionLabel() const { return m_pDescription; }
    QLabel* Picture() const { return m_pPicture; }
    QLineEdit* CoolingEdit() const { return m_pCooling; }
    QLineEdit* HeatingEdit() const { return m_pHeating; }
    QLineEdit* MaxIdusEdit() const { return m_pMaxIdus; }
    QListWidget* ModuleList() const { return m_pModules; }
    QPushButton* UpButton() const { return m_pUp; }
    QPushButton* DownButton() const { return m_pDown; }
    QLineEdit* LengthEdit() const { return m_pLength; }
    QLineEdit* ElbowsEdit() const { return m_pElbows; }
    QLineEdit* SubsystemEdit() const { return m_pSubsystem; }
    QLineEdit* NameEdit() const { return m_pName; }
    QPushButton* RecommendButton() const { return m_pRecommend; }
    QPushButton* OtherButton() const { return m_pOther; }
    QPushButton* ParametersButton() const { return m_pParameters; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

private:
    void OnOK();
    // The widgets that follow the model: connected load, model list, the selected model's data,
    // picture and modules, and the buttons' enabling.
    void ShowModels();
    void ShowModules(int nSelected);
    void UpdateButtons();
    void MoveModule(int nStep);

    CAddODUDlgModel& m_model;
    CEditDialogs& m_dialogs;
    QComboBox* m_pRatio;
    QLineEdit* m_pConnected;
    QComboBox* m_pModel;
    QLabel* m_pSelected;
    QLabel* m_pDescription;
    QLabel* m_pPicture;
    QLineEdit* m_pCooling;
    QLineEdit* m_pHeating;
    QLineEdit* m_pMaxIdus;
    QListWidget* m_pModules;
    QPushButton* m_pUp;
    QPushButton* m_pDown;
    QLineEdit* m_pLength;
    QLineEdit* m_pElbows;
    QLineEdit* m_pSubsystem;
    QLineEdit* m_pName;
    QPushButton* m_pRecommend;
    QPushButton* m_pOther;
    QPushButton* m_pParameters;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
};
