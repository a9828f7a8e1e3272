// velisk-guide: turns a user guide written in Markdown into an A4 PDF — a title page with the logo,
// a table of contents with page numbers, numbered chapters (each on a new page), the program's own
// screenshots scaled to the page, and the chapter and page number on every page.
//
//   velisk-guide --source guide.md --images DIR --language English|Chinese --version V --out help.pdf
//
// The source starts with a block of "key: value" lines between "---" lines (title, subtitle, and
// the words for "contents" and "version"); "#" headings are chapters, "##" headings sections, and
// a picture's alternative text is its caption. A picture whose file is missing
// in DIR is left out with a note, so the guide still builds where no screenshots could be taken.
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QAbstractTextDocumentLayout>

#include <cstdio>
#include <vector>

#include "Logo.h"
#include "OffscreenPainting.h"

namespace {

// All page geometry is in device pixels at 300 per inch: Mm(20) is about 236 pixels and Pt(10)
// about 42.
constexpr int kDpi = 300;
constexpr double kMarginMm = 20.0;
constexpr double kHeaderMm = 12.0;  // header and footer bands inside the margins

// A custom block property that marks caption blocks, so KeepTogether can find them after layout.
constexpr int kCaption = QTextFormat::UserProperty + 1;  // marks a picture's caption block

double Mm(double mm) { return mm / 25.4 * kDpi; }
double Pt(double pt) { return pt / 72.0 * kDpi; }

struct CFonts {
    QString body, mono;
};

CFonts FontsFor(const QString& language) {
    // Any language other than "Chinese", including a missing one, gets the Latin fonts.
    if (language == "Chinese") return {"WenQuanYi Micro Hei", "WenQuanYi Micro Hei Mono"};
    return {"Liberation Sans", "Liberation Mono"};
}

struct CSource {
    QMap<QString, QString> meta;
    QString body;
};

CSource ReadSource(const QString& path, bool& ok) {
    CSource source;
    QFile file(path);
    ok = file.open(QIODevice::ReadOnly);
    if (!ok) return source;
    QString text = QString::fromUtf8(file.readAll());
    // The block must start at the very beginning of the file with "---" and LF line ends; the lazy
    // match ends at the first following "---" line.
    QRegularExpression front("\\A---\\n(.*?)\\n---\\n", QRegularExpression::DotMatchesEverythingOption);
    QRegularExpressionMatch m = front.match(text);
    if (m.hasMatch()) {
        for (const QString& line : m.captured(1).split('\n')) {
            int colon = line.indexOf(':');
            // Lines without a colon, or starting with one, are ignored; the value is everything
            // after the first colon, so "title: A: B" gives "A: B".
            if (colon > 0) source.meta[line.left(colon).trimmed()] = line.mid(colon + 1).trimmed();
        }
        text = text.mid(m.capturedLength());
    }
    source.body = text;
    return source;
}

// The pictures the text names, read from dir; pictures that are missing are taken out of the text.
QMap<QString, QImage> LoadPictures(QString& body, const QString& dir) {
    QMap<QString, QImage> pictures;
    // Matches "![alt](file)" where the file has no spaces or ')'; the file name is taken relative
    // to dir and is also the key under which the image is later added as a document resource.
    QRegularExpression picture("!\\[[^\\]]*\\]\\(([^)\\s]+)\\)");
    QStringList missing;
    for (auto it = picture.globalMatch(body); it.hasNext();) {
        QRegularExpressionMatch m = it.next();
        QImage image(dir + "/" + m.captured(1));
        if (image.isNull())
            missing << m.captured(0);
        else
            pictures[m.captured(1)] = image;
    }
    // Removed only after the matching is done, so the text is not changed while the global match
    // still walks it; replace removes every occurrence of the same markdown.
    for (const QString& gone : missing) {
        std::fprintf(stderr, "velisk-guide: note: picture %s not found, left out\n", gone.toLocal8Bit().constData());
        body.replace(gone, "");
    }
    return pictures;
}

// Chinese has no spaces between words: a line break between two such characters joins the lines
// rather than becoming a space (outside code blocks, where lines are kept).
QString JoinWrappedLines(const QString& body) {
    // Code points from U+2E80 upwards (the CJK ranges and everything above) count as wide
    // characters.
    auto wide = [](QChar c) { return c.unicode() >= 0x2e80; };
    QStringList lines = body.split('\n');
    QString joined;
    bool code = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // The toggle happens before the join test, so a fence line and the lines inside a code
        // block always keep their breaks.
        if (line.startsWith("```")) code = !code;
        joined += line;
        if (i + 1 == lines.size()) break;
        const QString& next = lines[i + 1];
        // Empty lines never join, so paragraph breaks survive; a line ending in a Latin letter
        // keeps its newline, which Markdown renders as a space.
        const bool join = !code && !line.isEmpty() && !next.isEmpty() && wide(line.back()) && wide(next.front());
        if (!join) joined += '\n';
    }
    return joined;
}

