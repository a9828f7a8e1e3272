/*
 * Provides the shared GUI test fixtures. These are a throwaway program folder whose config files
 * tests write and read back, an off-screen diagram painter, scripted wizard drivers, and
 * CStartedApp. CStartedApp starts a real CVeliskApp through the welcome screen's New area and then
 * installs recording services. The order matters: config files are written first, CVeliskApp is
 * built over the folder's Path, and only then is InitInstance called, since start-up reads those
 * files.
 */
#include "GuiFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QStandardPaths>

#include "BitmapLibrary.h"
#include "DiagramPainter.h"
#include "document/ProjectGenerator.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "ui/MainFrame.h"
#include "ui/ProjectPane.h"
#include "ui/ProjWizard.h"
#include "ui/VeliskApp.h"
#include "ui/WelcomeDlg.h"

CTestProgramFolder::CTestProgramFolder() : m_dir(QDir::tempPath() + "/velisk-gui-XXXXXX") {
    // Test mode points QStandardPaths at test locations rather than the user's own.
    QStandardPaths::setTestModeEnabled(true);
    if (!m_dir.isValid()) qFatal("cannot create a temporary program folder");
    QDir dir(m_dir.path());
    dir.mkpath("config");
    for (const char* folder : {"res", "Pictures", "data", "doc"}) {
        QString source = QString(VELISK_PROGRAM_DIR) + "/" + folder;
        // Shared folders are linked rather than copied, and a source folder that does not exist is
        // skipped.
        if (QDir(source).exists()) QFile::link(source, dir.filePath(folder));
    }
}

// Paints with English bitmaps onto a white RGB32 image of the given size, so ink can later be
// measured against white.
QImage PaintDiagram(CVeliskDoc& doc, const CDeviceNode& root, const CDeviceNode* pSelected, const QSize& size) {
    CBitmapLibrary bitmaps(VELISK_PROGRAM_DIR, "English");
    CDiagramPainter painter(doc, bitmaps);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    painter.Paint(p, root, pSelected);
    return image;
}

// The trailing slash lets callers append "config/..." directly.
std::string CTestProgramFolder::Path() const { return m_dir.path().toStdString() + "/"; }

void CTestProgramFolder::WriteConfig(const std::string& file, const std::string& text) const {
    QFile f(QString::fromStdString(Path() + "config/" + file));
    // If the file cannot be opened, nothing is written and no error is reported.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(text.c_str());
}

std::string CTestProgramFolder::ReadConfig(const std::string& file) const {
    QFile f(QString::fromStdString(Path() + "config/" + file));
    // A missing file reads as an empty string.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

// The wizard is restarted if it has not started yet. It then steps forward until the confirmation
// page; if next() leaves the page unchanged, it returns Rejected instead of looping forever.
int FinishWizard(CProjWizard& wizard) {
    if (wizard.currentId() < 0) wizard.restart();
    while (wizard.currentId() != CProjWizard::ConfirmationPage) {
        const int page = wizard.currentId();
        wizard.next();
        if (wizard.currentId() == page) return QDialog::Rejected;
    }
    wizard.accept();
    return wizard.result();
}

int FinishWizardWithoutRange(CProjWizard& wizard) {
    wizard.restart();
    wizard.next();
    // After the first page the range combo is cleared by selecting index -1.
    wizard.RangeBox()->setCurrentIndex(-1);
    return FinishWizard(wizard);
}

CStartedApp::CStartedApp(const char* proFile, bool bFinishWizard) {
    if (!bFinishWizard) wizard = nullptr;
    folder.WriteConfig("pro.dll", proFile);
    app = std::make_unique<CVeliskApp>(folder.Path());
    app->m_runWelcome = [](CWelcomeDlg& dialog) {
        dialog.Activate(CWelcomeDlg::EArea::New);
        return dialog.result();
    };
    // The hook reads the wizard member each time it runs; when that member is empty, any wizard is
    // rejected.
    app->m_runWizard = [this](CProjWizard& dialog) { return wizard ? wizard(dialog) : int(QDialog::Rejected); };
    ok = app->InitInstance("");
    // The services are installed only after InitInstance, so messages shown during start-up are
    // not recorded.
    app->Context().SetMessageService(&messages);
    app->Context().SetShellService(&shell);
    app->Context().SetSubsystemNameDialog(&names);
}

CStartedApp::~CStartedApp() {
    // The context holds pointers to this object's members, so two of them are cleared before those
    // members are destroyed.
    app->Context().SetSubsystemNameDialog(nullptr);
    app->Context().SetShellService(nullptr);
}

CMainFrame& CStartedApp::Frame() { return *app->MainFrame(); }
CVeliskDoc& CStartedApp::Doc() { return app->Document(); }

bool CStartedApp::Enabled(int id) {
    // Command states are refreshed first so isEnabled reflects the current document and selection.
    Frame().UpdateCommands();
    return Frame().Action(id)->isEnabled();
}

namespace {
// Clears m_bReselect on the node and, recursively, on its whole subtree.
void ClearReselect(CDeviceNode& node) {
    node.m_bReselect = 0;
    for (auto& child : node.m_childList) ClearReselect(*child);
}
}  // namespace

void CStartedApp::MakeCompleteProject(int nUnits, bool bJoints) {
    CGeneratorOptions options;
    options.m_nSubsystems = 1;
    options.m_nUnitsPerSubsystem = nUnits;
    options.m_bHeatRecovery = false;
    options.m_bJoints = bJoints;
    GenerateProject(Doc(), options);
    // Every generated subsystem tree has its reselect flags cleared before System1 is selected.
    for (auto& sub : Doc().GetSystemList()->m_subsystemList) ClearReselect(*sub->m_pRoot);
    Frame().SelectSubsystem("System1");
}

// Returns the project pane's button texts in button order.
std::vector<std::string> CStartedApp::Strip() {
    std::vector<std::string> names;
    for (int i = 0; i < Frame().ProjectPane()->ButtonCount(); ++i)
        names.push_back(Frame().ProjectPane()->Button(i)->text().toStdString());
    return names;
}
