#pragma once
// The report document as an XLSX workbook (libxlsxwriter): a worksheet per sheet with real number
// cells, units in the headers, column widths that fit, frozen header rows, A4 print set-up and the
// pictures the document carries as PNG.
#include <string>

struct CReportDocument;

// Writes through a temporary file beside the target, renamed over it when complete; false with a
// message naming the file when it cannot be written.
bool WriteReportXlsx(const CReportDocument& document, const std::string& strPath, std::string& strError);

// Display width of a text in character cells: a CJK or other wide character counts two.
int TextCellWidth(const std::string& utf8);
