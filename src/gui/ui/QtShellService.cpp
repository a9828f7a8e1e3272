#include "ui/QtShellService.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>

void CQtShellService::OpenDocument(const std::string& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

void CQtShellService::StartDetached(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList args;
    for (const std::string& a : arguments) args << QString::fromStdString(a);
    QProcess::startDetached(QString::fromStdString(program), args);
}
