#include "OffscreenPainting.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace {
QtMessageHandler g_previousHandler = nullptr;

// A headless run usually has no XDG runtime folder; Qt falls back to one of its own and says so on
// every run, which is only noise on the command line's error output.
void QuietRuntimeFolderNotice(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    if (g_previousHandler) {
        g_previousHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}
}  // namespace

COffscreenPainting::COffscreenPainting() {
    if (QGuiApplication::instance()) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // 0: a platform the user chose stays
    if (!std::getenv("XDG_RUNTIME_DIR")) g_previousHandler = qInstallMessageHandler(QuietRuntimeFolderNotice);
    m_pApp = std::make_unique<QGuiApplication>(m_argc, m_argv);
}

COffscreenPainting::~COffscreenPainting() = default;
