#include "platform/report/Layout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "platform/report/BandSequence.h"

namespace report {
namespace {

// Metrics at 72 dots per inch: one pixel is one point.
const QFontMetricsF& Metrics(const std::string& name, double size, bool bold) {
    static std::map<std::tuple<std::string, double, bool>, std::unique_ptr<QFontMetricsF>> cache;
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    auto key = std::make_tuple(name, size, bold);
    auto it = cache.find(key);
    if (it == cache.end()) {
        QFont font(QString::fromStdString(name));
        font.setPointSizeF(size);
        font.setBold(bold);
        it = cache.emplace(key, std::make_unique<QFontMetricsF>(font, &device)).first;
    }
    return *it->second;
}

double TextWidth(const QFontMetricsF& metrics, const std::string& text) {
    return metrics.horizontalAdvance(QString::fromStdString(text));
}

// One line of one item of a band, relative to the band's top.
struct Fragment {
    double top = 0, bottom = 0;
    PageItem item;
};

struct MeasuredBand {
    double height = 0;
    std::vector<Fragment> fragments;
};

MeasuredBand Measure(const ReportDefinition& def, const Band& band, const std::vector<std::string>& texts) {
    MeasuredBand m;
    m.height = band.height;
    for (size_t i = 0; i < band.items.size(); ++i) {
        const Item& item = band.items[i];
        Fragment f;
        f.item.x = item.x;
        f.item.width = item.width;
        f.item.align = item.align;
        f.item.fontName = def.page.fontName;
        f.item.fontSize = item.fontSize > 0 ? item.fontSize : def.page.fontSize;
        f.item.bold = item.bold;
        if (item.type == Item::Type::Line || item.type == Item::Type::Box) {
            f.item.type = item.type == Item::Type::Line ? PageItem::Type::Line : PageItem::Type::Box;
            f.item.height = item.type == Item::Type::Box ? item.height : 0;
            f.top = item.y;
            f.bottom = item.y + f.item.height;
            m.height = std::max(m.height, f.bottom);
            m.fragments.push_back(f);
            continue;
        }
        const double lineHeight = LineHeight(f.item.fontName, f.item.fontSize, f.item.bold);
        std::vector<std::string> lines = WrapText(texts[i], f.item.fontName, f.item.fontSize, f.item.bold, item.width);
        for (size_t l = 0; l < lines.size(); ++l) {
            Fragment line = f;
            line.item.type = PageItem::Type::Text;
            line.item.text = lines[l];
            line.item.height = lineHeight;
            line.top = item.y + static_cast<double>(l) * lineHeight;
            line.bottom = line.top + lineHeight;
            m.height = std::max(m.height, line.bottom);
            m.fragments.push_back(std::move(line));
        }
    }
    return m;
}

// A band instance (or the part of it between cutTop and cutBottom) placed on a page at y.
struct Placement {
    int instance = -1;  // -1: a page band, held in `page`
    double y = 0;
    double cutTop = 0, cutBottom = 0;
};

class Layouter {
public:
    Layouter(const BandSequence& sequence, bool landscape) : s_(sequence), def_(sequence.Definition()) {
        const PageSpec& page = def_.page;
        // Portrait pages stand on their short side, landscape pages lie on their long side.
        const double shortSide = std::min(page.width, page.height), longSide = std::max(page.width, page.height);
        paperWidth_ = landscape ? longSide : shortSide;
        paperHeight_ = landscape ? shortSide : longSide;
        // A paper narrower than the definition's page (a landscape definition printed in portrait) gets the
        // whole layout scaled down to its width, as print programs fit a page that does not fit: the run is
        // laid out on a page of the definition's width and the paper's proportions, then made smaller.
        const double designWidth = page.landscape ? longSide : shortSide;
        scale_ = std::min(1.0, paperWidth_ / designWidth);
        height_ = paperHeight_ / scale_;
        const auto& instances = s_.Instances();
        const BandInstance* first = instances.empty() ? nullptr : &instances.front();
        headerHeight_ = PageBandHeight(BandKind::PageHeader, first);
        footerHeight_ = PageBandHeight(BandKind::PageFooter, first);
        bodyTop_ = page.marginTop + headerHeight_;
        bodyBottom_ = height_ - page.marginBottom - footerHeight_;
        if (bodyBottom_ - bodyTop_ < 1) bodyBottom_ = bodyTop_ + 1;
    }

