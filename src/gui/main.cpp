// velisk: the desktop application.
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

#include <cstdio>
#include <cstdlib>

#include "base/ProgramFolder.h"
#include "ui/DebugCapture.h"
#include "ui/VeliskApp.h"

static bool HasDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

int main(int argc, char** argv) {
    if (!HasDisplay()) {
        std::fprintf(stderr, "velisk: no display found; on a machine without one run it as: xvfb-run -a ./run.sh\n");
        return 1;
    }
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Velisk: design tool for multi-split (VRF) air-conditioning systems.");
    parser.addHelpOption();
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
    parser.addOptions({programDir, screenshot});
    parser.process(app);

    std::string dir = parser.isSet(programDir) ? parser.value(programDir).toStdString() : DefaultProgramDir();
    // The window carries the menu entry's name and icon (the icon is drawn at build time into res/).
    QGuiApplication::setDesktopFileName(QStringLiteral("velisk"));
    app.setWindowIcon(QIcon(QString::fromStdString(JoinPath(dir, "res/velisk.png"))));
    CVeliskApp velisk(dir);
    std::string file = parser.positionalArguments().value(0).toStdString();
    if (parser.isSet(screenshot)) PrepareCapture(velisk, parser.value(screenshot));
    if (!velisk.InitInstance(file)) return velisk.CatalogueFailed() ? 1 : 0;
    if (parser.isSet(screenshot)) ScheduleCapture(velisk, parser.value(screenshot));
    return app.exec();
}
