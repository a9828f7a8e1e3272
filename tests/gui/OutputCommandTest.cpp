// The output and system-check commands of the main window: the gates with their messages and
// violation lists, the output dialog and its OK, the enabling rules; and the overview pane's mark.
#include <QtTest>

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

#include "DiagramPictures.h"
#include "DiagramPrint.h"
#include "GuiFixture.h"
#include "diagram/VeliskView.h"
#include "document/ProjectGenerator.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "ui/CheckSystemErrDlg.h"
#include "ui/Dialogs.h"
#include "ui/MainFrame.h"
#include "ui/OutputDlgE.h"
#include "ui/QtShellService.h"
#include "ui/VeliskApp.h"
#include "ui/ViewInfoBar.h"

namespace {
// A started application whose modal dialogs are answered by scripts that note what they saw.
struct CScripted : CStartedApp {
    // The constructor swaps the frame's modal dialogs for scripts through m_hooks. Each script
    // counts its call and records what the dialog showed into the fields below, so a test can
    // trigger a command and then inspect the outcome without any window waiting for input.
    CScripted() {
        CMainFrame::CHooks& hooks = Frame().m_hooks;
        // The caption and both box states are read before answerOutput runs, so they hold the
        // dialog's initial state. The returned result() reflects whatever button the script
        // clicked; with no script, it is whatever the unclicked dialog holds.
        hooks.m_execOutput = [this](COutputDlgE& dialog) {
            ++nOutputShown;
            caption = dialog.windowTitle();
            bReportChecked = dialog.ReportBox()->isChecked();
            bCadChecked = dialog.CadBox()->isChecked();
            if (answerOutput) answerOutput(dialog);
            return dialog.result();
        };
        // The error list is copied cell by cell into headers and rows, then accepted with OK, so
        // every showing of this dialog ends accepted.
        hooks.m_execSystemErrors = [this](CCheckSystemErrDlg& dialog) {
            ++nListShown;
            caption = dialog.windowTitle();
            QTableWidget* list = dialog.List();
            headers.clear();
            // Clearing before refilling makes a second showing replace the earlier capture instead
            // of appending to it.
            for (int c = 0; c < list->columnCount(); ++c) headers << list->horizontalHeaderItem(c)->text();
            rows.clear();
            for (int r = 0; r < list->rowCount(); ++r) {
                QStringList row;
                // Only the first three cells of each row are captured (ID, actual value, limit);
                // the fourth column is not compared by these tests.
                for (int c = 0; c < 3; ++c) row << list->item(r, c)->text();
                rows << row;
            }
            dialog.OkButton()->click();
            return dialog.result();
        };
        // Records the name the frame proposes and returns the test's chosen path. suggestedSave
        // stays empty unless the frame actually asks, so tests use it to tell whether a save was
        // attempted.
        hooks.m_chooseSaveFile = [this](const QString& suggested, const QString&) {
            suggestedSave = suggested;
            return saveAnswer;
        };
    }

    // A complete project: one subsystem of four indoor units, nothing left to select.
    CDeviceNode& Root() { return *Doc().GetSystemList()->m_subsystemList.front()->m_pRoot; }
    // Looks up catalogue text number n from the application context, so captions and headers can
    // be compared with whatever the loaded language holds.
    QString Text(int n) { return QString::fromStdString(app->Context().Text(n)); }
    // A failing QVERIFY returns from this helper only. The trigger is then skipped, and the
    // failure is already recorded for the calling test.
    void Trigger(int id) {
        QVERIFY(Enabled(id));
        Frame().Action(id)->trigger();
    }

    // Optional script run inside the output dialog, for example to untick a box and click OK or
    // Cancel. When empty, the dialog gets no click.
    std::function<void(COutputDlgE&)> answerOutput;
    // Number of times the output dialog was shown; it stays 0 when a gate stops the command
    // earlier.
    int nOutputShown = 0;
    int nListShown = 0;
    // Set by both hooks, so it holds the caption of whichever dialog was shown last.
    QString caption;
    bool bReportChecked = false;
    bool bCadChecked = false;
    QStringList headers;
    QList<QStringList> rows;
    // Name the frame offered when asking where to save; tests clear it to detect whether a later
    // run asked again.
    QString suggestedSave;
    QString saveAnswer;
};
}  // namespace

// Takes the desktop's "open" for file URLs, so nothing is launched.
class CUrlRecorder : public QObject {
    Q_OBJECT
public slots:
    // The slot name must match the "Open" string given to QDesktopServices::setUrlHandler, so file
    // URLs arrive here instead of launching an application.
    void Open(const QUrl& url) { m_urls << url; }

public:
    // URLs in the order they were opened.
    QList<QUrl> m_urls;
};