// The block is kept so that its page can be looked up after layout.
struct CHeading {
    int level;
    QString text;
    QTextBlock block;
};

// Fonts, spacing and numbering of the parsed document; returns the chapters and sections.
std::vector<CHeading> Style(QTextDocument& doc, const CFonts& fonts, double textWidth, double textHeight) {
    std::vector<CHeading> headings;
    int chapter = 0, section = 0;
    std::vector<std::pair<QTextBlock, QString>> captions;
    const QColor accent(0x0d, 0x47, 0xa1);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat bf = block.blockFormat();
        const int level = bf.headingLevel();
        QTextCharFormat cf;
        if (level > 0) {
            // Indexed by level, with index 0 unused and levels above 6 sized as 6.
            static const double size[] = {0, 20, 14, 11.5, 10.5, 10, 10};
            cf.setFontPointSize(size[std::min(level, 6)]);
            cf.setFontWeight(QFont::Bold);
            cf.setForeground(level <= 2 ? accent : QColor(0x26, 0x32, 0x38));
            bf.setTopMargin(Pt(level == 1 ? 0 : 10));
            bf.setBottomMargin(Pt(level == 1 ? 8 : 5));
            // The check comes before the chapter count is raised, so only chapters after the first
            // start a new page; the first already begins the body document.
            if (level == 1 && chapter > 0) bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QString number;
            if (level == 1) {
                number = QString::number(++chapter);
                section = 0;
            } else if (level == 2) {
                number = QString("%1.%2").arg(chapter).arg(++section);
            }
            QTextCursor start(block);
            // The number goes into the heading text itself, so the first "#" reads "1  …" and the
            // "##" after it "1.1  …"; the contents then show the numbers too, because block.text()
            // is read after the insert.
            if (!number.isEmpty()) start.insertText(number + "  ");
            if (level <= 2) headings.push_back({level, block.text(), block});
        } else if (bf.nonBreakableLines()) {  // code block: a long line wraps rather than leaving the page
            auto code = [](const QTextBlock& b) { return b.isValid() && b.blockFormat().nonBreakableLines(); };
            cf.setFontFamilies({fonts.mono});
            cf.setFontPointSize(8.5);
            bf.setNonBreakableLines(false);
            bf.setBackground(QColor(0xf1, 0xf4, 0xf6));
            bf.setLeftMargin(Pt(6));
            // The previous block was already restyled in this loop (its flag cleared, its
            // background set), so it is recognised by background; the next block is still
            // unprocessed and is recognised by its flag. A three-line code block gets Pt(4) above
            // its first line and Pt(6) below its last.
            bf.setTopMargin(code(block.previous()) || block.previous().blockFormat().background() == bf.background() ? 0 : Pt(4));
            bf.setBottomMargin(code(block.next()) ? 0 : Pt(6));
        } else {
            bf.setTopMargin(Pt(block.textList() ? 0 : 2));
            bf.setBottomMargin(Pt(block.textList() ? 2 : 5));
            bf.setLineHeight(118, QTextBlockFormat::ProportionalHeight);
        }
        QTextCursor cursor(block);
        cursor.setBlockFormat(bf);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        // Merging over the whole block keeps inline bold, italics and links while applying the
        // size and font.
        cursor.mergeCharFormat(cf);
        // Code words in the text in the guide's own fixed-pitch font, not whichever the system picks;
        // pictures: a screen pixel at 100 per inch, never wider than the text; centred.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment fragment = it.fragment();
            // The Markdown import marks inline code with a fixed-pitch font.
            if (fragment.charFormat().fontFixedPitch()) {
                QTextCursor c(&doc);
                c.setPosition(fragment.position());
                c.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
                QTextCharFormat mono;
                mono.setFontFamilies({fonts.mono});
                c.mergeCharFormat(mono);
            }
            if (!fragment.charFormat().isImageFormat()) continue;
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            // Found because main adds the pictures as resources before calling Style.
            QImage picture = doc.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
            if (picture.isNull()) continue;
            const double aspect = double(picture.height()) / picture.width();
            // The smallest of 92 % of the text width, the native size at 100 pixels per inch, and
            // 45 % of the text height over the aspect. An 800 × 600 screenshot gives min(about
            // 1847, 2400, about 1821), so about 1821 × 1366 device pixels.
            double width = std::min({textWidth * 0.92, picture.width() * kDpi / 100.0, textHeight * 0.45 / aspect});
            // The layout scales picture sizes from 96 per inch to the device's resolution.
            width *= 96.0 / kDpi;
            image.setWidth(width);
            image.setHeight(width * aspect);
            QTextCursor c(&doc);
            c.setPosition(fragment.position());
            c.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            c.setCharFormat(image);
            QTextBlockFormat centred = block.blockFormat();
            centred.setAlignment(Qt::AlignHCenter);
            centred.setTopMargin(Pt(4));
            centred.setBottomMargin(Pt(1));
            centred.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
            QTextCursor(block).setBlockFormat(centred);
            // Captions are inserted after the loop, because inserting blocks while walking the
            // document would change the blocks the loop visits.
            captions.push_back({block, image.stringProperty(QTextFormat::ImageAltText)});
        }
    }
    // The alternative text of a picture is its caption.
    for (const auto& [block, text] : captions) {
        QTextCursor c(block);
        c.movePosition(QTextCursor::EndOfBlock);
        QTextBlockFormat bf;
        bf.setAlignment(Qt::AlignHCenter);
        bf.setBottomMargin(Pt(10));
        // An empty alternative text still gives an empty caption block carrying this mark.
        bf.setProperty(kCaption, true);
        QTextCharFormat cf;
        cf.setFontPointSize(8.5);
        cf.setFontItalic(true);
        cf.setForeground(QColor(0x45, 0x5a, 0x64));
        c.insertBlock(bf, cf);
        c.insertText(text, cf);
    }
    // Tables: full width, a rule under every row, a tinted header row, some air in the cells.
    const QColor rule(0xb0, 0xbe, 0xc5);
    // Only tables directly in the root frame are visited.
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            QTextTableFormat tf = table->format();
            tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            tf.setBorder(0);
            tf.setBorderCollapse(true);
            tf.setCellPadding(Pt(3));
            tf.setCellSpacing(0);
            tf.setTopMargin(Pt(3));
            tf.setBottomMargin(Pt(8));
            // Qt repeats header rows at the top of each page that a table spans.
            tf.setHeaderRowCount(1);
            table->setFormat(tf);
            for (int row = 0; row < table->rows(); ++row) {
                for (int col = 0; col < table->columns(); ++col) {
                    QTextTableCell cell = table->cellAt(row, col);
                    QTextTableCellFormat cf = cell.format().toTableCellFormat();
                    cf.setBorder(0);
                    cf.setBottomBorder(Pt(0.6));
                    cf.setBottomBorderBrush(rule);
                    cf.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                    if (row == 0) {
                        cf.setTopBorder(Pt(0.6));
                        cf.setTopBorderBrush(rule);
                        cf.setTopBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                        cf.setBackground(QColor(0xe3, 0xf2, 0xfd));
                    }
                    cell.setFormat(cf);
                }
            }
        }
    }
    return headings;
}

