#include "ui/DebugCapture.h"

#include <QApplication>
#include <QDockWidget>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>

#include "ui/Dialogs.h"
#include "ui/MainFrame.h"
#include "ui/VeliskApp.h"
#include "ui/ViewInfoBar.h"
#include "ui/WelcomeDlg.h"

void PrepareCapture(CVeliskApp& app, const QString& file) {
    QString welcomeFile = file;
    welcomeFile.replace(QRegularExpression("\\.png$"), "");
    welcomeFile += "-welcome.png";
    app.m_runWelcome = [welcomeFile](CWelcomeDlg& dialog) {
        dialog.show();
        QApplication::processEvents();
        dialog.grab().save(welcomeFile);
        dialog.Activate(CWelcomeDlg::EArea::New);
        return dialog.result();
    };
    app.m_runOptions = [](COptionsDlg&) { return int(QDialog::Rejected); };
}

void ScheduleCapture(CVeliskApp& app, const QString& file) {
    QTimer::singleShot(500, [&app, file] {
        if (CMainFrame* frame = app.MainFrame()) {
            QImage shot = frame->grab().toImage();
            // The floating overview pane goes into the bottom-right corner of the picture.
            QImage overview = frame->OverviewDock()->grab().toImage();
            QPainter p(&shot);
            p.drawImage(shot.width() - overview.width() - 8, shot.height() - overview.height() - 30, overview);
            p.end();
            shot.save(file);
            frame->SetModified(false);  // nobody is there to answer "save changes?"
        }
        QApplication::quit();
    });
}