class COutputCommandTest : public QObject {
    Q_OBJECT

private slots:
    // Opens a sample with two subsystems, exports the shown diagram as SVG, PDF and PNG, then
    // prints all subsystems and then only the current one. PDF text is extracted with pdftotext to
    // check names and page footers.
    void exportPictureAndPrintDrawTheDiagramsWithTheirNames() {
        CStartedApp s;
        QVERIFY(s.Frame().OpenPath(std::string(VELISK_PROGRAM_DIR) + "/Samples/HotWaterVilla.qvp"));
        // Refreshes the actions' enabled states for the freshly opened document before isEnabled
        // is checked below.
        s.Frame().UpdateCommands();
        QTemporaryDir dir;
        std::vector<std::string> names;
        for (const auto& sub : s.Doc().GetSystemList()->m_subsystemList) names.push_back(sub->m_strName);
        QCOMPARE(names.size(), size_t(2));
        const std::string shown = s.Doc().GetCurrentSubsystem()->m_strName;
        // Picks whichever of the two subsystem names is not the one on screen.
        const std::string other = names[0] == shown ? names[1] : names[0];
        // Runs pdftotext with -layout, writing to stdout. If the tool is missing or fails, the
        // text is empty and the following checks fail.
        auto text = [](const QString& pdf) {
            QProcess pdftotext;
            pdftotext.start("pdftotext", {"-layout", pdf, "-"});
            pdftotext.waitForFinished();
            return QString::fromUtf8(pdftotext.readAllStandardOutput());
        };
        // A lambda cannot name itself, so it takes itself as self to recurse. It walks the tree
        // depth first and collects the name of each NODE_IDU node.
        auto unitNames = [](const CDeviceNode* node, auto& self, QStringList& out) -> void {
            if (node->m_nKind == NODE_IDU) out << QString::fromStdString(node->GetName());
            for (const auto& child : node->m_childList) self(child.get(), self, out);
        };
        QStringList shownUnits;
        // Starting from the view's root limits the list to the units of the subsystem on screen.
        unitNames(s.Frame().View()->Root(), unitNames, shownUnits);
        QVERIFY(!shownUnits.isEmpty());

        // Export Picture: the extension picks the format; a name without one becomes a PNG.
        for (const QString& file : {QString("shown.svg"), QString("shown.pdf"), QString("shown")}) {
            // The save chooser is replaced each pass, so the export writes to the file named by
            // this iteration.
            s.Frame().m_hooks.m_chooseSaveFile = [&](const QString&, const QString&) { return dir.filePath(file); };
            QVERIFY(s.Frame().Action(ID_FILE_EXPORT_PICTURE)->isEnabled());
            s.Frame().Action(ID_FILE_EXPORT_PICTURE)->trigger();
        }
        QFile svg(dir.filePath("shown.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QString svgText = QString::fromUtf8(svg.readAll());
        const QString pdfText = text(dir.filePath("shown.pdf"));
        for (const QString& unit : shownUnits) {
            QVERIFY2(svgText.contains(unit), qPrintable(unit));
            QVERIFY2(pdfText.contains(unit), qPrintable(unit));
        }
        // The extensionless name is expected to come out as shown.png. A decodable image wider
        // than 100 px shows a real picture was written.
        QVERIFY(QImage(dir.filePath("shown.png")).width() > 100);

        // Print: every subsystem, one a page under its title line; "current page" prints the shown one.
        QPrinter all;
        all.setOutputFileName(dir.filePath("all.pdf"));
        // Passed false, this call produces the two-page output checked below, one page per
        // subsystem.
        s.Frame().PrintTo(all, false);
        const QString allText = text(dir.filePath("all.pdf"));
        QVERIFY2(allText.contains("Page 1 of 2") && allText.contains("Page 2 of 2"), qPrintable(allText.left(400)));
        QVERIFY(allText.contains(QString::fromStdString(shown)) && allText.contains(QString::fromStdString(other)));
        // pdftotext ends each page with a form feed, so two form feeds mean exactly two pages.
        QCOMPARE(allText.count(QChar('\f')), 2);
        // The print dialog is replaced by a script that points the printer at a file and asks for
        // the current page only, then accepts; ID_FILE_PRINT then runs without any window.
        s.Frame().m_execPrint = [&](QPrintDialog& dialog) {
            dialog.printer()->setOutputFileName(dir.filePath("current.pdf"));
            dialog.printer()->setPrintRange(QPrinter::CurrentPage);
            return int(QDialog::Accepted);
        };
        s.Frame().Action(ID_FILE_PRINT)->trigger();
        const QString currentText = text(dir.filePath("current.pdf"));
        QVERIFY(currentText.contains("Page 1 of 1"));
        // The shown subsystem's first unit on the single page confirms that "current page" means
        // the diagram on screen.
        QVERIFY(currentText.contains(shownUnits.first()));
    }

    // Prints the shown subsystem fitted to a page, then at 400 % after Page Setup, then fitted
    // again. It checks that the setting is stored and that the scaled print is split into labelled
    // sheets.
    void printingAtAScaleSpreadsADiagramOverOverlappingSheets() {
        CStartedApp s;
        QVERIFY(s.Frame().OpenPath(std::string(VELISK_PROGRAM_DIR) + "/Samples/HotWaterVilla.qvp"));
        QTemporaryDir dir;
        // The stored print setup is applied to a fresh printer each time, so the output follows
        // whatever Page Setup last wrote to the settings. true limits the print to the shown
        // subsystem.
        auto print = [&](const QString& file) {
            QPrinter printer;
            printer.setOutputFileName(dir.filePath(file));
            s.Frame().ApplyPrintSetup(printer);
            s.Frame().PrintTo(printer, true);
            QProcess pdftotext;
            pdftotext.start("pdftotext", {"-layout", dir.filePath(file), "-"});
            pdftotext.waitForFinished();
            return QString::fromUtf8(pdftotext.readAllStandardOutput());
        };
        const QString fitted = print("fit.pdf");
        QCOMPARE(fitted.count(QChar('\f')), 1);
        // A fitted print has no sheet grid, so no sheet label such as A1 appears.
        QVERIFY(!fitted.contains("A1"));

        // Page Setup: 400 % is kept in the settings and prints the one subsystem over a grid of sheets.
        s.Frame().m_execPageSetup = [](CPageSetupDlg& dialog) {
            dialog.ScaleButton()->setChecked(true);
            dialog.ScaleBox()->setValue(400);
            return int(QDialog::Accepted);
        };
        s.Frame().Action(ID_FILE_PAGE_SETUP)->trigger();
        // The choice is kept in the settings under Print/Scale as the plain number.
        QCOMPARE(s.app->Context().Settings().ReadProFileValue("Print", "Scale", ""), std::string("400"));
        const QString sheets = print("scaled.pdf");
        const int pages = int(sheets.count(QChar('\f')));
        QVERIFY2(pages >= 4, qPrintable(QString::number(pages)));
        // Every footer carries the total, so the last page reads "Page N of N".
        QVERIFY(sheets.contains(QString("Page %1 of %1").arg(pages)));
        // Labels from both the lettered and the numbered axis show the sheets form a grid of rows
        // and columns rather than a single strip.
        QVERIFY(sheets.contains("A1") && sheets.contains("A2") && sheets.contains("B2"));
        QStringList units;
        // Names of the root's direct children only; unnamed nodes are skipped in the check below.
        for (const auto& child : s.Frame().View()->Root()->m_childList) units << QString::fromStdString(child->GetName());
        for (const QString& unit : units) QVERIFY2(sheets.contains(unit) || unit.isEmpty(), qPrintable(unit));

        // Back to fitting; the dialog opens on what the settings hold.
        s.Frame().m_execPageSetup = [](CPageSetupDlg& dialog) {
            // Rejecting when the dialog does not open on the stored 400 % leaves the setting
            // unchanged, so the "fit" comparison below fails and reveals it.
            if (!dialog.ScaleButton()->isChecked() || dialog.ScaleBox()->value() != 400) return int(QDialog::Rejected);
            dialog.FitButton()->setChecked(true);
            return int(QDialog::Accepted);
        };
        s.Frame().Action(ID_FILE_PAGE_SETUP)->trigger();
        QCOMPARE(s.app->Context().Settings().ReadProFileValue("Print", "Scale", ""), std::string("fit"));
        QCOMPARE(print("fit-again.pdf").count(QChar('\f')), 1);
    }

    // Renders each printed sheet to a grey image and counts dark pixels inside the part that
    // belongs to that sheet alone, for four layouts covering scale, orientation and pages-wide
    // fitting.
    void everyPrintedSheetHoldsDrawingOfItsOwn() {
        // Portrait and landscape, at a scale and fitted across pages: no sheet is blank or holds no
        // more than the strip it shares with a neighbour.
        CStartedApp s;
        QVERIFY(s.Frame().OpenPath(std::string(VELISK_PROGRAM_DIR) + "/Samples/HeatRecoveryOffice.qvp"));
        QTemporaryDir dir;
        const struct {
            const char* name;
            bool landscape;
            EPrintScaleMode mode;
            int value;
        } cases[] = {{"200 % portrait", false, EPrintScaleMode::Percent, 200},
                     {"200 % landscape", true, EPrintScaleMode::Percent, 200},
                     {"50 % landscape", true, EPrintScaleMode::Percent, 50},
                     {"3 pages wide", false, EPrintScaleMode::PagesWide, 3}};
        for (const auto& c : cases) {
            CPrintSetup setup;
            setup.m_bLandscape = c.landscape;
            setup.m_mode = c.mode;
            // The same value goes into both the percent and the pages-wide fields, so one table
            // column serves either mode.
            setup.m_nPercent = setup.m_nPagesWide = c.value;
            // Written straight into the settings, which ApplyPrintSetup then reads, bypassing the
            // Page Setup dialog.
            QVERIFY(WritePrintSetup(s.app->Context().Settings(), setup));
            // For example, "200 % portrait" becomes "200_%_portrait.pdf".
            const QString file = dir.filePath(QString(c.name).replace(' ', '_') + ".pdf");
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFileName(file);
            s.Frame().ApplyPrintSetup(printer);
            QCOMPARE(printer.pageLayout().orientation(), c.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            QVERIFY(s.Frame().PrintTo(printer, true));
            // The sheet count the frame computes for this printer and mode must match the number
            // of pages pdftoppm renders.
            const int expected = s.Frame().PrintedSheetCount(printer, true);
            // Each page at 30 dpi: dark ink inside the sheet's own part (below the title, inside the
            // 10 mm strips at the edges and the margins), the grey dashed strip edges not counted.
            QProcess render;
            // pdftoppm writes one grey PGM per page, named from the "page" prefix plus a page
            // number, at 30 dots per inch.
            render.start("pdftoppm", {"-r", "30", "-gray", file, dir.filePath("page")});
            QVERIFY(render.waitForFinished(60000));
            const QStringList rendered = QDir(dir.path()).entryList({"page-*.pgm"}, QDir::Files, QDir::Name);
            // Sorting by name keeps the pages in order for the failure message. The count checks
            // that the frame's prediction matches the output.
            QCOMPARE(rendered.size(), expected);
            if (c.mode == EPrintScaleMode::PagesWide) QVERIFY(expected >= 3);
            for (const QString& name : rendered) {
                const QImage page(dir.filePath(name));
                // The strip width in pixels is (overlap + 10) mm, converted to inches and
                // multiplied by 30 dpi, rounded up. Were the overlap 5 mm, that would give 15 /
                // 25.4 × 30 = 17.7, so 18 px.
                const int strip = int(std::ceil((kPrintOverlapMm + 10) / 25.4 * 30));
                // Inset by the strip on every side, plus 12 px more at the top to leave out the
                // title line.
                const QRect own = page.rect().adjusted(strip, strip + 12, -strip, -strip);
                int dark = 0;
                for (int y = own.top(); y <= own.bottom(); ++y)
                    for (int x = own.left(); x <= own.right(); ++x) dark += qGray(page.pixel(x, y)) < 100;
                QVERIFY2(dark > 0, qPrintable(QString("%1: %2 has no drawing of its own").arg(c.name, name)));
                // Each rendered page is deleted so that the next case's entryList sees only its
                // own pages.
                QFile::remove(dir.filePath(name));
            }
        }
    }

    // Prints pages 2–3 of a 200 % job through the scripted print dialog and checks the footers. It
    // then points the output under a plain file and expects exactly one error message naming the
    // path.
    void printingHonoursThePageRangeAndReportsAFailure() {
        CStartedApp s;
        QVERIFY(s.Frame().OpenPath(std::string(VELISK_PROGRAM_DIR) + "/Samples/HeatRecoveryOffice.qvp"));
        CPrintSetup setup;
        setup.m_mode = EPrintScaleMode::Percent;
        setup.m_nPercent = 200;
        // 200 % spreads the office diagram over enough sheets for a range of 2–3 to be meaningful.
        QVERIFY(WritePrintSetup(s.app->Context().Settings(), setup));
        QTemporaryDir dir;
        QString docName;
        int maxPage = 0;
        QString output = dir.filePath("range.pdf");
        // The script records the document name and page count the frame gave the dialog, then
        // selects pages 2 to 3. output is captured by reference, so changing it later redirects
        // the next print.
        s.Frame().m_execPrint = [&](QPrintDialog& dialog) {
            docName = dialog.printer()->docName();
            maxPage = dialog.maxPage();
            dialog.printer()->setOutputFileName(output);
            dialog.printer()->setPrintRange(QPrinter::PageRange);
            dialog.printer()->setFromTo(2, 3);
            return int(QDialog::Accepted);
        };
        // Cleared so that any message after this print can only come from it.
        s.messages.m_messages.clear();
        s.Frame().Action(ID_FILE_PRINT)->trigger();
        QVERIFY(s.messages.m_messages.empty());
        // Printing to a file suggests the project's name, not the shown subsystem's.
        QCOMPARE(docName, QString::fromStdString(s.Doc().GetSettings()->GetProjectName()));
        QVERIFY(maxPage >= 4);
        QProcess pdftotext;
        pdftotext.start("pdftotext", {"-layout", output, "-"});
        pdftotext.waitForFinished();
        const QString printed = QString::fromUtf8(pdftotext.readAllStandardOutput());
        QCOMPARE(printed.count(QChar('\f')), 2);
        // Footers keep the whole job's total even when only a range is printed, e.g. "Page 2 of 5"
        // when maxPage is 5.
        QVERIFY(printed.contains(QString("Page 2 of %1").arg(maxPage)) && printed.contains(QString("Page 3 of %1").arg(maxPage)));
        QVERIFY(!printed.contains(QString("Page 1 of")));

        // A file that cannot be written is reported, naming it.
        const QString blocker = dir.filePath("blocker");
        // Creates an empty plain file; a path below it cannot be created, because a file cannot
        // hold entries.
        QFile(blocker).open(QIODevice::WriteOnly);
        output = blocker + "/print.pdf";
        s.Frame().Action(ID_FILE_PRINT)->trigger();
        QCOMPARE(s.messages.m_messages.size(), size_t(1));
        QVERIFY(QString::fromStdString(s.messages.m_messages[0].m_strText).contains(output));
    }

    // Sets paper, orientation, left margin and pages-wide fitting in Page Setup. It checks the
    // stored values, the printer's layout and the reopened dialog, and that the preview's own
    // set-up button leads to the same dialog.
    void onePageSetupHoldsPaperOrientationMarginsAndScale() {
        CStartedApp s;
        // With inches as the unit, the margin box value 0.5 is stored as 0.5 × 25.4 = 12.7 mm.
        s.app->Context().Settings().SetUnitSystem(0);  // margins in inches
        s.Frame().m_execPageSetup = [](CPageSetupDlg& dialog) {
            dialog.PaperBox()->setCurrentText("A3");
            dialog.LandscapeButton()->setChecked(true);
            // Box 0 is the left margin, as the printer check against margins().left() below shows.
            dialog.MarginBox(0)->setValue(0.5);
            dialog.PagesWideButton()->setChecked(true);
            dialog.PagesWideBox()->setValue(2);
            return int(QDialog::Accepted);
        };
        s.Frame().Action(ID_FILE_PAGE_SETUP)->trigger();
        const CPrintSetup setup = ReadPrintSetup(s.app->Context().Settings());
        QCOMPARE(setup.m_strPaper, std::string("A3"));
        QVERIFY(setup.m_bLandscape);
        QCOMPARE(setup.m_marginsMm[0], 12.7);
        QCOMPARE(setup.m_mode, EPrintScaleMode::PagesWide);
        QCOMPARE(setup.m_nPagesWide, 2);
        // The printer takes it; the dialog opens on it again.
        QPrinter printer;
        s.Frame().ApplyPrintSetup(printer);
        QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A3);
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
        QCOMPARE(printer.pageLayout().margins(QPageLayout::Millimeter).left(), 12.7);
        bool bShownAsSet = false;
        s.Frame().m_execPageSetup = [&](CPageSetupDlg& dialog) {
            bShownAsSet = dialog.PaperBox()->currentText() == "A3" && dialog.LandscapeButton()->isChecked() &&
                          dialog.PagesWideButton()->isChecked() && dialog.PagesWideBox()->value() == 2 &&
                          qAbs(dialog.MarginBox(0)->value() - 0.5) < 1e-9;
            // Rejecting leaves the stored setup untouched.
            return int(QDialog::Rejected);
        };
        s.Frame().Action(ID_FILE_PAGE_SETUP)->trigger();
        QVERIFY(bShownAsSet);

        // The preview's own page set-up button opens the same dialog; its orientation is kept.
        int setupsShown = 0;
        // Counts openings and switches the paper to A4, so its effect is visible in the settings
        // afterwards.
        s.Frame().m_execPageSetup = [&](CPageSetupDlg& dialog) {
            ++setupsShown;
            dialog.PaperBox()->setCurrentText("A4");
            return int(QDialog::Accepted);
        };
        s.Frame().m_execPrintPreview = [&](QPrintPreviewDialog& preview) {
            // Translating with Qt's own context gives the label of the preview's built-in "Page
            // setup" action in the current language, so the search finds it.
            const QString label = QCoreApplication::translate("QPrintPreviewDialog", "Page setup");
            for (QAction* action : preview.findChildren<QAction*>())
                if (action->text() == label) action->trigger();
            // Changing the orientation on the preview's printer and requesting a paint tests that
            // the frame reads back what the preview changed.
            preview.printer()->setPageOrientation(QPageLayout::Portrait);
            emit preview.paintRequested(preview.printer());
            return int(QDialog::Accepted);
        };
        s.Frame().Action(ID_FILE_PRINT_PREVIEW)->trigger();
        // Exactly one opening shows the preview's button leads to the frame's dialog, not to Qt's
        // own.
        QCOMPARE(setupsShown, 1);
        const CPrintSetup previewed = ReadPrintSetup(s.app->Context().Settings());
        QCOMPARE(previewed.m_strPaper, std::string("A4"));
        // Both the paper chosen in the dialog and the portrait orientation set in the preview end
        // up in the settings.
        QVERIFY(!previewed.m_bLandscape);
    }

    // A new project has an outdoor unit without a model. Output stays disabled, and the system
    // check stops at its first gate with message 226, showing no list and saving nothing. Deleting
    // the subsystem disables both commands.
    void newProjectAllowsTheSystemCheckOnlyAndStopsAtItsFirstGate() {
        CScripted s;
        QVERIFY(s.ok);
        QVERIFY(!s.Enabled(ID_OUTPUT));  // the outdoor unit has no model yet
        s.Trigger(ID_SYSTEM_CHECK);
        QCOMPARE(s.messages.TextIds(), std::vector<int>{226});
        QCOMPARE(s.nListShown, 0);
        QVERIFY(s.suggestedSave.isEmpty());  // nothing is saved

        s.Frame().Action(ID_SUBSYSTEM_DELETE)->trigger();
        QVERIFY(!s.Enabled(ID_SYSTEM_CHECK));
        QVERIFY(!s.Enabled(ID_OUTPUT));
    }

    // Marking the first unit for reselection trips the output gate. Message 227 is the only
    // message, no dialog opens and no report is written.
    void outputStopsAtAFailingGateWithItsMessageAndNoDialog() {
        CScripted s;
        s.MakeCompleteProject();
        s.Root().m_childList.front()->m_bReselect = 1;
        s.Trigger(ID_OUTPUT);
        QCOMPARE(s.messages.TextIds(), std::vector<int>{227});
        QCOMPARE(s.nOutputShown, 0);
        QVERIFY(!QFile::exists(QString::fromStdString(s.folder.Path() + "work/temp.csv")));
    }

    // Runs output with only the report box ticked. It checks the caption, the initial boxes, the
    // CSV structure, the painted diagram picture, and that exactly the XLSX report is opened.
    void outputOnACompleteProjectWritesTheReportIntoTheWorkFolder() {
        CScripted s;
        s.MakeCompleteProject();
        s.answerOutput = [](COutputDlgE& dialog) {
            dialog.CadBox()->setChecked(false);
            dialog.OkButton()->click();
        };
        s.Trigger(ID_OUTPUT);
        QCOMPARE(s.nOutputShown, 1);
        QVERIFY(s.messages.m_messages.empty());
        QCOMPARE(s.caption, s.Text(34));
        QVERIFY(s.bReportChecked && s.bCadChecked);  // both boxes start checked

        QFile report(QString::fromStdString(s.folder.Path() + "work/temp.csv"));
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QByteArray text = report.readAll();
        // The report uses CRLF line endings and begins with two empty lines before the <header>
        // section.
        QVERIFY(text.startsWith("\r\n\r\n<header>\r\n"));
        QVERIFY(text.contains("\r\n<system>\r\nSystem1\r\n"));
        // The diagram picture is painted with the view's painter.
        const QString picture = QString::fromStdString(s.folder.Path() + "work/System1.bmp");
        // The <bitmap> section names the picture by its absolute path in the work folder.
        QVERIFY(text.contains("<bitmap>\r\n" + picture.toUtf8() + "\r\n</bitmap>"));
        const QImage image(picture);
        // The picture must have the size the render provider computes for this root.
        QCOMPARE(image.size(), CRenderPictureProvider::PictureSize(s.Root()));
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) drawn += image.pixelColor(x, y) != Qt::white;
        // A white corner plus more than 500 non-white pixels shows a background with a drawing on
        // it rather than a blank or solid image.
        QVERIFY(image.pixelColor(0, 0) == Qt::white && drawn > 500);
        // Without the language's template the finished XLSX report is opened; the PDF is written too.
        QCOMPARE(s.shell.m_opened, std::vector<std::string>{s.folder.Path() + "work/report.xlsx"});
        QVERIFY(QFile::exists(QString::fromStdString(s.folder.Path() + "work/report.pdf")));
        // Nothing was started as a program; the XLSX was only opened.
        QVERIFY(s.shell.m_started.empty());
    }

    // An empty Lang_English.xls in the program folder is enough: its existence makes the shell
    // open it instead of the generated XLSX.
    void outputOpensTheLanguagesTemplateWhenTheProgramFolderHasIt() {
        CScripted s;
        s.MakeCompleteProject();
        QFile templateFile(QString::fromStdString(s.folder.Path() + "Lang_English.xls"));
        QVERIFY(templateFile.open(QIODevice::WriteOnly));
        templateFile.close();
        s.answerOutput = [](COutputDlgE& dialog) {
            dialog.CadBox()->setChecked(false);
            dialog.OkButton()->click();
        };
        s.Trigger(ID_OUTPUT);
        QCOMPARE(s.shell.m_opened, std::vector<std::string>{s.folder.Path() + "Lang_English.xls"});
    }

    // A plain file named "work" blocks the work folder. Output must report an error message
    // containing that path and open nothing.
    void outputIntoAnUnwritableWorkFolderNamesItAndOpensNothing() {
        CScripted s;
        s.MakeCompleteProject();
        // A file where the work folder should be: nothing can be written below it.
        QFile blocker(QString::fromStdString(s.folder.Path() + "work"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        s.answerOutput = [](COutputDlgE& dialog) {
            dialog.CadBox()->setChecked(false);
            dialog.OkButton()->click();
        };
        s.Trigger(ID_OUTPUT);
        QCOMPARE(s.messages.m_messages.size(), size_t(1));
        const CMessage& message = s.messages.m_messages.front();
        QVERIFY2(message.m_strText.find(s.folder.Path() + "work") != std::string::npos, message.m_strText.c_str());
        QVERIFY(message.m_icon == EMsgIcon::Error);
        QVERIFY(s.shell.m_opened.empty());
    }

    // Compares the shipped English catalogue texts of both dialogs with fixed strings, including
    // the four-space header of the last column and the separate "Save As" label.
    void shippedTextsNameWhatTheDialogsOffer() {
        CScripted s;
        const COutputDialogTexts output = GetOutputDialogTexts(s.app->Context());
        QCOMPARE(output.m_strCaption, std::string("Output"));
        QCOMPARE(output.m_strReport, std::string("Report (.csv, .xlsx, .pdf)"));
        QCOMPARE(output.m_strCad, std::string("CAD drawing (.dxf, .pdf)"));
        QCOMPARE(output.m_strOk, std::string("OK"));
        const CSystemErrorListTexts list = GetSystemErrorListTexts(s.app->Context());
        QCOMPARE(list.m_strCaption, std::string("System check results"));
        QCOMPARE(list.m_columns, (std::vector<std::string>{"ID", "Actual value", "Limit", "    "}));
        // "Save As" keeps its own wording now that the catalogue's row names the output dialog.
        QCOMPARE(s.Frame().Action(ID_FILE_SAVE_AS)->text(), QString("Save &As..."));
    }

    // For a report-only run and then a CAD-only run, collects the kinds of file written to the
    // work folder. It checks that the matching box text in English and in Chinese lists exactly
    // those extensions.
    void eachBoxNamesInEveryLanguageTheKindsOfFileItWrites() {
        // Pulls every ".word" out of the text, sorted. For example, "Report (.csv, .xlsx, .pdf)"
        // yields csv, pdf, xlsx.
        auto named = [](const std::string& text) {
            QStringList suffixes;
            const QRegularExpression suffix("\\.(\\w+)");
            for (auto it = suffix.globalMatch(QString::fromStdString(text)); it.hasNext();) suffixes << it.next().captured(1);
            suffixes.sort();
            return suffixes;
        };
        // A fresh project per pass keeps the work folder holding only that pass's files.
        for (const bool bReport : {true, false}) {
            CScripted s;
            s.MakeCompleteProject();
            s.Doc().m_strCadPath.clear();  // no CAD program: the drawing is written for a viewer
            s.answerOutput = [bReport](COutputDlgE& dialog) {
                dialog.ReportBox()->setChecked(bReport);
                dialog.CadBox()->setChecked(!bReport);
                dialog.OkButton()->click();
            };
            s.Trigger(ID_OUTPUT);
            // The diagram pictures are the report's own parts, not files of their own for the user.
            QStringList written;
            for (const QFileInfo& file : QDir(QString::fromStdString(s.folder.Path() + "work")).entryInfoList(QDir::Files))
                if (file.suffix() != "bmp" && !written.contains(file.suffix())) written << file.suffix();
            written.sort();
            QVERIFY(!written.isEmpty());
            for (const char* language : {"English", "Chinese"}) {
                // Switching the language and reloading the catalogue changes the box texts, which
                // must still name the same extensions.
                s.app->Context().Settings().OverrideLanguage(language);
                s.app->Context().LoadCatalogueTexts();
                const COutputDialogTexts texts = GetOutputDialogTexts(s.app->Context());
                QCOMPARE(named(bReport ? texts.m_strReport : texts.m_strCad), written);
            }
        }
    }

    // Clicks OK with both boxes as they start. The report is written first, then the CAD step is
    // refused with message 189, and no program is started.
    void cadWithAnUnusableProgramPathIsRefusedAfterTheReport() {
        CScripted s;  // the CAD path of the settings does not exist
        s.MakeCompleteProject();
        s.answerOutput = [](COutputDlgE& dialog) { dialog.OkButton()->click(); };
        s.Trigger(ID_OUTPUT);
        QCOMPARE(s.messages.TextIds(), std::vector<int>{189});
        QVERIFY(QFile::exists(QString::fromStdString(s.folder.Path() + "work/temp.csv")));
        QVERIFY(s.shell.m_started.empty());
    }

    // Cancel ends the command after the dialog: no report file and nothing opened.
    void cancellingTheOutputDialogWritesNothing() {
        CScripted s;
        s.MakeCompleteProject();
        s.answerOutput = [](COutputDlgE& dialog) { dialog.CancelButton()->click(); };
        s.Trigger(ID_OUTPUT);
        QCOMPARE(s.nOutputShown, 1);
        QVERIFY(!QFile::exists(QString::fromStdString(s.folder.Path() + "work/temp.csv")));
        QVERIFY(s.shell.m_opened.empty());
    }

    // A 600 m pipe exceeds the limit. Output shows the error list instead of the output dialog,
    // with one LengthSum row; the system check then shows the same list without saving or
    // messaging.
    void pipingViolationListsItsRowsInTheErrorDialog() {
        CScripted s;
        s.MakeCompleteProject();
        s.Root().m_childList.front()->m_pPipe->m_dLength = 600;  // beyond the 500 m of the class
        s.Trigger(ID_OUTPUT);
        QCOMPARE(s.nListShown, 1);
        QCOMPARE(s.nOutputShown, 0);
        QCOMPARE(s.caption, s.Text(120));
        QCOMPARE(s.headers, (QStringList{"ID", s.Text(121), s.Text(122), "    "}));
        QCOMPARE(s.rows.size(), 1);
        QCOMPARE(s.rows[0][0], QString("LengthSum"));
        // Greater than 600 because the summed length includes more than the lengthened pipe.
        QVERIFY(s.rows[0][1].toDouble() > 600);
        // The limit cell is catalogue text 228 followed by the limit with two decimals.
        QCOMPARE(s.rows[0][2], s.Text(228) + ": 500.00");

        // The system check shows the same list and saves nothing.
        s.Trigger(ID_SYSTEM_CHECK);
        QCOMPARE(s.nListShown, 2);
        QVERIFY(s.suggestedSave.isEmpty());
        QVERIFY(s.messages.m_messages.empty());
    }

    // Walks the system check's save path. The first run asks, and a No to replacing an existing
    // file saves nothing; the second run saves under the chosen name; with a path known, a No
    // leaves the project modified and the next run saves.
    void systemCheckAsksThenSavesWhereTheUserChose() {
        CScripted s;
        s.MakeCompleteProject();
        // The chosen name has no extension; the file expected afterwards is checked.qvp.
        s.saveAnswer = QString::fromStdString(s.folder.Path() + "checked");
        // "checked.qvp" exists: replacing it is asked first; No saves nothing.
        const QString file = QString::fromStdString(s.folder.Path() + "checked.qvp");
        {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // Eight bytes of old content, so an unchanged size below shows the file was not
            // replaced.
            old.write("old work");
        }
        // Answers are consumed in order: Yes to the first question (273), No to the second,
        // recorded with id -1.
        s.messages.m_answers = {EMsgAnswer::Yes, EMsgAnswer::No};
        s.Trigger(ID_SYSTEM_CHECK);
        QCOMPARE(s.messages.TextIds(), (std::vector<int>{273, -1}));
        QCOMPARE(QFileInfo(file).size(), qint64(8));
        QVERIFY(s.Frame().DocumentPath().empty());
        // With the queued answers spent, this second run ends with the file saved at the chosen
        // path.
        s.messages.m_messages.clear();
        s.Trigger(ID_SYSTEM_CHECK);
        QCOMPARE(s.messages.TextIds(), (std::vector<int>{273, -1}));
        // With no document path yet, the chooser is offered "Untitled.qvp".
        QCOMPARE(s.suggestedSave, QString("Untitled.qvp"));
        QCOMPARE(s.Frame().DocumentPath(), s.folder.Path() + "checked.qvp");
        QVERIFY(QFile::exists(QString::fromStdString(s.folder.Path() + "checked.qvp")));
        QVERIFY(!s.Frame().IsModified());

        // With a path the check saves there without asking; answering No saves nothing.
        s.suggestedSave.clear();
        // Marks the project modified and queues a No for the one question this run meets, so the
        // project stays modified.
        s.Frame().SetModified(true);
        s.messages.m_answers.push_back(EMsgAnswer::No);
        s.Trigger(ID_SYSTEM_CHECK);
        QVERIFY(s.Frame().IsModified());
        s.Trigger(ID_SYSTEM_CHECK);
        QVERIFY(!s.Frame().IsModified());
        // The chooser was never called once the document had a path.
        QVERIFY(s.suggestedSave.isEmpty());
    }

    // Builds the error list dialog directly and checks its layout. Column 2 takes half the
    // viewport width and each other column a sixth, with integer division; a 580 px viewport gives
    // 290 and 96.
    void errorListColumnsShareTheWidthAsLaidOut() {
        CSystemErrorListTexts texts{"Errors", "OK", "Cancel", {"ID", "Actual", "Limit", "    "}};
        // One row of four cells, matching the four headers.
        CCheckSystemErrDlg dialog(texts, {{"S1_IDU1", "152.00", "Longest run: 150.00", "150.00"}});
        dialog.resize(600, 320);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTableWidget* list = dialog.List();
        const int width = list->viewport()->width();
        QCOMPARE(list->columnWidth(2), width / 2);
        for (int c : {0, 1, 3}) QCOMPARE(list->columnWidth(c), width / 6);
        QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(list->showGrid());
        QCOMPARE(list->item(0, 2)->text(), QString("Longest run: 150.00"));
        QCOMPARE(dialog.OkButton()->text(), QString("OK"));
    }

    // In a 200×200 overview of the small default tree, the highlight equals the diagram rectangle.
    // The pane stays white away from the tree, is lightly washed inside it, and has a red outline
    // at its corner.
    void overviewMarksTheVisiblePartOnlyInsideATinyDiagram() {
        CScripted s;
        s.Frame().resize(1200, 800);
        s.Frame().show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.Frame()));
        CViewInfoBar& overview = *s.Frame().Overview();
        overview.resize(200, 200);
        // grab renders the widget; converting to RGB32 gives exact colour comparisons.
        const QImage image = overview.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect diagram = overview.DiagramRect();
        QVERIFY(!diagram.isEmpty());
        QVERIFY(diagram.width() < image.width() && diagram.height() < image.height());
        QCOMPARE(overview.HighlightRect(), diagram);  // the whole tree is in view

        // Away from the tree the pane stays white (the drawing itself may reach a little past its
        // measured extent); inside it, the wash keeps the background light.
        const QRect nearTree = diagram.adjusted(0, 0, 20, 20);
        int marked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!nearTree.contains(x, y) && image.pixelColor(x, y) != Qt::white) ++marked;
        QCOMPARE(marked, 0);
        // A pixel just inside the top-right corner must stay light in all three channels.
        const QColor inside = image.pixelColor(diagram.right() - 2, diagram.top() + 2);
        QVERIFY2(inside.red() > 180 && inside.green() > 180 && inside.blue() > 180, qPrintable(inside.name()));
        QCOMPARE(image.pixelColor(diagram.topLeft()), QColor(255, 0, 0));  // red outline
        // Leaves the frame unmodified when the fixture ends.
        s.Frame().SetModified(false);
    }

