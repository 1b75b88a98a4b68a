/*
 * Turns the laid-out pages of a TReportDocument into RTF and HTML. Both writers go through the
 * pages in order, and through each page's items grouped into lines by TextLines. In RTF a line
 * with one item becomes an indented paragraph and a line with several becomes a table row, with
 * positions converted from points to twips. The page size, margins and font table come from the
 * document and its definition. HTML writes each line as a table row with one cell per item, one
 * table per page, with a rule between pages.
 */
#include "platform/report/ExportDocument.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/report/BandSequence.h"
#include "platform/report/CodePage1252.h"
#include "platform/report/ReportDocument.h"

namespace report {

namespace {

// 20 twips per point, rounded to the nearest: 10.5 points gives 210.
int Twips(double points) { return static_cast<int>(std::lround(points * 20)); }

// RTF text: the three special characters escaped, everything outside ASCII as \uN (UTF-16 units)
// followed by the code page's character for readers without Unicode ("?" where it has none).
std::string RtfText(const std::string& text) {
    std::string out;
    const QString wide = QString::fromStdString(text);
    for (const QChar c : wide) {
        const ushort unit = c.unicode();
        char fallback[8];
        if (unit == '\\' || unit == '{' || unit == '}') {
            out += '\\';
            out += static_cast<char>(unit);
        } else if (unit == '\t') {
            out += "\\tab ";
        } else if (unit == '\r' || unit == '\n') {
            out += "\\line ";
        } else if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else {
            const int byte = c.isSurrogate() ? -1 : Cp1252Byte(unit);
            std::snprintf(fallback, sizeof fallback, "\\'%02x", byte);
            out += "\\u" + std::to_string(static_cast<short>(unit)) + (byte < 0 ? std::string("?") : fallback);
        }
    }
    return out;
}

// Left and any other alignment map to \ql.
std::string RtfAlign(Align align) { return align == Align::Right ? "\\qr" : align == Align::Center ? "\\qc" : "\\ql"; }

std::string HtmlText(const std::string& text) {
    // Escapes byte by byte; UTF-8 bytes pass unchanged, matching the charset declared in the META
    // tag.
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

std::string WriteRtf(const TReportDocument& document) {
    const PageSpec& page = document.Sequence().Definition().page;
    // Only text items add fonts. The map keeps names sorted, so the \fN numbers follow
    // alphabetical order, not the order of first use.
    std::map<std::string, int> fonts;
    for (const ReportPage& p : document.Pages())
        for (const PageItem& item : p.items)
            if (item.type == PageItem::Type::Text) fonts.emplace(item.fontName, 0);
    // The page font is the fallback, so the table is never empty and \deff0 always names a font.
    if (fonts.empty()) fonts.emplace(page.fontName, 0);
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\r\n{\\fonttbl";
    int number = 0;
    for (auto& [name, index] : fonts) {
        index = number++;
        out += "{\\f" + std::to_string(index) + "\\fswiss " + RtfText(name) + ";}";
    }
    out += "}\r\n";
    out += "\\paperw" + std::to_string(Twips(document.PageWidth())) + "\\paperh" +
           std::to_string(Twips(document.PageHeight())) + "\\margl" + std::to_string(Twips(page.marginLeft)) +
           "\\margr" + std::to_string(Twips(page.marginRight)) + "\\margt" + std::to_string(Twips(page.marginTop)) +
           "\\margb" + std::to_string(Twips(page.marginBottom)) + (document.Landscape() ? "\\landscape" : "") + "\r\n";
    // The right edge of the body area in points, used for items without a width.
    const double bodyRight = document.PageWidth() - page.marginRight;
    auto run = [&fonts](const PageItem& item) {
        // \plain resets the formatting before each item; \fs is in half-points, so 9 points gives
        // \fs18.
        return "\\plain\\f" + std::to_string(fonts[item.fontName]) + "\\fs" +
               std::to_string(static_cast<int>(std::lround(item.fontSize * 2))) + (item.bold ? "\\b" : "") + " " +
               RtfText(item.text);
    };
    const auto& pages = document.Pages();
    for (size_t p = 0; p < pages.size(); ++p) {
        if (p > 0) out += "\\page\r\n";
        for (const auto& line : TextLines(pages[p])) {
            if (line.size() == 1) {
                const PageItem& item = *line.front();
                const double right = item.width > 0 ? item.x + item.width : bodyRight;
                out += "\\pard" + RtfAlign(item.align) + "\\li" + std::to_string(Twips(item.x - page.marginLeft)) +
                       "\\ri" + std::to_string(std::max(0, Twips(bodyRight - right))) + run(item) + "\\par\r\n";
                continue;
            }
            // Several items: one table row, a cell per item from its left edge to its right one (or to
            // the next item's left edge when it has no width), an empty cell over a gap between items.
            const int left = Twips(line.front()->x - page.marginLeft);
            std::string edges;
            std::string cells;
            int previous = left;
            for (size_t i = 0; i < line.size(); ++i) {
                const PageItem& item = *line[i];
                const int start = Twips(item.x - page.marginLeft);
                // A gap wider than 20 twips (one point) gets an empty cell. With the previous edge
                // at 1440 and an item starting at 2000, an empty cell ends at 2000.
                if (start > previous + 20) {
                    edges += "\\cellx" + std::to_string(start);
                    cells += "\\pard\\intbl\\plain\\cell\r\n";
                    previous = start;
                }
                const double right =
                    item.width > 0 ? item.x + item.width : (i + 1 < line.size() ? line[i + 1]->x : bodyRight);
                // Each cell is at least 20 twips wide, which keeps the \cellx edges rising even
                // for overlapping items.
                const int edge = std::max(previous + 20, Twips(right - page.marginLeft));
                edges += "\\cellx" + std::to_string(edge);
                cells += "\\pard\\intbl" + RtfAlign(item.align) + run(item) + "\\cell\r\n";
                previous = edge;
            }
            // The row definition with all its edges must come before the row's cells.
            out += "\\trowd\\trgaph0\\trleft" + std::to_string(left) + edges + "\r\n" + cells;
            out += "\\row\r\n";
        }
    }
    out += "}\r\n";
    return out;
}

std::string WriteHtml(const TReportDocument& document, const std::string& title, HtmlType type) {
    // Html32Extended and Html32Standard differ only in their DOCTYPE.
    const char* doctype = type == HtmlType::Html30 ? "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 3.0//EN\">"
                          : type == HtmlType::Html32Extended
                              ? "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">"
                              : "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">";
    std::string out = std::string(doctype) + "\r\n<HTML>\r\n<HEAD>\r\n" +
                      "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">\r\n<TITLE>" +
                      HtmlText(title) + "</TITLE>\r\n</HEAD>\r\n<BODY>\r\n";
    const auto& pages = document.Pages();
    for (size_t p = 0; p < pages.size(); ++p) {
        if (p > 0) out += "<HR>\r\n";
        out += "<TABLE BORDER=0 CELLSPACING=0 CELLPADDING=2>\r\n";
        // Rows can hold different numbers of cells; there is no column spanning, so columns line
        // up only by their order within each row.
        for (const auto& line : TextLines(pages[p])) {
            out += "<TR>";
            for (const PageItem* item : line) {
                out += "<TD";
                // Left alignment is the default and gets no attribute.
                if (item->align == Align::Right) out += " ALIGN=RIGHT";
                if (item->align == Align::Center) out += " ALIGN=CENTER";
                out += ">";
                const std::string text = HtmlText(item->text);
                out += item->bold ? "<B>" + text + "</B>" : text;
                out += "</TD>";
            }
            out += "</TR>\r\n";
        }
        out += "</TABLE>\r\n";
    }
    out += "</BODY>\r\n</HTML>\r\n";
    return out;
}

}  // namespace report
