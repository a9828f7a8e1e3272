#pragma once
// The small dialogs of the main window: options, subsystem name.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>

#include "model/SubsystemDialogs.h"

class CUiTexts;

// CAD program path, whether the project requires remote monitoring, and whether heat-pump outdoor
// units may take cooling-only indoor units.
class COptionsDlg : public QDialog {
    Q_OBJECT
public:
    COptionsDlg(const CUiTexts& texts, const QString& cadPath, bool bRemoteRequired, bool bChooseCoolingIdu,
                QWidget* parent = nullptr);
    QString CadPath() const { return m_pPath->text(); }
    bool RemoteRequired() const { return m_pRemote->isChecked(); }
    bool ChooseCoolingIdu() const { return m_pCooling->isChecked(); }
    QLineEdit* PathEdit() const { return m_pPath; }
    QCheckBox* RemoteBox() const { return m_pRemote; }
    QCheckBox* CoolingBox() const { return m_pCooling; }

private:
    QLineEdit* m_pPath;
    QCheckBox* m_pRemote;
    QCheckBox* m_pCooling;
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
