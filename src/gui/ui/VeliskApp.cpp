#include "ui/VeliskApp.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QUrl>

#include <cstdlib>

#include "BitmapLibrary.h"
#include "app/AppContext.h"
#include "base/Format.h"
#include "base/ProgramFolder.h"
#include "catalogue/CatalogueCheck.h"
#include "catalogue/DatabaseManager.h"
#include "catalogue/DatabaseModels.h"
#include "catalogue/RoomTypes.h"
#include "diagram/VeliskView.h"
#include "document/ProjectFile.h"
#include "model/ProjectSettings.h"
#include "DiagramPainter.h"
#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"
#include "ui/Dialogs.h"
#include "ui/MainFrame.h"
#include "ui/ProjWizard.h"
#include "ui/StartupRules.h"
#include "ui/TipsPopuDlg.h"
#include "ui/UiTexts.h"
#include "ui/WelcomeDlg.h"

CVeliskApp::CVeliskApp(std::string strProgramDir)
    : m_pContext(std::make_unique<CAppContext>(std::move(strProgramDir))) {
    m_pContext->SetMessageService(&m_messages);
    // Templates and the CAD program open through the desktop.
    m_pContext->SetShellService(&m_shell);
    // Generated test projects (velisk-cli generate) open as on the command line: their synthetic
    // models first, every other model from the catalogue.
    m_pGeneratedModels = std::make_unique<CSyntheticRecordLoader>(m_pContext->RecordLoader());
    m_pContext->SetRecordLoader(m_pGeneratedModels.get());
    m_pBitmaps = std::make_unique<CBitmapLibrary>(m_pContext->ProgramDir(), m_pContext->Settings().GetLanguage());
}

CVeliskApp::~CVeliskApp() {
    delete m_pTips.data();
    m_pMainFrame.reset();
    m_pDoc.reset();
    m_pContext->SetMessageService(nullptr);
    m_pContext->SetShellService(nullptr);
}

namespace {
// The user's locale in the short form the language list asks about ("CHS" for simplified Chinese).
std::string LocaleAbbreviation() {
    QLocale locale = QLocale::system();
    if (locale.language() == QLocale::Chinese && locale.script() != QLocale::TraditionalChineseScript) return "CHS";
    return "";
}
}  // namespace

void CVeliskApp::LoadTexts() {
    m_pContext->LoadCatalogueTexts();
    // Room types are named in the catalogue language; the load of area-mode units needs them.
    m_pContext->RoomTypes().Clear();
    m_pContext->RoomTypes().Load(m_pContext->Database(), m_pContext->CatalogueLanguage());
    m_pTexts = std::make_unique<CUiTexts>(m_pContext->Language(), m_pContext->Settings().GetLanguage());
    m_pBitmaps->SetLanguage(m_pContext->Settings().GetLanguage());
    // Qt's own buttons and dialogs (Yes/No/Cancel, the file and print dialogs) in the same language.
    if (m_pQtTranslator) QCoreApplication::removeTranslator(m_pQtTranslator.get());
    m_pQtTranslator.reset();
    if (m_pTexts->IsChinese()) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
            QCoreApplication::installTranslator(translator.get()))
            m_pQtTranslator = std::move(translator);
    }
}

QImage CVeliskApp::WelcomePicture(const std::string& strLanguage) {
    CBitmapLibrary bitmaps(m_pContext->ProgramDir(), strLanguage);
    return bitmaps.Bitmap(BMP_WELCOME);
}

