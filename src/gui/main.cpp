// velisk: the desktop application.
#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "base/ProgramFolder.h"
#include "ui/DebugCapture.h"
#include "ui/Dialogs.h"
#include "ui/ScriptedRun.h"
#include "ui/VeliskApp.h"

// Returns true when any of DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM is set and non-empty. An
// explicit platform choice counts as well, since a platform such as offscreen needs no display
// server.
static bool HasDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

// --help and --version only print: they need no window, so they work without a display too (the
// build makes the manual page from them).
static bool OnlyPrints(int argc, char** argv) {
    // Matches each argument exactly and runs before QApplication exists. Only a bare flag counts,
    // so a flag combined with other text in one argument does not match.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help" || arg == "--help-all" || arg == "-v" || arg == "--version") return true;
    }
    return false;
}

int main(int argc, char** argv) {
    if (!HasDisplay()) {
        // Without a display only help and version may go on; anything else exits with status 1
        // before Qt tries to open a platform.
        if (!OnlyPrints(argc, argv)) {
            std::fprintf(stderr, "velisk: no display found; on a machine without one run it as: xvfb-run -a ./run.sh\n");
            return 1;
        }
        // The offscreen platform lets QApplication start, so the parser can print the help or the
        // version.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(VELISK_VERSION);
    QCommandLineParser parser;
    parser.setApplicationDescription("Velisk: design tool for multi-split (VRF) air-conditioning systems.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("project", "Project file (*.qvp) to open.", "[project]");
    QCommandLineOption programDir("program-dir", "Program folder (config/, data/, res/ …).", "dir");
    QCommandLineOption screenshot("screenshot",
                                  "Debug aid: take the welcome screen's \"new\" through the wizard (or open the project), save pictures "
                                  "of the welcome screen, the wizard pages (<file>-wizard-N.png), the main window, the output dialogs and the editing windows as "
                                  "<file>-welcome.png, <file>, <file>-output.png, (when the limit checks fail) "
                                  "<file>-check.png, <file>-menu.png, -menu-add.png, -branch.png, -pipe.png, "
                                  "-delete.png, -outdoor.png, -indoor.png, -other.png, -reselect.png, -boards.png and -hotwater.png, "
                                  "and quit.",
                                  "file");
    QCommandLineOption recovery("recovery",
                                "What start-up does with the unsaved work of a session that did not end cleanly: ask (the "
                                "default), restore (the newest copy) or discard.",
                                "answer", "ask");
    QCommandLineOption editScript("edit-script",
                                  "Test aid: once the window is up, run the edit script <file> (the commands velisk-cli edit "
                                  "reads) on the project as unsaved changes; exit status 2 when a line fails.",
                                  "file");
    QCommandLineOption saveCopy("save-copy",
                                "Test aid: once started (after --recovery and --edit-script), write the project to <file> and "
                                "quit; exit status 1 when it cannot be written.",
                                "file");
    parser.addOptions({programDir, screenshot, recovery, editScript, saveCopy});
    // QCommandLineParser::process prints and exits for help and version, and exits with an error
    // for unknown options.
    parser.process(app);
    const QString answer = parser.value(recovery);
    // Any other value is refused with exit status 2. When the option is absent, its default "ask"
    // applies.
    if (answer != "ask" && answer != "restore" && answer != "discard") {
        std::fprintf(stderr, "velisk: --recovery takes ask, restore or discard\n");
        return 2;
    }

    // The program folder used for the icon and handed to CVeliskApp.
    std::string dir = parser.isSet(programDir) ? parser.value(programDir).toStdString() : DefaultProgramDir();
    // The window carries the menu entry's name and icon (the icon is drawn at build time into res/).
    QGuiApplication::setDesktopFileName(QStringLiteral("velisk"));
    app.setWindowIcon(QIcon(QString::fromStdString(JoinPath(dir, "res/velisk.png"))));
    CVeliskApp velisk(dir);
    // Empty when no project is named.
    std::string file = parser.positionalArguments().value(0).toStdString();
    // The capture hooks are installed before InitInstance, so they are in place when start-up runs
    // the welcome screen and the wizard.
    if (parser.isSet(screenshot)) PrepareCapture(velisk, parser.value(screenshot));
    velisk.m_recoveryAnswer = answer == "restore"   ? ERecoveryAnswer::Restore
                              : answer == "discard" ? ERecoveryAnswer::Discard
                                                    : ERecoveryAnswer::Ask;
    const bool bScripted = parser.isSet(editScript) || parser.isSet(saveCopy);
    // A scripted run has no one to answer the welcome screen (it goes on with the settings' choices)
    // or the options dialog.
    if (bScripted) {
        // These hooks are set after PrepareCapture, so in a scripted run they replace its welcome
        // and options hooks.
        velisk.m_runWelcome = [](CWelcomeDlg&) { return int(QDialog::Accepted); };
        velisk.m_runOptions = [](COptionsDlg&) { return int(QDialog::Rejected); };
    }
    // A failed start-up exits with 1 only when the catalogue failed to load; any other failed
    // start-up ends with 0.
    if (!velisk.InitInstance(file)) return velisk.CatalogueFailed() ? 1 : 0;
    // The capture timer is scheduled after InitInstance and fires once the event loop runs, when
    // the main frame exists.
    if (parser.isSet(screenshot)) ScheduleCapture(velisk, parser.value(screenshot));
    std::string strError;
    // The edit script runs before --save-copy, so the copy holds its changes. A failing line ends
    // the run with status 2 and the error text.
    if (parser.isSet(editScript) && !RunStartupEditScript(velisk, parser.value(editScript), strError)) {
        std::fprintf(stderr, "velisk: %s\n", strError.c_str());
        return 2;
    }
    if (parser.isSet(saveCopy)) {
        // A written copy ends the run with 0 without entering the event loop.
        if (SaveProjectCopy(velisk, parser.value(saveCopy), strError)) return 0;
        std::fprintf(stderr, "velisk: %s\n", strError.c_str());
        return 1;
    }
    // Only interactive runs and capture runs reach the event loop; capture quits it from its
    // timer.
    return app.exec();
}