int PageOf(QTextDocument& doc, const QTextBlock& block) {
    // Page index from zero: the layout stacks pages vertically, one page height apart, so a block
    // whose top lies at 7,500 with pages 3,035 high is on page 2.
    return int(doc.documentLayout()->blockBoundingRect(block).top() / doc.pageSize().height());
}

// A table shorter than half a page is not split (its rows would break in the middle of a cell), a
// picture stays with its caption, and a heading does not end a page: when what follows it starts
// on the next page, it goes along.
void KeepTogether(QTextDocument& doc) {
    const double page = doc.pageSize().height();
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table) continue;
        const QRectF box = doc.documentLayout()->frameBoundingRect(table);
        // A table is left alone when it is at least half a page high or fits on one page; "bottom
        // − 1" makes a table that ends exactly on a page boundary count as fitting. A table from
        // 2,800 to 3,300 with pages 3,035 high gets a break before it.
        if (box.height() >= page / 2 || int(box.top() / page) == int((box.bottom() - 1) / page)) continue;
        QTextTableFormat tf = table->format();
        tf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        table->setFormat(tf);
    }
    // Twice: a picture that moves may leave its heading behind.
    for (int pass = 0; pass < 2; ++pass)
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlock previous = block.previous();
        // A caption on another page than the picture before it moves the picture to a new page,
        // and the caption follows.
        if (block.blockFormat().boolProperty(kCaption) && PageOf(doc, previous) != PageOf(doc, block)) {
            QTextBlockFormat bf = previous.blockFormat();
            bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(previous).setBlockFormat(bf);
        }
        // Only headings of level 2 and deeper are checked, since every chapter already starts a
        // page.
        if (block.blockFormat().headingLevel() < 2 || !block.next().isValid()) continue;
        if (PageOf(doc, block) == PageOf(doc, block.next())) continue;
        QTextBlockFormat bf = block.blockFormat();
        bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).setBlockFormat(bf);
    }
}