bool CVeliskApp::RunWelcome(std::string& strFile) {
    const CAppSettings& settings = m_pContext->Settings();
    CWelcomeOptions options;
    options.m_bShowLanguage = settings.m_nWelLanguageCbb == 1;
    options.m_bShowUnit = settings.m_nWelUnitCbb == 1;
    options.m_bShowHelp = settings.m_nWelHelpBtn == 1;
    m_pContext->Database().ListLanguages(options.m_languages);
    for (const std::string& language : options.m_languages)
        options.m_displayNames.push_back(LanguageDisplayName(language, LocaleAbbreviation()));
    options.m_nLanguageIndex = PreselectLanguage(options.m_displayNames, settings.GetLanguage());
    options.m_nUnitSystem = settings.GetUnitSystem();

    CWelcomeDlg dialog(options);
    auto storeChoices = [this](const CWelcomeChoice& choice) {
        CAppSettings& s = m_pContext->Settings();
        s.SetLanguage(choice.m_strLanguage);
        s.SetUnitSystem(choice.m_nUnitSystem);
        s.SaveUnitSystem();
        s.SetAutoCADPath(s.GetAutoCADPath());
    };
    dialog.m_pictureFor = [this](const std::string& language) { return WelcomePicture(language); };
    dialog.m_chooseFile = [this, &dialog] {
        // A new user finds the shipped sample projects first.
        const QString samples = QString::fromStdString(JoinPath(m_pContext->ProgramDir(), "Samples"));
        return QFileDialog::getOpenFileName(&dialog, QString(), QDir(samples).exists() ? samples : QString(),
                                            "qvp Files (*.qvp)");
    };
    dialog.m_openGuide = [this] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(
            UserGuidePath(m_pContext->ProgramDir(), m_pContext->Settings().GetLanguage()))));
    };
    // The screen follows a picked language at once; the settings file takes the choices only when
    // the user leaves with New or Open, so leaving the program here changes nothing.
    const std::string strStartLanguage = settings.GetLanguage();
    dialog.m_languageChanged = [this](const CWelcomeChoice& choice) {
        m_pContext->Settings().OverrideLanguage(choice.m_strLanguage);
        LoadTexts();
    };
    dialog.m_labelText = [this](int which) {
        CUiTexts texts(m_pContext->Language(), m_pContext->Settings().GetLanguage());
        switch (which) {
            case 0: return texts.LanguageText(0).isEmpty() ? QString("Velisk") : texts.LanguageText(0);
            case 1: return texts.Text(EUiText::WelLanguage);
            case 2: return texts.Text(EUiText::WelUnit);
            case 3: return texts.Text(EUiText::WelMetric);
            default: return texts.Text(EUiText::WelImperial);
        }
    };
    dialog.RefreshTexts();
    int result = m_runWelcome ? m_runWelcome(dialog) : dialog.exec();
    if (result != QDialog::Accepted) {
        m_pContext->Settings().OverrideLanguage(strStartLanguage);
        return false;
    }
    storeChoices(dialog.Choice());
    // The welcome screen's choice goes before the file named at the start, New as well as Open.
    if (dialog.OpensProject()) strFile = dialog.ProjectPath().toStdString();
    if (dialog.StartsNewProject()) strFile.clear();
    return true;
}

CTipsPopuDlg* CVeliskApp::TipsWindow() const { return m_pTips.data(); }

void CVeliskApp::ShowTips() {
    m_pTips = new CTipsPopuDlg(LoadTips(), *m_pTexts);
    m_pTips->m_writeStartupAgain = [this](const std::string& value) {
        m_pContext->Settings().WriteProFileValue("Tips", "StartupAgain", value);
    };
    m_pTips->ShowSliding();
}

QStringList CVeliskApp::LoadTips() {
    QStringList tips;
    CRecordsetPtr rows = m_pContext->Database().OpenRecordset(
        "select top 15 * from Tips order by right(cstr(rnd(-int(rnd(-timer())*100+ID)))*1000*Now(),2)");
    if (!rows) return tips;
    std::string column = "Tips_" + m_pContext->Settings().GetLanguage();
    if (!rows->HasColumn(column)) return tips;
    for (rows->MoveFirst(); !rows->IsEOF(); rows->MoveNext()) tips << QString::fromStdString(rows->GetString(column));
    return tips;
}

std::vector<std::string> CVeliskApp::OfferedTypes() { return m_offeredTypes; }

void CVeliskApp::ApplySettings() {
    m_offeredTypes = m_pContext->ApplyModelLists(*m_pDoc->GetSettings());
}

bool CVeliskApp::NewDocument() {
    // The wizard starts from a fresh project's values; the open document stays as it is until Finish.
    const CProjectSettings defaults;
    CProjWizardModel model(*m_pContext, defaults);
    CProjWizard wizard(model, m_pMainFrame.get());
    const int result = m_runWizard ? m_runWizard(wizard) : wizard.exec();
    if (result != QDialog::Accepted) return false;
    m_pDoc->DeleteContents();
    m_pDoc->m_bFresh = 1;
    CProjectSettings& settings = *m_pDoc->GetSettings();
    CSelectorLogic* pSelector = settings.m_pSelector;
    settings = CProjectSettings(settings.m_pDocument);
    settings.m_pSelector = pSelector;
    model.OnFinish(settings);
    ApplySettings();
    // The wizard's first subsystem.
    settings.m_strPendingFirst.clear();
    m_pDoc->GetSystemList()->CreateSubsystem("System1");
    return true;
}

bool CVeliskApp::OpenDocument(const std::string& strPath) {
    std::string error;
    if (!LoadProjectFile(*m_pDoc, strPath, error)) {
        ShowFileError(strPath, error);
        return false;
    }
    ApplySettings();
    return true;
}

