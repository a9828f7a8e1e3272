#include "GuiFixture.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

CTestProgramFolder::CTestProgramFolder() : m_dir(QDir::tempPath() + "/velisk-gui-XXXXXX") {
    QStandardPaths::setTestModeEnabled(true);
    if (!m_dir.isValid()) qFatal("cannot create a temporary program folder");
    QDir dir(m_dir.path());
    dir.mkpath("config");
    for (const char* folder : {"res", "Pictures", "data", "doc"}) {
        QString source = QString(VELISK_PROGRAM_DIR) + "/" + folder;
        if (QDir(source).exists()) QFile::link(source, dir.filePath(folder));
    }
}

std::string CTestProgramFolder::Path() const { return m_dir.path().toStdString() + "/"; }

void CTestProgramFolder::WriteConfig(const std::string& file, const std::string& text) const {
    QFile f(QString::fromStdString(Path() + "config/" + file));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(text.c_str());
}

std::string CTestProgramFolder::ReadConfig(const std::string& file) const {
    QFile f(QString::fromStdString(Path() + "config/" + file));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}