// The contents: one line per chapter and section with its page number.
void FillContents(QTextDocument& toc, const CFonts& fonts, const QString& heading, const std::vector<CHeading>& headings,
                  const std::vector<int>& pages) {
    toc.clear();
    QTextCursor c(&toc);
    QTextBlockFormat title;
    title.setBottomMargin(Pt(14));
    QTextCharFormat titleFont;
    titleFont.setFontFamilies({fonts.body});
    titleFont.setFontPointSize(20);
    titleFont.setFontWeight(QFont::Bold);
    titleFont.setForeground(QColor(0x0d, 0x47, 0xa1));
    c.setBlockFormat(title);
    c.setCharFormat(titleFont);
    c.insertText(heading);
    QTextTableFormat tf;
    tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    tf.setBorder(0);
    tf.setCellPadding(Pt(1.5));
    tf.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 88), QTextLength(QTextLength::PercentageLength, 12)});
    c.movePosition(QTextCursor::End);
    QTextTable* table = c.insertTable(int(headings.size()), 2, tf);
    for (size_t i = 0; i < headings.size(); ++i) {
        QTextCharFormat cf;
        cf.setFontFamilies({fonts.body});
        cf.setFontPointSize(headings[i].level == 1 ? 11 : 10);
        cf.setFontWeight(headings[i].level == 1 ? QFont::Bold : QFont::Normal);
        QTextBlockFormat bf;
        if (headings[i].level == 1 && i > 0) bf.setTopMargin(Pt(5));
        // Sections are indented below their chapter.
        if (headings[i].level == 2) bf.setLeftMargin(Pt(16));
        QTextCursor cell = table->cellAt(int(i), 0).firstCursorPosition();
        cell.setBlockFormat(bf);
        cell.insertText(headings[i].text, cf);
        bf.setAlignment(Qt::AlignRight);
        bf.setLeftMargin(0);
        cell = table->cellAt(int(i), 1).firstCursorPosition();
        cell.setBlockFormat(bf);
        cell.insertText(QString::number(pages[i]), cf);
    }
}