bool CVeliskApp::SaveDocument(const std::string& strPath) {
    std::string error;
    if (!SaveProjectFile(*m_pDoc, strPath, error)) {
        ShowFileError(strPath, error);
        return false;
    }
    return true;
}

void CVeliskApp::ShowFileError(const std::string& strPath, const std::string& strError) {
    m_pContext->ShowMessage(strPath + "\n" + strError, EMsgIcon::Error);
}

void CVeliskApp::CreateMainFrame() {
    m_pMainFrame = std::make_unique<CMainFrame>(*m_pDoc, *m_pBitmaps, *m_pTexts);
    m_messages.SetParent(m_pMainFrame.get());
    CMainFrame::CHooks& hooks = m_pMainFrame->m_hooks;
    hooks.m_newDocument = [this] { return NewDocument(); };
    hooks.m_openDocument = [this](const std::string& path) { return OpenDocument(path); };
    hooks.m_saveDocument = [this](const std::string& path) { return SaveDocument(path); };
    hooks.m_offeredTypes = [this] { return OfferedTypes(); };
    if (m_runOptions) hooks.m_execOptions = m_runOptions;
    hooks.m_openUserGuide = [](const std::string& path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    };
    m_pMainFrame->View()->Painter().m_onPictureError = [this](const std::string& text) {
        m_pContext->ShowMessage(text, EMsgIcon::Error, EMsgButtons::Ok, -1);
    };
}

bool CVeliskApp::InitInstance(const std::string& strCommandFile) {
    // A catalogue that cannot be used ends the program with its reason, before any window shows
    // empty lists. Without texts the message has no language, so it is written here.
    const CCatalogueStartupCheck catalogue = CheckCatalogueAtStartup(m_pContext->CataloguePath(), m_pContext->CatalogueLanguage());
    if (!catalogue.m_bOk) {
        CMessage message;
        message.m_strText = CatalogueStartupMessage(m_pContext->CataloguePath(), catalogue.m_strReason);
        message.m_strCaption = "Velisk";
        message.m_icon = EMsgIcon::Error;
        m_pContext->Messages().Show(message);
        m_bCatalogueFailed = true;
        return false;
    }
    // 1–2: catalogue and texts of the configured language; unit records come from the catalogue
    // (behind the synthetic models of generated projects).
    LoadTexts();
    m_pContext->UseCatalogueRecords();
    m_pGeneratedModels = std::make_unique<CSyntheticRecordLoader>(m_pContext->RecordLoader());
    m_pContext->SetRecordLoader(m_pGeneratedModels.get());

    // 8: welcome screen; leaving it ends the program.
    std::string strFile = strCommandFile;
    if (!RunWelcome(strFile)) return false;
    LoadTexts();

    // 9: the window state lives under the program title and language.
    QString title = m_pTexts->LanguageText(0).isEmpty() ? QString("Velisk") : m_pTexts->LanguageText(0);
    QCoreApplication::setOrganizationName("Quor Electric Appliances");
    QCoreApplication::setApplicationName("KLT Selector");
    QString stateGroup = title + "/" + QString::fromStdString(m_pContext->Settings().GetLanguage());

    // 10: tips.
    if (ShowsTipsAtStartup(m_pContext->Settings().ReadProFileValue("Tips", "StartupAgain", ""))) ShowTips();

    // 11: the document: new, or the file from the command line or the welcome screen.
    m_pDoc = std::make_unique<CVeliskDoc>(m_pContext.get());
    CreateMainFrame();
    m_pMainFrame->m_strStateGroup = stateGroup;
    if (strFile.empty()) {
        m_pMainFrame->OnFileNew();
    } else if (!m_pMainFrame->OpenPath(strFile)) {
        return false;
    }

    // 12–13: modified mark, panes, views.
    m_pMainFrame->SetModified(true);
    m_bMainWndReady = true;
    m_pMainFrame->RefreshAll();

    // 16: show the main window.
    m_pMainFrame->RestoreWindowState();
    m_pMainFrame->setAcceptDrops(true);
    m_pMainFrame->show();

    // Autosave into the recovery folder ([Autosave] Minutes, 2 unless set; 0 turns it off), then the
    // unsaved work a session that did not end cleanly left there.
    const std::string recovery = m_pContext->Files().m_strRecoveryDir;
    m_pMainFrame->StartRecovery(recovery, ParseDecimal(m_pContext->Settings().ReadProFileValue("Autosave", "Minutes", "2")));
    m_pMainFrame->OfferRecovery(recovery, m_recoveryAnswer);

    // 17: no CAD program yet: the options dialog asks for it.
    if (NeedsOptionsAtStartup(m_pDoc->m_strCadPath)) m_pMainFrame->OnOptions();
    return true;
}
