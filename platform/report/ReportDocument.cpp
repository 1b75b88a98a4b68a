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

std::string TReportDocument::Dump() const {
    std::string out;
    const int count = static_cast<int>(pages_.size());
    for (int p = 0; p < count; ++p) {
        out += "=== Page " + std::to_string(p + 1) + " of " + std::to_string(count) + " (" +
               std::to_string(static_cast<int>(std::lround(width_))) + " x " +
               std::to_string(static_cast<int>(std::lround(height_))) + ") ===\n";
        std::vector<const PageItem*> texts;
        for (const PageItem& item : pages_[p].items)
            if (item.type == PageItem::Type::Text && !item.text.empty()) texts.push_back(&item);
        // Reading order: lines top to bottom (items whose tops lie within a point share a line), then
        // left to right.
        std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
            if (std::fabs(a->y - b->y) > 1) return a->y < b->y;
            return a->x < b->x;
        });
        double lineY = -1e9;
        bool open = false;
        for (const PageItem* item : texts) {
            if (!open || std::fabs(item->y - lineY) > 1) {
                if (open) out += '\n';
                lineY = item->y;
                out += item->text;
                open = true;
            } else {
                out += " | " + item->text;
            }
        }
        if (open) out += '\n';
    }
    return out;
}

}  // namespace report
