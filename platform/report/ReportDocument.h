// The laid-out report: pages of positioned items (text runs with font, size, weight and alignment;
// lines and boxes) in points on the definition's page, made from a run's band sequence, which stays
// reachable from it. It can be laid out again for the other orientation without reading the data
// again. The page dump has for each page a header line, then one line per printed line with the texts
// of its items in reading order, joined by " | ".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/report/ReportDefinition.h"

namespace report {

class BandSequence;

struct PageItem {
    enum class Type { Text, Line, Box };
    Type type = Type::Text;
    double x = 0, y = 0, width = 0, height = 0;  // points from the page's top left; y is the line's top
    std::string text;
    std::string fontName;
    double fontSize = 10;
    bool bold = false;
    Align align = Align::Left;
};

struct ReportPage {
    std::vector<PageItem> items;
};

// The page's text items (empty texts left out) as lines in reading order: lines top to bottom (items
// whose tops lie within a point share a line), each left to right.
std::vector<std::vector<const PageItem*>> TextLines(const ReportPage& page);

class TReportDocument {
public:
    // Lays the sequence out on the definition's page, turned to landscape when `landscape`.
    TReportDocument(std::shared_ptr<const BandSequence> sequence, bool landscape);
    TReportDocument(const TReportDocument&) = delete;
    TReportDocument& operator=(const TReportDocument&) = delete;

    // Lays the same band sequence out again in the given orientation.
    void Layout(bool landscape);

    const BandSequence& Sequence() const { return *sequence_; }
    bool Landscape() const { return landscape_; }
    double PageWidth() const { return width_; }
    double PageHeight() const { return height_; }
    const std::vector<ReportPage>& Pages() const { return pages_; }
    std::string Dump() const;

private:
    std::shared_ptr<const BandSequence> sequence_;
    bool landscape_ = false;
    double width_ = 0, height_ = 0;
    std::vector<ReportPage> pages_;
};

}  // namespace report