    std::vector<ReportPage> Run(PageGeometry& geometry) {
        geometry.width = paperWidth_;
        geometry.height = paperHeight_;
        const auto& instances = s_.Instances();
        measured_.reserve(instances.size());
        for (const BandInstance& instance : instances)
            measured_.push_back(Measure(def_, s_.BandOf(instance), instance.texts));
        StartPage(-1);
        for (int i = 0; i < static_cast<int>(instances.size()); ++i) Place(i);
        return Materialise();
    }

private:
    double PageBandHeight(BandKind kind, const BandInstance* at) const {
        std::optional<BandInstance> band = s_.PageBand(kind, at, 0, 0);
        if (!band) return 0;
        return Measure(def_, s_.BandOf(*band), band->texts).height;
    }

    void StartPage(int next) {
        pages_.emplace_back();
        y_ = bodyTop_;
        body_ = false;
        if (next < 0) return;
        // Headers of the groups that go on, again at the top, then the column headings of a subreport
        // whose details go on.
        const BandInstance& instance = s_.Instances()[next];
        std::vector<int> headers;
        for (size_t level = 0; level < instance.openHeaders.size(); ++level) {
            const int header = instance.openHeaders[level];
            if (header >= 0 && header != next && s_.RepeatHeader(static_cast<int>(level) + 1))
                headers.push_back(header);
        }
        const int columns = instance.subreportHeader;
        if (columns >= 0 && columns != next && s_.BandOf(s_.Instances()[columns]).repeat) headers.push_back(columns);
        for (int header : headers) {
            const double h = measured_[header].height;
            if (y_ + h > bodyBottom_) break;
            pages_.back().push_back({header, y_, 0, h});
            y_ += h;
        }
    }

    // Group headers, and a subreport's report header that repeats: headings kept with what follows.
    bool IsHeading(int i) const {
        const BandInstance& instance = s_.Instances()[i];
        const Band& band = s_.BandOf(instance);
        return instance.scope == 0 ? band.kind == BandKind::GroupHeader : band.repeat;
    }

    // Group headers printed one after the other go on the page of the band that follows them: a page
    // never ends with headers and nothing of their group below them. A new page asked for anywhere in
    // the run (an inner group's new page) comes before its first header, and a run that does not fit
    // in the space left, with the band after it (its first line when it is taller than a page), moves
    // to the next page.
    void KeepHeadersWithNext(int first) {
        const auto& instances = s_.Instances();
        const int count = static_cast<int>(instances.size());
        int next = first;
        double need = 0;
        bool newPage = false;
        for (; next < count && IsHeading(next); ++next) {
            need += measured_[next].height;
            newPage = newPage || instances[next].newPageBefore;
        }
        if (next < count) {
            const MeasuredBand& m = measured_[next];
            newPage = newPage || instances[next].newPageBefore;
            double firstPart = m.height;
            if (m.height > bodyBottom_ - bodyTop_) {
                // A band taller than a page is split: its first line must come on the headers' page.
                for (const Fragment& f : m.fragments)
                    if (f.bottom > 0) firstPart = std::min(firstPart, f.bottom);
            }
            need += firstPart;
        }
        // The run's new pages are taken here, once, before its first header.
        keptThrough_ = std::min(next, count - 1);
        if (!body_) return;
        // A run that does not fit even on an empty page starts one too: as much of it as a page holds.
        if (newPage || y_ + need > bodyBottom_ + 1e-9) StartPage(first);
    }

    void Place(int i) {
        const BandInstance& instance = s_.Instances()[i];
        const MeasuredBand& m = measured_[i];
        if (i > keptThrough_ && IsHeading(i)) KeepHeadersWithNext(i);
        if (instance.newPageBefore && body_ && i > keptThrough_) StartPage(i);
        // A band that fits on a page moves whole to the next; a taller one starts here and is split.
        if (y_ + m.height > bodyBottom_ && body_ && m.height <= bodyBottom_ - bodyTop_) StartPage(i);
        double cutTop = 0;
        while (y_ + (m.height - cutTop) > bodyBottom_ + 1e-9) {
            // Split between two lines: the first line boundary that fits.
            double cut = cutTop + (bodyBottom_ - y_);
            for (bool moved = true; moved;) {
                moved = false;
                for (const Fragment& f : m.fragments)
                    if (f.top >= cutTop && f.top < cut && f.bottom > cut + 1e-9) {
                        cut = f.top;
                        moved = true;
                    }
            }
            if (cut <= cutTop + 1e-9) cut = cutTop + (bodyBottom_ - y_);  // one line taller than the page
            pages_.back().push_back({i, y_, cutTop, cut});
            body_ = true;
            cutTop = cut;
            StartPage(i);
        }
        pages_.back().push_back({i, y_, cutTop, m.height});
        y_ += m.height - cutTop;
        body_ = true;
    }