    // Routes file URLs to the recorder. Opening a template that does not exist must record
    // nothing; once the file exists, exactly its URL is recorded.
    void desktopOpensOnlyTemplatesThatExist() {
        CUrlRecorder recorder;
        QDesktopServices::setUrlHandler("file", &recorder, "Open");
        CTestProgramFolder folder;
        const QString path = QString::fromStdString(folder.Path() + "Lang_English.xls");
        CQtShellService shell;
        shell.OpenDocument(path.toStdString());
        QVERIFY(recorder.m_urls.isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        shell.OpenDocument(path.toStdString());
        // The handler is removed before the comparison, so a failing QCOMPARE does not leave it
        // installed.
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(recorder.m_urls, QList<QUrl>{QUrl::fromLocalFile(path)});
    }

    // With a tree much taller than the view, a click inside the mark starts a drag. Moving 20 pane
    // pixels scrolls the view by 20 × Scale, the mark follows, and a second click ends the drag.
    void draggingTheMarkPansTheView() {
        CScripted s;
        s.MakeCompleteProject(40, true);  // far taller than the view
        s.Frame().resize(1200, 800);
        s.Frame().show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.Frame()));
        CViewInfoBar& overview = *s.Frame().Overview();
        overview.resize(200, 200);
        // A paint is needed before Scale reflects the pane size.
        overview.grab();  // a paint fits the scale to the pane
        // Above 1, one pane pixel stands for more than one pixel of view scroll.
        QVERIFY(overview.Scale() > 1.0);
        const QRect mark = overview.HighlightRect();
        // The view starts scrolled to the top, so the mark sits at the pane's origin.
        QCOMPARE(mark.topLeft(), QPoint(0, 0));

