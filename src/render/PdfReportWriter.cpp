#include "PdfReportWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "base/ReplaceFile.h"
#include "report/ReportDocument.h"

namespace {
constexpr int kResolution = 300;  // device units per inch
constexpr double kCellPadding = 0.018;  // inch
constexpr double kMinPictureScale = 0.45;  // of the page width: below this a fresh page is taken

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Lays the document out, page by page; run once to count the pages and once to paint them.
class CPdfLayout {
public:
    CPdfLayout(const CReportDocument& document, const CPdfPictureSource& pictures, QPdfWriter& writer)
        : m_document(document), m_pictures(pictures), m_writer(writer) {
        const QRect page = writer.pageLayout().paintRectPixels(kResolution);
        m_page = QRectF(page).translated(-page.topLeft());
        m_body = QFont();
        // Chinese text in named fonts only: the widths measured are then the widths painted (a
        // fallback font chosen per glyph measures narrower than it paints on the PDF device). The CJK
        // font's ℃ and ℉ come out empty in the PDF, so the Latin font comes first.
        if (document.m_bChinese) m_body.setFamilies({"DejaVu Sans", "WenQuanYi Micro Hei", "Noto Sans CJK SC"});
        m_body.setPointSizeF(8.5);
        m_bold = m_body;
        m_bold.setBold(true);
        m_caption = m_bold;
        m_caption.setPointSizeF(10.5);
        m_title = m_bold;
        m_title.setPointSizeF(16);
        m_small = m_body;
        m_small.setPointSizeF(7.5);
        m_dPad = kCellPadding * kResolution;
        if (!document.m_strLogoPng.empty())
            m_logo.loadFromData(reinterpret_cast<const uchar*>(document.m_strLogoPng.data()),
                                static_cast<int>(document.m_strLogoPng.size()), "PNG");
    }

    // Lays out with the painter's measures; paints when bPaint. Returns the number of pages.
    int Run(QPainter& painter, bool bPaint, int nPages) {
        m_pMeasure = &painter;
        m_pPainter = bPaint ? &painter : nullptr;
        m_nPages = nPages;
        m_nPage = 0;
        for (size_t i = 0; i < m_document.m_sheets.size(); ++i) {
            StartPage(i > 0);
            Sheet(m_document.m_sheets[i]);
        }
        return m_nPage;
    }

private:
    // Measured by the painter itself: metrics taken from the device alone come out narrower than
    // the painted text for some fonts, which would clip cells.
    // Each text is measured once: both runs, and the cells that repeat a model or a figure, ask again.
    double Height(const QFont& font, const QString& text, double dWidth, int nFlags = Qt::TextWordWrap) const {
        return Bounds(font, text, dWidth, nFlags).height();
    }
    double Width(const QFont& font, const QString& text) const {
        // A little room more: a text laid into exactly its own width may still be wrapped.
        return Bounds(font, text, 1e6, Qt::AlignLeft).width() * 1.02 + 2;
    }
    const QRectF& Bounds(const QFont& font, const QString& text, double dWidth, int nFlags) const {
        CMeasureKey key{&font, nFlags, dWidth, text};
        auto it = m_measured.find(key);
        if (it == m_measured.end()) {
            m_pMeasure->setFont(font);
            it = m_measured.emplace(std::move(key), m_pMeasure->boundingRect(QRectF(0, 0, dWidth, 1e6), nFlags, text)).first;
        }
        return it->second;
    }
    double Bottom() const { return m_page.bottom() - Height(m_small, "0", 1e6) * 2.2; }
    double Room() const { return Bottom() - m_dY; }

    void StartPage(bool bNew) {
        if (bNew && m_pPainter) m_writer.newPage();
        ++m_nPage;
        m_dY = m_page.top();
        const double dLine = Height(m_small, "0", 1e6);
        if (m_pPainter) {
            QPainter& p = *m_pPainter;
            p.setPen(QColor(80, 80, 80));
            p.setFont(m_small);
            p.drawText(QRectF(m_page.left(), m_dY, m_page.width() / 2, dLine), Qt::AlignLeft, Q(m_document.m_strTitle));
            p.drawText(QRectF(m_page.center().x(), m_dY, m_page.width() / 2, dLine), Qt::AlignRight,
                       Q(m_document.m_strSubtitle));
            p.drawLine(QPointF(m_page.left(), m_dY + dLine * 1.3), QPointF(m_page.right(), m_dY + dLine * 1.3));
            QString footer = Q(m_document.m_strPageFormat).arg(m_nPage).arg(m_nPages);
            p.drawText(QRectF(m_page.left(), m_page.bottom() - dLine, m_page.width(), dLine), Qt::AlignHCenter, footer);
            p.setPen(Qt::black);
        }
        m_dY += dLine * 2.2;
    }

    void Text(const QFont& font, const std::string& text, double dGapAfter) {
        const QString s = Q(text);
        const double h = Height(font, s, m_page.width());
        if (h > Room()) StartPage(true);
        if (m_pPainter) {
            m_pPainter->setFont(font);
            m_pPainter->drawText(QRectF(m_page.left(), m_dY, m_page.width(), h), Qt::TextWordWrap, s);
        }
        m_dY += h + dGapAfter;
    }