    void AddFragments(ReportPage& page, const MeasuredBand& m, double y, double cutTop, double cutBottom) {
        for (const Fragment& f : m.fragments) {
            // Each line of text, line and box goes on the part of the band in which it starts.
            const bool last = cutBottom >= m.height - 1e-9;
            if (f.top < cutTop - 1e-9 || (f.top >= cutBottom - 1e-9 && !(last && f.top <= cutBottom + 1e-9))) continue;
            PageItem item = f.item;
            item.x += def_.page.marginLeft;
            item.y = y + f.top - cutTop;
            page.items.push_back(std::move(item));
        }
    }

    std::vector<ReportPage> Materialise() {
        const int count = static_cast<int>(pages_.size());
        std::vector<ReportPage> pages(count);
        const auto& instances = s_.Instances();
        for (int p = 0; p < count; ++p) {
            const auto& placements = pages_[p];
            const BandInstance* first = nullptr;
            const BandInstance* last = nullptr;
            for (const Placement& placement : placements) {
                if (!first) first = &instances[placement.instance];
                last = &instances[placement.instance];
            }
            if (!first && !instances.empty()) first = last = &instances.back();
            if (auto header = s_.PageBand(BandKind::PageHeader, first, p + 1, count)) {
                const MeasuredBand m = Measure(def_, s_.BandOf(*header), header->texts);
                AddFragments(pages[p], m, def_.page.marginTop, 0, m.height);
            }
            for (const Placement& placement : placements) {
                const BandInstance& instance = instances[placement.instance];
                if (instance.usesPage) {
                    const MeasuredBand m = Measure(def_, s_.BandOf(instance), s_.Texts(instance, p + 1, count));
                    AddFragments(pages[p], m, placement.y, placement.cutTop, placement.cutBottom);
                } else {
                    AddFragments(pages[p], measured_[placement.instance], placement.y, placement.cutTop,
                                 placement.cutBottom);
                }
            }
            if (auto footer = s_.PageBand(BandKind::PageFooter, last, p + 1, count)) {
                const MeasuredBand m = Measure(def_, s_.BandOf(*footer), footer->texts);
                AddFragments(pages[p], m, height_ - def_.page.marginBottom - footerHeight_, 0, m.height);
            }
            if (scale_ < 1)
                for (PageItem& item : pages[p].items) {
                    item.x *= scale_;
                    item.y *= scale_;
                    item.width *= scale_;
                    item.height *= scale_;
                    item.fontSize *= scale_;
                }
        }
        return pages;
    }

    const BandSequence& s_;
    const ReportDefinition& def_;
    double paperWidth_ = 0, paperHeight_ = 0;
    double scale_ = 1;               // paper to layout: below 1 when the layout is made smaller to fit
    double height_ = 0;              // of the page the bands are laid out on
    double headerHeight_ = 0, footerHeight_ = 0;
    double bodyTop_ = 0, bodyBottom_ = 0;
    std::vector<MeasuredBand> measured_;
    std::vector<std::vector<Placement>> pages_;
    double y_ = 0;
    bool body_ = false;
    int keptThrough_ = -1;  // the last instance whose new page a run of group headers has taken
};

}  // namespace

double LineHeight(const std::string& fontName, double fontSize, bool bold) {
    return Metrics(fontName, fontSize, bold).height();
}

std::vector<std::string> WrapText(const std::string& text, const std::string& fontName, double fontSize, bool bold,
                                  double width) {
    const QFontMetricsF& metrics = Metrics(fontName, fontSize, bold);
    if (width <= 0 || TextWidth(metrics, text) <= width) return {text};
    std::vector<std::string> lines;
    std::string line;
    auto flushWord = [&](std::string word) {
        // A word wider than the box goes out between characters.
        while (TextWidth(metrics, word) > width && word.size() > 1) {
            size_t n = 1;
            while (n < word.size() && TextWidth(metrics, word.substr(0, n + 1)) <= width) ++n;
            lines.push_back(word.substr(0, n));
            word = word.substr(n);
        }
        line = word;
    };
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t space = text.find(' ', pos);
        if (space == std::string::npos) space = text.size();
        std::string word = text.substr(pos, space - pos);
        pos = space + 1;
        if (word.empty()) continue;
        if (line.empty()) {
            flushWord(word);
        } else if (TextWidth(metrics, line + " " + word) <= width) {
            line += " " + word;
        } else {
            lines.push_back(line);
            flushWord(word);
        }
    }
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

std::vector<ReportPage> LayOut(const BandSequence& sequence, bool landscape, PageGeometry& geometry) {
    return Layouter(sequence, landscape).Run(geometry);
}

}  // namespace report
