// The output dialog's CAD box on a machine without a CAD program: the DXF drawing and its PDF are
// written into the work folder and the PDF is opened with the desktop's default application.
#include <QtTest>

#include <QCheckBox>
#include <QFile>
#include <QPushButton>

#include "GuiFixture.h"
#include "document/ProjectGenerator.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "ui/MainFrame.h"
#include "ui/OutputDlgE.h"
#include "ui/VeliskApp.h"

namespace {
QByteArray Head(const std::string& path, int n) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.read(n) : QByteArray();
}
}  // namespace

class CCadOutputTest : public QObject {
    Q_OBJECT

private slots:
    void cadBoxWithoutACadProgramWritesTheDrawingAndOpensItsPdf() {
        CStartedApp s;
        QVERIFY(s.ok);
        s.MakeCompleteProject(3);
        s.Doc().m_strCadPath.clear();
        s.Frame().m_hooks.m_execOutput = [](COutputDlgE& dialog) {
            dialog.ReportBox()->setChecked(false);
            dialog.OkButton()->click();
            return dialog.result();
        };
        QVERIFY(s.Enabled(ID_OUTPUT));
        s.Frame().Action(ID_OUTPUT)->trigger();
        QCOMPARE(s.messages.TextIds(), std::vector<int>{});

        const std::string work = s.folder.Path() + "work/";
        QCOMPARE(s.shell.m_opened, std::vector<std::string>{work + "System1.pdf"});
        QVERIFY(s.shell.m_started.empty());
        QCOMPARE(Head(work + "System1.pdf", 5), QByteArray("%PDF-"));
        QCOMPARE(Head(work + "System1.dxf", 9), QByteArray("0\nSECTION"));
        QVERIFY(!QFile::exists(QString::fromStdString(work + "temp.scr")));  // no CAD program, no script
        QVERIFY(s.messages.m_messages.empty());
    }
};

QTEST_MAIN(CCadOutputTest)
#include "CadOutputTest.moc"