void PaintPageBands(QPainter& p, const QRectF& page, const QFont& font, const QString& left, const QString& right, int number) {
    QFont small = font;
    small.setPointSizeF(8);
    p.setFont(small);
    p.setPen(QColor(0x60, 0x70, 0x78));
    // The header band starts 11 mm from the top and is 6 mm high; the footer starts 17 mm above
    // the bottom edge.
    const double top = Mm(kMarginMm - kHeaderMm * 0.75);
    QRectF header(Mm(kMarginMm), top, page.width() - 2 * Mm(kMarginMm), Mm(6));
    // Contents pages pass empty texts, so they get neither header text nor rule, only the page
    // number.
    if (!left.isEmpty() || !right.isEmpty()) {
        p.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, left);
        p.drawText(header, Qt::AlignRight | Qt::AlignVCenter, right);
        p.setPen(QPen(QColor(0xb0, 0xbe, 0xc5), Pt(0.5)));
        p.drawLine(header.bottomLeft(), header.bottomRight());
        p.setPen(QColor(0x60, 0x70, 0x78));
    }
    QRectF footer(Mm(kMarginMm), page.height() - Mm(kMarginMm) + Mm(kHeaderMm * 0.25), header.width(), Mm(6));
    p.drawText(footer, Qt::AlignHCenter | Qt::AlignVCenter, QString::number(number));
}

// Paints page nPage of a paginated document into the text area of the current PDF page.
void PaintDocumentPage(QPainter& p, QTextDocument& doc, int nPage, const QPointF& origin) {
    const double h = doc.pageSize().height();
    p.save();
    // Shifting up by nPage page heights brings that page of the stacked layout to the origin, and
    // the clip keeps its neighbours from being drawn; save and restore keep the shift and clip
    // from reaching the next page's bands.
    p.translate(origin.x(), origin.y() - nPage * h);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, nPage * h, doc.pageSize().width(), h);
    p.setClipRect(context.clip);
    doc.documentLayout()->draw(&p, context);
    p.restore();
}

void PaintTitlePage(QPainter& p, const QRectF& page, const QFont& font, const QMap<QString, QString>& meta,
                    const QString& version) {
    // Fixed positions from the top edge: logo at 70 mm, rule at 108, title at 114, subtitle at
    // 136, wrapped within 24 mm; the version line sits 50 mm above the bottom edge. A missing key
    // paints empty text.
    const double left = Mm(kMarginMm + 5), width = page.width() - 2 * left;
    PaintLogo(p, QRectF(left, Mm(70), width * 0.6, Mm(28)));
    p.setPen(QPen(QColor(0x0d, 0x47, 0xa1), Pt(2)));
    p.drawLine(QPointF(left, Mm(108)), QPointF(left + width, Mm(108)));
    QFont title = font;
    title.setPointSizeF(28);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0x26, 0x32, 0x38));
    p.drawText(QRectF(left, Mm(114), width, Mm(20)), Qt::AlignLeft | Qt::AlignVCenter, meta.value("title"));
    QFont sub = font;
    sub.setPointSizeF(14);
    p.setFont(sub);
    p.setPen(QColor(0x45, 0x5a, 0x64));
    p.drawText(QRectF(left, Mm(136), width, Mm(24)), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, meta.value("subtitle"));
    QFont small = font;
    small.setPointSizeF(10);
    p.setFont(small);
    p.drawText(QRectF(left, page.height() - Mm(50), width, Mm(8)), Qt::AlignLeft | Qt::AlignVCenter,
               meta.value("version", "Version") + " " + version);
}

}  // namespace

