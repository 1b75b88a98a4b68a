// The document exports of a laid-out report: RTF (the pages' lines as paragraphs, or table rows where
// a line holds several items, in the report's fonts, sizes and weights, a page break between pages;
// word processors open the same content under a ".doc" name) and HTML (one writer for the three HTML
// types, which differ only in their document type line: a table per page with a row per line, no
// scripts, the UTF-8 character set declared).
#pragma once

#include <string>

namespace report {

class TReportDocument;

enum class HtmlType { Html30, Html32Extended, Html32Standard };

std::string WriteRtf(const TReportDocument& document);
std::string WriteHtml(const TReportDocument& document, const std::string& title, HtmlType type);

}  // namespace report
