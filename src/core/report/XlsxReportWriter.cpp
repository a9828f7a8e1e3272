#include "report/XlsxReportWriter.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <map>

#include "base/ReplaceFile.h"
#include "base/TextUtil.h"
#include "report/ReportDocument.h"

namespace {
constexpr int kMaxColumnWidth = 48;   // characters; longer texts wrap
constexpr int kMaxHeaderWidth = 18;   // a longer header wraps
constexpr int kPictureWidth = 900;    // pixels the diagram may take on the sheet
constexpr double kRowPixels = 20;     // default row height
constexpr size_t kMaxCellText = 32767;  // characters a cell holds; a longer text leaves the cell empty
constexpr size_t kMaxHeaderFooter = 255;
constexpr double kMaxRowHeight = 409;  // points; a higher row makes the spreadsheet repair the file

// Height of a row of n wrapped lines.
double RowHeight(int nLines) { return std::min(15.0 * nLines, kMaxRowHeight); }

// A text as a cell holds it: without control characters (the workbook's XML cannot hold them) and
// cut with a mark where a cell would refuse it.
std::string CellText(const std::string& text) { return CutToUtf16Units(ReplaceControlCharacters(text, ""), kMaxCellText); }

// The footer's left part: '&' starts a header/footer code ("&D" the date), so a text's own is doubled,
// and the whole footer stays within its limit.
std::string FooterText(const std::string& text, size_t nRoom) {
    const std::string plain = ReplaceControlCharacters(text, "");
    for (size_t nUnits = nRoom;; --nUnits) {
        std::string escaped;
        for (char c : CutToUtf16Units(plain, nUnits)) escaped += c == '&' ? std::string("&&") : std::string(1, c);
        if (Utf16UnitCount(escaped) <= nRoom) return escaped;
    }
}

class CFormats {
public:
    explicit CFormats(lxw_workbook* pBook) : m_pBook(pBook) {
        m_pTitle = workbook_add_format(pBook);
        format_set_bold(m_pTitle);
        format_set_font_size(m_pTitle, 16);
        m_pSubtitle = workbook_add_format(pBook);
        format_set_font_color(m_pSubtitle, 0x555555);
        m_pCaption = workbook_add_format(pBook);
        format_set_bold(m_pCaption);
        format_set_font_size(m_pCaption, 12);
        m_pHeader = workbook_add_format(pBook);
        format_set_bold(m_pHeader);
        format_set_text_wrap(m_pHeader);
        format_set_align(m_pHeader, LXW_ALIGN_VERTICAL_TOP);
        format_set_bg_color(m_pHeader, 0xDDE4EE);
        format_set_border(m_pHeader, LXW_BORDER_THIN);
        m_pText = workbook_add_format(pBook);
        format_set_border(m_pText, LXW_BORDER_THIN);
        format_set_text_wrap(m_pText);
        format_set_align(m_pText, LXW_ALIGN_VERTICAL_TOP);
    }
    lxw_format* Number(int nDecimals) {
        // At most two decimals are shown; the cell keeps the full figure of the report.
        nDecimals = std::min(nDecimals, 2);
        lxw_format*& pFormat = m_numbers[nDecimals];
        if (!pFormat) {
            pFormat = workbook_add_format(m_pBook);
            format_set_border(pFormat, LXW_BORDER_THIN);
            format_set_align(pFormat, LXW_ALIGN_VERTICAL_TOP);
            static const char* kFormats[] = {"0", "0.0", "0.00"};
            format_set_num_format(pFormat, kFormats[nDecimals]);
        }
        return pFormat;
    }
    lxw_format *m_pTitle, *m_pSubtitle, *m_pCaption, *m_pHeader, *m_pText;

private:
    lxw_workbook* m_pBook;
    std::map<int, lxw_format*> m_numbers;
};

// Scale that fits a picture into the width (never enlarged).
double FitScale(int nWidth, int nLimit) { return nWidth > nLimit ? double(nLimit) / nWidth : 1.0; }

// An empty text, or what could not be written: a sheet the workbook refused, or a cell, picture or
// footer the library did not take (the report would lack it without a word).
std::string WriteSheet(lxw_workbook* pBook, CFormats& formats, const CReportDocument& document, const CReportSheet& sheet) {
    lxw_worksheet* pSheet = workbook_add_worksheet(pBook, sheet.m_strName.c_str());
    if (!pSheet) return "the sheet \"" + sheet.m_strName + "\" cannot be added";
    lxw_error error = LXW_NO_ERROR;
    auto check = [&error](lxw_error result) {
        if (error == LXW_NO_ERROR) error = result;
    };
    auto text = [&](lxw_row_t row, lxw_col_t col, const std::string& strText, lxw_format* pFormat) {
        check(worksheet_write_string(pSheet, row, col, CellText(strText).c_str(), pFormat));
    };
    lxw_row_t row = 0;
    // Widths first: the widest cell of a column, its header up to a limit (longer headers wrap
    // onto more lines, which their row is given room for).
    std::vector<int> widths;
    auto widen = [&](size_t nColumn, int nWidth) {
        if (widths.size() <= nColumn) widths.resize(nColumn + 1, 8);
        widths[nColumn] = std::max(widths[nColumn], std::min(nWidth + 2, kMaxColumnWidth));
    };
    for (const CReportTable& table : sheet.m_tables) {
        for (size_t c = 0; c < table.m_headers.size(); ++c) widen(c, std::min(TextCellWidth(table.m_headers[c]), kMaxHeaderWidth));
        for (const std::vector<CReportCell>& cells : table.m_rows)
            for (size_t c = 0; c < cells.size(); ++c) widen(c, TextCellWidth(cells[c].m_strText));
    }
    auto linesOf = [&](size_t nColumn, const std::string& text) {
        const int nRoom = std::max(1, (nColumn < widths.size() ? widths[nColumn] : 8) - 1);
        return (TextCellWidth(text) + nRoom - 1) / nRoom;
    };

    if (sheet.m_bLogo && !document.m_strLogoPng.empty()) {
        lxw_image_options options{};
        options.x_scale = options.y_scale = FitScale(document.m_nLogoWidth, 300);
        options.description = const_cast<char*>("");
        check(worksheet_insert_image_buffer_opt(pSheet, row, 0, reinterpret_cast<const unsigned char*>(document.m_strLogoPng.data()),
                                                document.m_strLogoPng.size(), &options));
        row += static_cast<lxw_row_t>(document.m_nLogoHeight * options.y_scale / kRowPixels) + 1;
    }
    worksheet_set_row(pSheet, row, 24, nullptr);
    text(row++, 0, sheet.m_strTitle, formats.m_pTitle);
    text(row++, 0, document.m_strSubtitle, formats.m_pSubtitle);
    const lxw_row_t nAfterTitle = row;
    lxw_row_t nFirstHeader = 0;

    for (const CReportTable& table : sheet.m_tables) {
        ++row;
        if (!table.m_strTitle.empty()) text(row++, 0, table.m_strTitle, formats.m_pCaption);
        if (nFirstHeader == 0) nFirstHeader = row;
        int nLines = 1;
        for (size_t c = 0; c < table.m_headers.size(); ++c) {
            text(row, static_cast<lxw_col_t>(c), table.m_headers[c], formats.m_pHeader);
            nLines = std::max(nLines, linesOf(c, table.m_headers[c]));
        }
        if (nLines > 1) worksheet_set_row(pSheet, row, RowHeight(nLines), nullptr);
        ++row;
        for (const std::vector<CReportCell>& cells : table.m_rows) {
            int nRowLines = 1;
            for (size_t c = 0; c < cells.size(); ++c) {
                const CReportCell& cell = cells[c];
                const lxw_col_t col = static_cast<lxw_col_t>(c);
                if (cell.m_bNumber)
                    check(worksheet_write_number(pSheet, row, col, cell.m_dValue, formats.Number(cell.m_nDecimals)));
                else
                    text(row, col, cell.m_strText, formats.m_pText);
                if (!cell.m_bNumber) nRowLines = std::max(nRowLines, linesOf(c, cell.m_strText));
            }
            if (nRowLines > 1) worksheet_set_row(pSheet, row, RowHeight(nRowLines), nullptr);
            ++row;
        }
    }
    if (sheet.m_nPictureWidth > 0 && !sheet.m_strPng.empty()) {
        ++row;
        text(row++, 0, sheet.m_strPictureTitle, formats.m_pCaption);
        lxw_image_options options{};
        options.x_scale = options.y_scale = FitScale(sheet.m_nPictureWidth, kPictureWidth);
        const std::string strDescription = CellText(sheet.m_strPictureTitle);
        options.description = const_cast<char*>(strDescription.c_str());
        check(worksheet_insert_image_buffer_opt(pSheet, row, 0, reinterpret_cast<const unsigned char*>(sheet.m_strPng.data()),
                                                sheet.m_strPng.size(), &options));
    }
    for (size_t c = 0; c < widths.size(); ++c)
        worksheet_set_column(pSheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c], nullptr);