    void Sheet(const CReportSheet& sheet) {
        const double dGap = Height(m_body, "0", 1e6);
        if (sheet.m_bLogo && !m_logo.isNull()) {
            const double dHeight = std::min<double>(0.9 * kResolution, m_logo.height() * kResolution / 96.0);
            const double dWidth = dHeight * m_logo.width() / m_logo.height();
            if (m_pPainter) m_pPainter->drawImage(QRectF(m_page.left(), m_dY, dWidth, dHeight), m_logo);
            m_dY += dHeight + dGap;
        }
        Text(m_title, sheet.m_strTitle, dGap * 0.8);
        for (const CReportTable& table : sheet.m_tables) Table(table, dGap);
        if (!sheet.m_strPictureSubsystem.empty()) Picture(sheet, dGap);
    }

    // Column widths: the natural width of every column, shrunk (wrapping) to fit the page; a table
    // too wide even then is split into column groups that each repeat the first column.
    void Table(const CReportTable& table, double dGap) {
        const size_t nColumns = table.m_headers.size();
        if (nColumns == 0) return;
        std::vector<double> natural(nColumns, 0), least(nColumns, 0);
        auto measure = [&](size_t c, const QFont& font, const QString& text) {
            natural[c] = std::max(natural[c], Width(font, text) + 2 * m_dPad);
            for (const QString& word : text.split(' ', Qt::SkipEmptyParts))
                least[c] = std::max(least[c], Width(font, word) + 2 * m_dPad);
        };
        for (size_t c = 0; c < nColumns; ++c) measure(c, m_bold, Q(table.m_headers[c]));
        for (const auto& row : table.m_rows)
            for (size_t c = 0; c < row.size() && c < nColumns; ++c) measure(c, m_body, Q(row[c].m_strText));
        // Headers may wrap onto two lines before the table is made wider for them.
        for (size_t c = 0; c < nColumns; ++c) {
            double dCells = 0;
            for (const auto& row : table.m_rows)
                if (c < row.size()) dCells = std::max(dCells, Width(m_body, Q(row[c].m_strText)) + 2 * m_dPad);
            natural[c] = std::max({dCells, least[c], std::min(natural[c], std::max(dCells, natural[c] / 2))});
        }

        std::vector<std::vector<size_t>> groups;
        std::vector<size_t> group = {0};
        double dUsed = least[0];
        for (size_t c = 1; c < nColumns; ++c) {
            if (group.size() > 1 && dUsed + least[c] > m_page.width()) {
                groups.push_back(group);
                group = {0};
                dUsed = least[0];
            }
            group.push_back(c);
            dUsed += least[c];
        }
        groups.push_back(group);

        for (size_t g = 0; g < groups.size(); ++g) {
            const std::vector<size_t>& columns = groups[g];
            std::vector<double> widths;
            double dTotal = 0;
            for (size_t c : columns) dTotal += natural[c];
            double dLeast = 0;
            for (size_t c : columns) dLeast += least[c];
            for (size_t c : columns) {
                if (dTotal <= m_page.width()) widths.push_back(natural[c]);
                else  // share the room above the least widths in proportion to what each column wants more
                    widths.push_back(least[c] + (natural[c] - least[c]) * (m_page.width() - dLeast) /
                                                    std::max(1e-9, dTotal - dLeast));
            }
            TablePart(table, columns, widths, g == 0 ? table.m_strTitle : std::string(), dGap);
        }
    }

    void TablePart(const CReportTable& table, const std::vector<size_t>& columns, const std::vector<double>& widths,
                   const std::string& strTitle, double dGap) {
        auto rowHeight = [&](const std::vector<QString>& texts, const QFont& font) {
            double h = 0;
            for (size_t i = 0; i < texts.size(); ++i)
                h = std::max(h, Height(font, texts[i], widths[i] - 2 * m_dPad));
            return h + 2 * m_dPad;
        };
        std::vector<QString> headers;
        for (size_t c : columns) headers.push_back(Q(table.m_headers[c]));
        const double dHeader = rowHeight(headers, m_bold);
        const double dTitle = strTitle.empty() ? 0 : Height(m_caption, Q(strTitle), m_page.width()) + dGap * 0.4;
        std::vector<std::vector<QString>> rows;
        std::vector<double> heights;
        for (const auto& row : table.m_rows) {
            std::vector<QString> texts;
            for (size_t c : columns) texts.push_back(c < row.size() ? Q(row[c].m_strText) : QString());
            heights.push_back(rowHeight(texts, m_body));
            rows.push_back(std::move(texts));
        }
        // The title, the header and the first row stay together.
        m_dY += dGap * 0.6;
        if (dTitle + dHeader + (heights.empty() ? 0 : heights[0]) > Room()) StartPage(true);
        if (!strTitle.empty()) Text(m_caption, strTitle, dGap * 0.4);
        PaintRow(headers, widths, dHeader, m_bold, true, nullptr, columns);
        for (size_t r = 0; r < rows.size(); ++r) {
            if (heights[r] > Room()) {
                StartPage(true);
                PaintRow(headers, widths, dHeader, m_bold, true, nullptr, columns);
            }
            PaintRow(rows[r], widths, heights[r], m_body, false, &table.m_rows[r], columns);
        }
    }

