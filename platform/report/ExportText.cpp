/*
 * Lays out the band sequence as plain text. InstanceLines groups a band instance's text and field
 * items into lines by their tops. ColumnLine sets a line's pieces at character columns derived
 * from their points, while TabLine joins them with tabs. BodyLines does this for every body
 * instance and keeps each line's instance index. The paginated writer splits those lines into
 * pages and asks the sequence for the header and footer that belong to each page's first and last
 * lines.
 */
#include "platform/report/ExportText.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/report/BandSequence.h"
#include "platform/report/ExportRecords.h"

namespace report {

namespace {

constexpr const char* kEndOfLine = "\r\n";

struct TextPiece {
    double x = 0, width = 0;
    Align align = Align::Left;
    std::string text;
};

// The lines of a band instance: its text and field items grouped by their tops (within a point),
// each line's pieces from left to right.
std::vector<std::vector<TextPiece>> InstanceLines(const BandSequence& sequence, const BandInstance& instance,
                                                  const std::vector<std::string>& texts) {
    const Band& band = sequence.BandOf(instance);
    std::vector<std::pair<double, TextPiece>> pieces;
    for (size_t i = 0; i < band.items.size(); ++i) {
        const Item& item = band.items[i];
        if (item.type != Item::Type::Text && item.type != Item::Type::Field) continue;
        pieces.push_back({item.y, TextPiece{item.x, item.width, item.align, texts[i]}});
    }
    std::stable_sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) {
        if (std::fabs(a.first - b.first) > 1) return a.first < b.first;
        return a.second.x < b.second.x;
    });
    std::vector<std::vector<TextPiece>> lines;
    // A line's top is that of its first piece, and later pieces join it while within a point of
    // that top: tops 10 and 10.8 form one line, and 11.5 starts the next.
    double lineY = 0;
    for (auto& [y, piece] : pieces) {
        if (lines.empty() || std::fabs(y - lineY) > 1) {
            lines.emplace_back();
            lineY = y;
        }
        lines.back().push_back(std::move(piece));
    }
    return lines;
}

// Sets the pieces in character columns; a piece that would overlap the text before it follows it
// after one blank.
std::string ColumnLine(const std::vector<TextPiece>& pieces) {
    std::string line;
    size_t length = 0;  // characters in line
    for (const TextPiece& piece : pieces) {
        const size_t count = CharacterCount(piece.text);
        // Example: a right-aligned piece at x 60, with width 40 points and text 123, starts at
        // column 10 plus 7 - 3 = 4, so at column 14.
        long start = std::lround(piece.x / 6);
        const int width = CharacterWidth(piece.width);
        if (width > 0 && piece.align == Align::Right) start += width - static_cast<long>(count);
        if (width > 0 && piece.align == Align::Center) start += (width - static_cast<long>(count)) / 2;
        // After earlier text, a piece starts at least one column past it; a piece that would start
        // earlier is moved right.
        const long earliest = length == 0 ? 0 : static_cast<long>(length) + 1;
        start = std::max(start, earliest);
        // start is at least length here, because of earliest, so the count of blanks appended is
        // never negative.
        line.append(start - length, ' ');
        line += piece.text;
        length = start + count;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

std::string TabLine(const std::vector<TextPiece>& pieces) {
    std::string line;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) line += '\t';
        // Tabs and line breaks inside a text become blanks, so they add no columns or lines.
        for (char c : pieces[i].text) line += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
    }
    return line;
}

// The body's lines, each with the index of the instance it comes from.
std::vector<std::pair<size_t, std::string>> BodyLines(const BandSequence& sequence, bool tabs) {
    std::vector<std::pair<size_t, std::string>> lines;
    const auto& instances = sequence.Instances();
    // The instance index lets the paginated writer find the band instance that starts and ends
    // each page.
    for (size_t i = 0; i < instances.size(); ++i)
        for (const auto& pieces : InstanceLines(sequence, instances[i], instances[i].texts))
            lines.emplace_back(i, tabs ? TabLine(pieces) : ColumnLine(pieces));
    return lines;
}

std::vector<std::string> PageBandLines(const BandSequence& sequence, BandKind kind, const BandInstance* at, int page,
                                       int pages) {
    std::vector<std::string> lines;
    // PageBand may give no instance, and then the band contributes no lines.
    const std::optional<BandInstance> band = sequence.PageBand(kind, at, page, pages);
    if (band)
        for (const auto& pieces : InstanceLines(sequence, *band, band->texts)) lines.push_back(ColumnLine(pieces));
    return lines;
}

std::string Joined(const std::vector<std::pair<size_t, std::string>>& lines) {
    std::string out;
    for (const auto& line : lines) out += line.second + kEndOfLine;
    return out;
}

}  // namespace

std::string WriteAsciiText(const BandSequence& sequence) { return Joined(BodyLines(sequence, false)); }

std::string WriteTabSeparatedText(const BandSequence& sequence) { return Joined(BodyLines(sequence, true)); }

std::string WritePaginatedText(const BandSequence& sequence, int linesPerPage) {
    linesPerPage = std::max(1, linesPerPage);  // a stored 0 or less still gives pages
    const auto body = BodyLines(sequence, false);
    const auto& instances = sequence.Instances();
    const BandInstance* first = instances.empty() ? nullptr : &instances.front();
    // Header and footer heights are measured once, for the first instance as page 1 of 1, and used
    // to size every page's share of body lines.
    const size_t headerLines = PageBandLines(sequence, BandKind::PageHeader, first, 1, 1).size();
    const size_t footerLines = PageBandLines(sequence, BandKind::PageFooter, first, 1, 1).size();
    // Example: 60 lines per page with a 3-line header and a 2-line footer leave 55 body lines, so
    // 120 body lines make 3 pages.
    const size_t perPage =
        std::max<long>(1, static_cast<long>(linesPerPage) - static_cast<long>(headerLines + footerLines));
    const int pages = std::max<int>(1, static_cast<int>((body.size() + perPage - 1) / perPage));
    std::string out;
    for (int page = 1; page <= pages; ++page) {
        const size_t from = (page - 1) * perPage;
        const size_t to = std::min(body.size(), from + perPage);
        // Page bands are chosen for the instance of the page's first body line (header) and last
        // body line (footer); a page without body lines uses the first instance, which is null
        // when there are no instances.
        const BandInstance* top = from < to ? &instances[body[from].first] : first;
        const BandInstance* bottom = from < to ? &instances[body[to - 1].first] : first;
        if (page > 1) out += '\f';
        size_t written = 0;
        for (const std::string& line : PageBandLines(sequence, BandKind::PageHeader, top, page, pages)) {
            out += line + kEndOfLine;
            ++written;
        }
        for (size_t i = from; i < to; ++i, ++written) out += body[i].second + kEndOfLine;
        const auto footer = PageBandLines(sequence, BandKind::PageFooter, bottom, page, pages);
        // Blank lines push the footer down to the page's last lines; when header, body and footer
        // already fill the page or more, none are added.
        for (; written + footer.size() < static_cast<size_t>(linesPerPage); ++written) out += kEndOfLine;
        for (const std::string& line : footer) out += line + kEndOfLine;
    }
    return out;
}

}  // namespace report