        // Outside the mark a click starts nothing.
        QTest::mouseClick(&overview, Qt::LeftButton, {}, QPoint(mark.right() + 5, mark.bottom() + 5));
        QVERIFY(!overview.IsDragging());

        const QPoint start = mark.center();
        // A full click, not a held press, switches dragging on, so the move below is sent with no
        // button held.
        QTest::mouseClick(&overview, Qt::LeftButton, {}, start);
        QVERIFY(overview.IsDragging());
        const QPoint to = start + QPoint(0, 20);
        QMouseEvent move(QEvent::MouseMove, to, overview.mapToGlobal(to), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&overview, &move);
        // For example, a Scale of 3.5 gives int(70.0) = 70 view pixels; one pixel of tolerance
        // covers rounding.
        const int expected = int(20 * overview.Scale());
        QVERIFY2(std::abs(s.Frame().View()->ScrollPosition().y() - expected) <= 1,
                 qPrintable(QString::number(s.Frame().View()->ScrollPosition().y())));
        QVERIFY(std::abs(overview.HighlightRect().top() - 20) <= 1);  // the mark follows, up to rounding
        // A second click inside the moved mark ends the drag.
        QTest::mouseClick(&overview, Qt::LeftButton, {}, start + QPoint(0, 20));
        QVERIFY(!overview.IsDragging());
        s.Frame().SetModified(false);
    }
};

QTEST_MAIN(COutputCommandTest)
#include "OutputCommandTest.moc"
