#pragma once
// The welcome screen: a picture with four hot areas (new, open, help, leave) and the language and
// unit-system choices. It only collects the user's decision; the start-up writes the settings.
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>

#include <functional>
#include <string>
#include <vector>

#include "ui/StartupRules.h"

struct CWelcomeOptions {
    bool m_bShowLanguage = true;  // "welLanguageCbb"
    bool m_bShowUnit = true;      // "welUnitCbb"
    bool m_bShowHelp = true;      // "welHelpBtn"
    std::vector<std::string> m_languages;       // catalogue language names, in column order
    std::vector<std::string> m_displayNames;    // the same names as shown ("简体中文" for "Chinese" under CHS)
    int m_nLanguageIndex = 0;                   // entry selected on opening
    int m_nUnitSystem = 1;                      // 1 metric, 0 imperial
};

class CWelcomeDlg : public QDialog {
    Q_OBJECT
public:
    enum class EArea { None, New, Open, Help, Leave };

    explicit CWelcomeDlg(CWelcomeOptions options, QWidget* parent = nullptr);

    // Hooks the start-up fills in (tests replace them).
    std::function<QImage(const std::string& language)> m_pictureFor;     // background per language
    std::function<QString()> m_chooseFile;                               // "" when cancelled
    std::function<void()> m_openGuide;
    // Called when the user picks another language: store the choices, reload the texts; returns the
    // new window title and the two labels.
    std::function<void(const CWelcomeChoice&)> m_languageChanged;
    std::function<QString(int which)> m_labelText;  // 0 title, 1 language label, 2 unit label, 3 metric, 4 imperial

    // The decision, valid after the dialog closed with OK.
    bool OpensProject() const { return m_bOpen; }
    // New project was chosen (a file named at the start is then not opened).
    bool StartsNewProject() const { return m_bNew; }
    const QString& ProjectPath() const { return m_strPath; }
    CWelcomeChoice Choice() const;

    static EArea AreaAt(const QPoint& pos, bool bHelpShown);
    // Acts as a left-button release at that area does.
    void Activate(EArea area);

    QComboBox* LanguageCombo() const { return m_pLanguage; }
    QComboBox* UnitCombo() const { return m_pUnit; }

    // Re-reads the title, labels and picture (after a language switch and on opening).
    void RefreshTexts();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnLanguagePicked(int index);

    CWelcomeOptions m_options;
    QImage m_picture;
    QComboBox* m_pLanguage = nullptr;
    QComboBox* m_pUnit = nullptr;
    QLabel* m_pLanguageLabel = nullptr;
    QLabel* m_pUnitLabel = nullptr;
    bool m_bOpen = false;
    bool m_bNew = false;
    QString m_strPath;
};
