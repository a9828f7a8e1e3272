/*
 * Removes control characters from project texts for display, and escapes the result for SVG
 * titles.
 */
#include "ShownText.h"

#include "base/TextUtil.h"

QString ShownText(const std::string& utf8) { return QString::fromStdString(ReplaceControlCharacters(utf8, "")); }

QString SvgTitle(const std::string& utf8) { return ShownText(utf8).toHtmlEscaped(); }
