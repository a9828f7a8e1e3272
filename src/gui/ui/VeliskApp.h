#pragma once
// The application: start-up (settings, catalogue, language texts, welcome screen, tips, document,
// main window, options), and the document work the main window's commands need.
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/ProjectGenerator.h"
#include "document/RecoveryStore.h"
#include "ui/QtMessageService.h"
#include "ui/QtShellService.h"

class CAppContext;
class CBitmapLibrary;
class CMainFrame;
class CTipsPopuDlg;
class CUiTexts;
class CVeliskDoc;
class CWelcomeDlg;
class COptionsDlg;

class CVeliskApp {
public:
    // strProgramDir: the program folder (config/, data/, res/ …).
    explicit CVeliskApp(std::string strProgramDir);
    ~CVeliskApp();

    // The start-up routine; false when start-up stops (the program then ends without a main window).
    // strFile: a project named on the command line ("" for none).
    bool InitInstance(const std::string& strFile);

    // Hooks for the modal steps (tests script them; by default the dialogs run for real).
    std::function<int(CWelcomeDlg&)> m_runWelcome;
    std::function<int(COptionsDlg&)> m_runOptions;
    std::function<int(class CProjWizard&)> m_runWizard;
    // What start-up does with the work of sessions that did not end cleanly: ask, restore or
    // discard (the command line's --recovery).
    ERecoveryAnswer m_recoveryAnswer = ERecoveryAnswer::Ask;

    CAppContext& Context() { return *m_pContext; }
    CVeliskDoc& Document() { return *m_pDoc; }
    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }
    CTipsPopuDlg* TipsWindow() const;
    const CUiTexts& Texts() const { return *m_pTexts; }
    bool IsMainWndReady() const { return m_bMainWndReady; }
    // Start-up stopped because the catalogue cannot be used (the program then ends with an error status).
    bool CatalogueFailed() const { return m_bCatalogueFailed; }

    // Document work behind New, Open and Save. New runs the new-project wizard: false when it was
    // cancelled (the open document is then left as it was).
    bool NewDocument();
    bool OpenDocument(const std::string& strPath);
    bool SaveDocument(const std::string& strPath);
    // The catalogue's indoor types for the project's settings (the palette's offer).
    std::vector<std::string> OfferedTypes();
    // Up to 15 tips in the current language, in the catalogue's random order.
    QStringList LoadTips();
    QImage WelcomePicture(const std::string& strLanguage);

private:
    bool RunWelcome(std::string& strFile);
    void ShowTips();
    void CreateMainFrame();
    void LoadTexts();
    // The apply step: model lists and the palette's offer for the project's settings.
    void ApplySettings();
    void ShowFileError(const std::string& strPath, const std::string& strError);

    std::unique_ptr<CAppContext> m_pContext;
    CQtMessageService m_messages;
    CQtShellService m_shell;
    std::unique_ptr<CSyntheticRecordLoader> m_pGeneratedModels;  // "GEN-" models of generated projects
    std::vector<std::string> m_offeredTypes;  // the palette's offer of the last apply step
    std::unique_ptr<CUiTexts> m_pTexts;
    std::unique_ptr<class QTranslator> m_pQtTranslator;  // Qt's own texts, when not in English
    std::unique_ptr<CBitmapLibrary> m_pBitmaps;
    std::unique_ptr<CVeliskDoc> m_pDoc;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    // The tips window deletes itself when closed; it never outlives the application it writes to.
    QPointer<CTipsPopuDlg> m_pTips;
    bool m_bMainWndReady = false;
    bool m_bCatalogueFailed = false;
};
