#include "platform/report/ReportDocument.h"

#include <algorithm>
#include <cmath>

#include "platform/report/BandSequence.h"
#include "platform/report/Layout.h"

namespace report {

TReportDocument::TReportDocument(std::shared_ptr<const BandSequence> sequence, bool landscape)
    : sequence_(std::move(sequence)) {
    Layout(landscape);
}

void TReportDocument::Layout(bool landscape) {
    PageGeometry geometry;
    pages_ = LayOut(*sequence_, landscape, geometry);
    landscape_ = landscape;
    width_ = geometry.width;
    height_ = geometry.height;
}

std::vector<std::vector<const PageItem*>> TextLines(const ReportPage& page) {
    std::vector<const PageItem*> texts;
    for (const PageItem& item : page.items)
        if (item.type == PageItem::Type::Text && !item.text.empty()) texts.push_back(&item);
    std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
        if (std::fabs(a->y - b->y) > 1) return a->y < b->y;
        return a->x < b->x;
    });
    std::vector<std::vector<const PageItem*>> lines;
    double lineY = 0;
    for (const PageItem* item : texts) {
        if (lines.empty() || std::fabs(item->y - lineY) > 1) {
            lines.emplace_back();
            lineY = item->y;
        }
        lines.back().push_back(item);
    }
    return lines;
}

std::string TReportDocument::Dump() const {
    std::string out;
    const int count = static_cast<int>(pages_.size());
    for (int p = 0; p < count; ++p) {
        out += "=== Page " + std::to_string(p + 1) + " of " + std::to_string(count) + " (" +
               std::to_string(static_cast<int>(std::lround(width_))) + " x " +
               std::to_string(static_cast<int>(std::lround(height_))) + ") ===\n";
        for (const auto& line : TextLines(pages_[p])) {
            for (size_t i = 0; i < line.size(); ++i) out += (i > 0 ? " | " : "") + line[i]->text;
            out += '\n';
        }
    }
    return out;
}

}  // namespace report