int main(int argc, char** argv) {
    COffscreenPainting painting;
    QMap<QString, QString> args;
    for (int i = 1; i + 1 < argc; i += 2) args[QString::fromLocal8Bit(argv[i])] = QString::fromLocal8Bit(argv[i + 1]);
    // An even argc means a flag without a value, so "--source a --out b" (argc 5) passes the
    // check.
    if (argc % 2 != 1 || !args.contains("--source") || !args.contains("--out")) {
        std::fprintf(stderr, "usage: velisk-guide --source GUIDE.md --images DIR --language NAME --version V --out GUIDE.pdf\n");
        return 2;
    }
    bool ok = false;
    CSource source = ReadSource(args["--source"], ok);
    if (!ok) {
        std::fprintf(stderr, "velisk-guide: cannot read %s\n", args["--source"].toLocal8Bit().constData());
        return 1;
    }
    const CFonts fonts = FontsFor(args.value("--language", "English"));
    QFont bodyFont(fonts.body);
    bodyFont.setPointSizeF(10);
    // QFontInfo reports the font actually matched; a substitute only gives a warning and the build
    // goes on.
    if (QFontInfo(bodyFont).family() != fonts.body)
        std::fprintf(stderr, "velisk-guide: warning: font %s not installed, using %s\n", fonts.body.toLocal8Bit().constData(),
                     QFontInfo(bodyFont).family().toLocal8Bit().constData());

    const QString outPath = args["--out"];
    const QString partPath = outPath + ".part";
    QPdfWriter writer(partPath);
    writer.setResolution(kDpi);
    // Zero page margins: the program places the text area, headers and footers itself.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setTitle(source.meta.value("title"));
    writer.setCreator("Velisk");
    // The full A4 sheet in device pixels, about 2480 × 3508 at 300 per inch.
    const QRectF page(0, 0, writer.width(), writer.height());
    const QSizeF text(page.width() - 2 * Mm(kMarginMm), page.height() - 2 * Mm(kMarginMm));
    const QPointF origin(Mm(kMarginMm), Mm(kMarginMm));

    // Giving the layout the writer as paint device makes it measure at 300 per inch, and a page
    // size equal to the text area makes the document's pages match the printed text area.
    auto prepare = [&](QTextDocument& doc) {
        doc.documentLayout()->setPaintDevice(&writer);
        doc.setDefaultFont(bodyFont);
        doc.setDocumentMargin(0);
        doc.setPageSize(text);
    };
    QTextDocument doc;
    prepare(doc);
    // Missing pictures leave the text before it is parsed, so no broken image references reach the
    // document.
    const QMap<QString, QImage> pictures = LoadPictures(source.body, args.value("--images"));
    doc.setMarkdown(JoinWrappedLines(source.body), QTextDocument::MarkdownDialectGitHub);
    // Keyed by the same file name the Markdown uses as the image URL.
    for (auto it = pictures.begin(); it != pictures.end(); ++it)
        doc.addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    // Style changes fonts, sizes and page breaks before KeepTogether measures the layout, and the
    // page count is read only after both have run.
    std::vector<CHeading> headings = Style(doc, fonts, text.width(), text.height());
    KeepTogether(doc);
    const int bodyPages = doc.pageCount();

    QTextDocument toc;
    prepare(toc);
    std::vector<int> pages(headings.size(), 0);
    FillContents(toc, fonts, source.meta.value("contents", "Contents"), headings, pages);
    // Page numbers count the title page as 1: with two contents pages the first chapter starts on
    // page 4.
    const int first = 1 + toc.pageCount() + 1;  // title page, contents, then the chapters
    // PageOf counts from zero, so the number is added to the first chapter page.
    for (size_t i = 0; i < headings.size(); ++i) pages[i] = first + PageOf(doc, headings[i].block);
    FillContents(toc, fonts, source.meta.value("contents", "Contents"), headings, pages);

    QPainter p;
    if (!p.begin(&writer)) {
        std::fprintf(stderr, "velisk-guide: cannot write %s\n", partPath.toLocal8Bit().constData());
        return 1;
    }
    // Screenshots of texts and lines stay sharp: no lossy compression.
    p.setRenderHint(QPainter::LosslessImageRendering);
    // The title page is the writer's first page, so no newPage comes before it; it has no bands
    // and counts as page 1.
    PaintTitlePage(p, page, bodyFont, source.meta, args.value("--version"));
    int number = 1;
    for (int i = 0; i < toc.pageCount(); ++i) {
        writer.newPage();
        PaintPageBands(p, page, bodyFont, QString(), QString(), ++number);
        PaintDocumentPage(p, toc, i, origin);
    }
    for (int i = 0; i < bodyPages; ++i) {
        writer.newPage();
        ++number;
        QString current;
        // Headings are in order, so the last chapter starting on or before this page wins and
        // names the page's header.
        for (size_t h = 0; h < headings.size(); ++h)
            if (headings[h].level == 1 && pages[h] <= number) current = headings[h].text;
        PaintPageBands(p, page, bodyFont, current, source.meta.value("title"), number);
        PaintDocumentPage(p, doc, i, origin);
    }
    p.end();
    // QFile::rename does not overwrite an existing file, so the old guide is removed first.
    QFile::remove(outPath);
    if (!QFile::rename(partPath, outPath)) {
        std::fprintf(stderr, "velisk-guide: cannot write %s\n", outPath.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