    void PaintRow(const std::vector<QString>& texts, const std::vector<double>& widths, double dHeight,
                  const QFont& font, bool bHeader, const std::vector<CReportCell>* pCells,
                  const std::vector<size_t>& columns) {
        if (m_pPainter) {
            QPainter& p = *m_pPainter;
            p.setFont(font);
            double x = m_page.left();
            for (size_t i = 0; i < texts.size(); ++i) {
                const QRectF cell(x, m_dY, widths[i], dHeight);
                if (bHeader) p.fillRect(cell, QColor(0xDD, 0xE4, 0xEE));
                p.setPen(QPen(QColor(140, 140, 140), kResolution / 200.0));
                p.drawRect(cell);
                p.setPen(Qt::black);
                const bool bNumber = pCells && columns[i] < pCells->size() && (*pCells)[columns[i]].m_bNumber;
                // Never clipped: a text that needs more room than measured shows rather than vanishes.
                const int nFlags =
                    Qt::TextWordWrap | Qt::TextDontClip | (bNumber ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
                p.drawText(cell.adjusted(m_dPad, m_dPad, -m_dPad, -m_dPad), nFlags, texts[i]);
                x += widths[i];
            }
        }
        m_dY += dHeight;
    }

    // The diagram fills the page width at most (never enlarged beyond its natural size at 96 dpi)
    // and the room left on the page; too small a remainder starts a fresh page.
    void Picture(const CReportSheet& sheet, double dGap) {
        if (!m_pictures.m_size) return;
        const QSizeF natural = m_pictures.m_size(sheet.m_strPictureSubsystem);
        if (natural.isEmpty()) return;
        const double dTitle = Height(m_caption, Q(sheet.m_strPictureTitle), m_page.width()) + dGap;
        const double dFull = std::min(kResolution / 96.0, m_page.width() / natural.width());
        auto scaleFor = [&](double dRoom) { return std::min(dFull, (dRoom - dTitle) / natural.height()); };
        m_dY += dGap;
        if (scaleFor(Room()) < dFull * kMinPictureScale) StartPage(true);
        const double dScale = std::max(1e-6, scaleFor(Room()));
        Text(m_caption, sheet.m_strPictureTitle, dGap * 0.4);
        if (m_pPainter && m_pictures.m_paint) {
            QPainter& p = *m_pPainter;
            p.save();
            p.translate(m_page.left(), m_dY);
            p.scale(dScale, dScale);
            p.setClipRect(QRectF(QPointF(0, 0), natural));
            m_pictures.m_paint(p, sheet.m_strPictureSubsystem);
            p.restore();
        }
        m_dY += natural.height() * dScale;
    }

    struct CMeasureKey {
        const QFont* m_pFont;  // one of the layout's own fonts
        int m_nFlags;
        double m_dWidth;
        QString m_text;
        bool operator==(const CMeasureKey&) const = default;
    };
    struct CMeasureHash {
        size_t operator()(const CMeasureKey& k) const {
            return qHashMulti(0, k.m_pFont, k.m_nFlags, k.m_dWidth, k.m_text);
        }
    };

    const CReportDocument& m_document;
    const CPdfPictureSource& m_pictures;
    mutable std::unordered_map<CMeasureKey, QRectF, CMeasureHash> m_measured;
    QPdfWriter& m_writer;
    QPainter* m_pPainter = nullptr;  // null while counting pages
    QPainter* m_pMeasure = nullptr;
    QRectF m_page;
    QFont m_body, m_bold, m_caption, m_title, m_small;
    QImage m_logo;
    double m_dPad = 0;
    double m_dY = 0;
    int m_nPage = 0, m_nPages = 0;
};
}  // namespace

bool WriteReportPdf(const CReportDocument& document, const std::string& strPath, const CPdfPictureSource& pictures,
                    std::string& strError) {
    CReplacingFile target(strPath);
    if (!target.Reserve(strError)) return false;
    QFile file(Q(target.TempPath()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        strError = "cannot write " + strPath + ": " + file.errorString().toStdString();
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(kResolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 14, 15, 12),
                                         QPageLayout::Millimeter));
        writer.setTitle(Q(document.m_strTitle + " — " + document.m_strSubtitle));
        writer.setCreator("Velisk");
        CPdfLayout layout(document, pictures, writer);
        QPainter painter;
        if (!painter.begin(&writer)) {
            strError = "cannot write " + strPath;
            return false;
        }
        const int nPages = layout.Run(painter, false, 0);
        layout.Run(painter, true, nPages);
        painter.end();
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        strError = "cannot write " + strPath + ": " + file.errorString().toStdString();
        return false;
    }
    return target.Commit(strError);
}
