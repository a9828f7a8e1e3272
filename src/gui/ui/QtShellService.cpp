#include "ui/QtShellService.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

void CQtShellService::OpenDocument(const std::string& path) {
    // Templates are optional parts of an installation: a missing one is simply not opened, rather
    // than leaving the desktop to complain about a file that is not there.
    if (!QFileInfo::exists(QString::fromStdString(path))) return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

void CQtShellService::StartDetached(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList args;
    for (const std::string& a : arguments) args << QString::fromStdString(a);
    QProcess::startDetached(QString::fromStdString(program), args);
}
