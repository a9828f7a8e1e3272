// The toolbar's customisation window: OK changes the toolbar and keeps the choice for the next
// start, Cancel changes nothing, Reset brings back the shipped toolbar; its rows line up and show
// the commands' texts without mnemonics.
#include <QtTest>

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QToolBar>

#include "GuiFixture.h"
#include "catalogue/AllLanguage.h"
#include "ui/MainFrame.h"
#include "ui/ToolbarCustomizeDlg.h"
#include "ui/UiTexts.h"
#include "ui/VeliskApp.h"

namespace {
// Turns the toolbar into a list of command ids in toolbar order, with 0 for a separator and -1 for
// an action that matches none of the listed commands.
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

// Finds the list row whose Qt::UserRole data holds the command id, or -1 if no row has it.
int Row(CToolbarCustomizeDlg& dialog, int command) {
    for (int i = 0; i < dialog.List()->count(); ++i)
        if (dialog.List()->item(i)->data(Qt::UserRole).toInt() == command) return i;
    return -1;
}

// The layout with no saved toolbar state: 0 marks a separator, and Electrical is not on it.
const std::vector<int> kShipped = {ID_FILE_NEW,  ID_FILE_OPEN, ID_FILE_SAVE,  0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
                                   ID_EDIT_DELETE, 0,          ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_SYSTEM_CHECK, ID_OUTPUT};
}  // namespace

class CToolbarCustomizeTest : public QObject {
    Q_OBJECT

private slots:
    // The first CStartedApp is destroyed at the end of the block, so the second one can only find
    // the changed layout through what was stored for the next start.
    void okChangesTheToolbarAndTheNextStartKeepsIt() {
        std::vector<int> expected;
        {
            CStartedApp s;
            // Removing any stored toolbar state makes the test begin from the shipped layout.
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
                // The separator is inserted after the current row, New, which gives the 0 right
                // after ID_FILE_NEW below.
                dialog.Button("separator")->click();
                dialog.findChild<QPushButton*>("ok")->click();
                return dialog.result();
            };
            s.Frame().Action(ID_VIEW_CUSTOMIZE)->trigger();
            // Worked from kShipped: Save is removed, a separator follows New, and Electrical
            // stands just before Output.
            expected = {ID_FILE_NEW, 0, ID_FILE_OPEN, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_DELETE, 0,
                        ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_SYSTEM_CHECK, ID_ELECTRICAL, ID_OUTPUT};
            QCOMPARE(ToolbarCommands(s.Frame()), expected);
        }
        CStartedApp again;
        QCOMPARE(ToolbarCommands(again.Frame()), expected);

        // Cancel after changes keeps the toolbar; Reset and OK bring back the shipped one.
        again.Frame().m_hooks.m_execCustomize = [](CToolbarCustomizeDlg& dialog) {
            // Unchecking the first row and then cancelling must leave the toolbar as it was.
            dialog.List()->item(0)->setCheckState(Qt::Unchecked);
            dialog.findChild<QPushButton*>("cancel")->click();
            return dialog.result();
        };
        // Calling the handler directly goes through the same m_execCustomize hook as triggering
        // the action.
        again.Frame().OnCustomizeToolbar();
        QCOMPARE(ToolbarCommands(again.Frame()), expected);
        again.Frame().m_hooks.m_execCustomize = [](CToolbarCustomizeDlg& dialog) {
            dialog.Button("reset")->click();
            dialog.findChild<QPushButton*>("ok")->click();
            return dialog.result();
        };
        again.Frame().OnCustomizeToolbar();
        QCOMPARE(ToolbarCommands(again.Frame()), kShipped);
        // The stored state is removed again so later runs start from the shipped toolbar.
        QSettings().remove(again.Frame().m_strStateGroup + "/MainFrame/toolbar");
    }

    void rowsShareOneHeightAndIndentAndShowTextsWithoutMnemonics() {
        CAllLanguage language;  // no catalogue texts: the windows' own Chinese wording
        CUiTexts texts(language, "Chinese");
        QPixmap picture(24, 24);
        picture.fill(Qt::blue);
        QAction withPicture(QIcon(picture), texts.Text(EUiText::FileNew));
        QAction withoutPicture(texts.Text(EUiText::FileSaveAs));
        QCOMPARE(withoutPicture.text(), QString("另存为... (&A)"));
        // The list shows one row per entry of the second vector, separator included, which gives
        // three rows.
        CToolbarLayoutModel model({ID_FILE_NEW, ID_FILE_SAVE_AS}, {ID_FILE_NEW, 0, ID_FILE_SAVE_AS});
        CToolbarCustomizeDlg dialog(model, texts, [&](int id) { return id == ID_FILE_NEW ? &withPicture : &withoutPicture; });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QListWidget* list = dialog.List();
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(0)->text(), QString("新建"));
        // Row 2 is Save As, shown with its "(&A)" mnemonic and the space before it removed.
        QCOMPARE(list->item(2)->text(), QString("另存为..."));
        // A separator and a command without a picture take the room of a picture, so texts line up.
        const QRect first = list->visualItemRect(list->item(0));
        QVERIFY(first.height() >= 24);
        for (int i = 0; i < list->count(); ++i) {
            QCOMPARE(list->visualItemRect(list->item(i)).height(), first.height());
            // Every row, including the separator and the command without a picture, reports a 24
            // by 24 icon.
            QCOMPARE(list->item(i)->icon().availableSizes().value(0), QSize(24, 24));
        }
        // The list shows whole rows only.
        QCOMPARE(list->viewport()->height() % first.height(), 0);
    }

    // The cases check that && becomes a literal &, a tab and its shortcut are dropped, a trailing
    // & is dropped, and a mnemonic in ASCII or full-width brackets goes with its brackets.
    void menuTextsWithoutTheirMnemonics() {
        const std::pair<const char*, const char*> cases[] = {
            {"&Save", "Save"},
            {"Save &As...", "Save As..."},
            {"另存为... (&A)", "另存为..."},
            {"关于（&A）", "关于"},
            {"&Open...\tCtrl+O", "Open..."},
            {"Fish && &Chips", "Fish & Chips"},
            {"Trailing &", "Trailing "},
            {"系统检查", "系统检查"},
        };
        for (const auto& [text, plain] : cases)
            QCOMPARE(CUiTexts::Plain(QString::fromUtf8(text)), QString::fromUtf8(plain));
    }

    void toolbarMenuOffersTheCustomisation() {
        CStartedApp s;
        // createPopupMenu hands the new menu to the caller, so unique_ptr deletes it.
        std::unique_ptr<QMenu> menu(s.Frame().createPopupMenu());
        QVERIFY(menu);
        QVERIFY(menu->actions().contains(s.Frame().Action(ID_VIEW_CUSTOMIZE)));
    }
};

QTEST_MAIN(CToolbarCustomizeTest)
#include "ToolbarCustomizeTest.moc"