    // A sheet of one table keeps its header in view and on every printed page; otherwise the title.
    const bool bOneTable = sheet.m_tables.size() == 1;
    const lxw_row_t nFrozen = bOneTable ? nFirstHeader + 1 : nAfterTitle;
    worksheet_freeze_panes(pSheet, nFrozen, 0);
    if (bOneTable) worksheet_repeat_rows(pSheet, nFirstHeader, nFirstHeader);
    worksheet_set_paper(pSheet, 9);  // A4
    worksheet_set_portrait(pSheet);
    worksheet_set_margins(pSheet, 0.5, 0.5, 0.75, 0.75);
    worksheet_fit_to_pages(pSheet, 1, 0);
    const std::string strCodes = "&R&P / &N";
    const std::string strFooter = "&L" + FooterText(document.m_strSubtitle, kMaxHeaderFooter - 2 - strCodes.size()) + strCodes;
    check(worksheet_set_footer(pSheet, strFooter.c_str()));
    if (error == LXW_NO_ERROR) return {};
    return "the sheet \"" + sheet.m_strName + "\" cannot be written: " + lxw_strerror(error);
}

size_t Utf8Length(unsigned char c) {
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}
}  // namespace

int TextCellWidth(const std::string& utf8) {
    int nWidth = 0;
    for (size_t i = 0; i < utf8.size();) {
        const size_t n = std::min(Utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        // Three- and four-byte sequences are mostly CJK ideographs and full-width signs.
        nWidth += n >= 3 ? 2 : 1;
        i += n;
    }
    return nWidth;
}

bool WriteReportXlsx(const CReportDocument& document, const std::string& strPath, std::string& strError) {
    // The workbook is written under a reserved name beside the target and renamed over it at the end.
    CReplacingFile file(strPath);
    if (!file.Reserve(strError)) return false;
    lxw_workbook* pBook = workbook_new(file.TempPath().c_str());
    if (!pBook) {
        strError = "cannot write " + strPath;
        return false;
    }
    lxw_doc_properties properties{};
    const std::string strTitle = CellText(document.m_strTitle), strSubject = CellText(document.m_strSubtitle);
    properties.title = const_cast<char*>(strTitle.c_str());
    properties.subject = const_cast<char*>(strSubject.c_str());
    properties.author = const_cast<char*>("Velisk");
    workbook_set_properties(pBook, &properties);
    CFormats formats(pBook);
    std::string strFault;
    for (const CReportSheet& sheet : document.m_sheets) {
        strFault = WriteSheet(pBook, formats, document, sheet);
        if (!strFault.empty()) break;
    }
    const lxw_error error = workbook_close(pBook);
    if (!strFault.empty()) {
        // The unfinished workbook goes with its reserved name; the target is left as it was.
        strError = "cannot write " + strPath + ": " + strFault;
        return false;
    }
    if (error != LXW_NO_ERROR) {
        strError = "cannot write " + strPath + ": " + lxw_strerror(error);
        return false;
    }
    return file.Commit(strError);
}
