// The toolbar's customisation window: OK changes the toolbar and keeps the choice for the next
// start, Cancel changes nothing, Reset brings back the shipped toolbar.
#include <QtTest>

#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QToolBar>

#include "GuiFixture.h"
#include "ui/MainFrame.h"
#include "ui/ToolbarCustomizeDlg.h"
#include "ui/VeliskApp.h"

namespace {
std::vector<int> ToolbarCommands(CMainFrame& frame) {
    std::vector<int> ids;
    for (QAction* action : frame.ToolBar()->actions()) {
        if (action->isSeparator()) {
            ids.push_back(0);
            continue;
        }
        int found = -1;
        for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_DELETE,
                       ID_EDIT_UNDO, ID_EDIT_REDO, ID_SYSTEM_CHECK, ID_OUTPUT, ID_ELECTRICAL})
            if (frame.Action(id) == action) found = id;
        ids.push_back(found);
    }
    return ids;
}

int Row(CToolbarCustomizeDlg& dialog, int command) {
    for (int i = 0; i < dialog.List()->count(); ++i)
        if (dialog.List()->item(i)->data(Qt::UserRole).toInt() == command) return i;
    return -1;
}

const std::vector<int> kShipped = {ID_FILE_NEW,  ID_FILE_OPEN, ID_FILE_SAVE,  0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
                                   ID_EDIT_DELETE, 0,          ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_SYSTEM_CHECK, ID_OUTPUT};
}  // namespace

class CToolbarCustomizeTest : public QObject {
    Q_OBJECT

private slots:
    void okChangesTheToolbarAndTheNextStartKeepsIt() {
        std::vector<int> expected;
        {
            CStartedApp s;
            QSettings().remove(s.Frame().m_strStateGroup + "/MainFrame/toolbar");
            QCOMPARE(ToolbarCommands(s.Frame()), kShipped);
            s.Frame().m_hooks.m_execCustomize = [](CToolbarCustomizeDlg& dialog) {
                // Save off, Electrical on and moved up in front of Output, a separator after New.
                QListWidget* list = dialog.List();
                list->item(Row(dialog, ID_FILE_SAVE))->setCheckState(Qt::Unchecked);
                const int electrical = Row(dialog, ID_ELECTRICAL);
                list->item(electrical)->setCheckState(Qt::Checked);
                list->setCurrentRow(electrical);
                while (list->currentRow() > Row(dialog, ID_OUTPUT)) dialog.Button("up")->click();
                list->setCurrentRow(Row(dialog, ID_FILE_NEW));
                dialog.Button("separator")->click();
                dialog.findChild<QPushButton*>("ok")->click();
                return dialog.result();
            };
            s.Frame().Action(ID_VIEW_CUSTOMIZE)->trigger();
            expected = {ID_FILE_NEW, 0, ID_FILE_OPEN, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_DELETE, 0,
                        ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_SYSTEM_CHECK, ID_ELECTRICAL, ID_OUTPUT};
            QCOMPARE(ToolbarCommands(s.Frame()), expected);
        }
        CStartedApp again;
        QCOMPARE(ToolbarCommands(again.Frame()), expected);

        // Cancel after changes keeps the toolbar; Reset and OK bring back the shipped one.
        again.Frame().m_hooks.m_execCustomize = [](CToolbarCustomizeDlg& dialog) {
            dialog.List()->item(0)->setCheckState(Qt::Unchecked);
            dialog.findChild<QPushButton*>("cancel")->click();
            return dialog.result();
        };
        again.Frame().OnCustomizeToolbar();
        QCOMPARE(ToolbarCommands(again.Frame()), expected);
        again.Frame().m_hooks.m_execCustomize = [](CToolbarCustomizeDlg& dialog) {
            dialog.Button("reset")->click();
            dialog.findChild<QPushButton*>("ok")->click();
            return dialog.result();
        };
        again.Frame().OnCustomizeToolbar();
        QCOMPARE(ToolbarCommands(again.Frame()), kShipped);
        QSettings().remove(again.Frame().m_strStateGroup + "/MainFrame/toolbar");
    }

    void toolbarMenuOffersTheCustomisation() {
        CStartedApp s;
        std::unique_ptr<QMenu> menu(s.Frame().createPopupMenu());
        QVERIFY(menu);
        QVERIFY(menu->actions().contains(s.Frame().Action(ID_VIEW_CUSTOMIZE)));
    }
};

QTEST_MAIN(CToolbarCustomizeTest)
#include "ToolbarCustomizeTest.moc"
