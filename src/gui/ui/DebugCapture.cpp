#include "ui/DebugCapture.h"

#include <QApplication>
#include <QDockWidget>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>

#include "app/AppContext.h"
#include "app/OutputValidation.h"
#include "ui/CheckSystemErrDlg.h"
#include "ui/Dialogs.h"
#include "ui/OutputDlgE.h"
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

namespace {
QString SiblingFile(const QString& file, const QString& suffix) {
    QString name = file;
    name.replace(QRegularExpression("\\.png$"), "");
    return name + "-" + suffix + ".png";
}

// Pictures the two output dialogs: the output dialog as the output command opens it, and the
// violation list when the project fails the piping or unit-count check. Messages of the gates are
// recorded, not shown, since nobody is there to close them.
void CaptureOutputDialogs(CVeliskApp& app, CMainFrame& frame, const QString& file) {
    COutputDlgE output(app.Context(), app.Document(), frame.DocumentPath(), frame.PictureProvider(), &frame);
    output.show();
    QApplication::processEvents();
    output.grab().save(SiblingFile(file, "output"));
    output.hide();

    CRecordingMessageService messages;
    CMessageService& previous = app.Context().Messages();
    app.Context().SetMessageService(&messages);
    CSystemErrorListDlgView errors(app.Context(), &frame, [&file](CCheckSystemErrDlg& dialog) {
        dialog.show();
        QApplication::processEvents();
        dialog.grab().save(SiblingFile(file, "check"));
        return int(QDialog::Rejected);
    });
    ValidateProjectForOutput(app.Context(), app.Document(), &errors);
    app.Context().SetMessageService(&previous);
}
}  // namespace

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
            CaptureOutputDialogs(app, *frame, file);
            frame->SetModified(false);  // nobody is there to answer "save changes?"
        }
        QApplication::quit();
    });
}
