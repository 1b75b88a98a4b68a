/*
 * Draws list box items that contain tabs as separate parts placed at tab-stop positions.
 * PartPositions turns the tab stops, given in dialog units, into pixel offsets for each
 * tab-separated part, and the item delegate uses those offsets both to paint and to size each
 * item. An item's size hint is at least HorzExtent wide, which is what lets the view scroll
 * horizontally by pixels over that extent.
 */
#include "platform/ui/controls/TabbedListBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace ui {
namespace {

constexpr int kMargin = 2;
constexpr int kDefaultTabUnits = 32;  // eight average characters

// The average character width of the box's font (the width of the Latin letters' mean, as dialog units
// count it).
int AverageCharWidth(const QFontMetrics& metrics) {
    static const QString letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // The 52 letters are measured together: dividing by 26 gives twice the average width, and
    // adding one before halving rounds it. Example: 364 pixels gives 364 / 26 = 14, then (14 + 1)
    // / 2 = 7; a result below 1 is raised to 1.
    return std::max(1, (metrics.horizontalAdvance(letters) / 26 + 1) / 2);
}

}  // namespace

class TRkTabbedListBox::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TRkTabbedListBox& box) : QStyledItemDelegate(&box), box_(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // The style draws the background, selection and focus without text, and the parts are then
        // drawn at their tab positions over it.
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        painter->save();
        // Selected items use the highlighted text colour so the parts stay readable on the
        // selection background.
        painter->setPen(
            opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        const QStringList parts = text.split('\t');
        const std::vector<int> positions = box_.PartPositions(text);
        for (int i = 0; i < parts.size(); ++i) {
            QRect rect = opt.rect;
            rect.setLeft(opt.rect.left() + kMargin + positions[i]);
            painter->drawText(rect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, parts[i]);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        const QStringList parts = text.split('\t');
        const std::vector<int> positions = box_.PartPositions(text);
        // split always returns at least one part, so back() is valid; the width runs to the end of
        // the last part plus both margins.
        const int width = kMargin * 2 + positions.back() + box_.fontMetrics().horizontalAdvance(parts.back());
        size.setWidth(std::max<int>(width, box_.HorzExtent()));
        return size;
    }

private:
    TRkTabbedListBox& box_;
};

TRkTabbedListBox::TRkTabbedListBox(QWidget* parent) : ListBox(parent) {
    setItemDelegate(new Delegate(*this));
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TRkTabbedListBox::SetHorzExtent(uint16_t extent) {
    if (extent == horzExtent_) return;
    horzExtent_ = extent;
    // Item sizes are recomputed so the new minimum width takes effect at once.
    doItemsLayout();
    viewport()->update();
}

void TRkTabbedListBox::SetHorzScrollBar(bool shown) {
    if (shown == horzScrollBar_) return;
    horzScrollBar_ = shown;
    setHorizontalScrollBarPolicy(shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TRkTabbedListBox::SetTabStops(const std::vector<int32_t>& dialogUnits) {
    tabStops_ = dialogUnits;
    doItemsLayout();
    viewport()->update();
}

int TRkTabbedListBox::TabStopPixels(int32_t dialogUnits) const {
    // Four dialog units to an average character; widened to 64 bits so large unit values do not
    // overflow before the division. Example: 32 units with an average width of 7 gives 32 * 7 / 4
    // = 56 pixels.
    return static_cast<int>(static_cast<int64_t>(dialogUnits) * AverageCharWidth(fontMetrics()) / 4);
}

std::vector<int> TRkTabbedListBox::PartPositions(const QString& text) const {
    const QStringList parts = text.split('\t');
    const QFontMetrics metrics = fontMetrics();
    std::vector<int> positions;
    int x = 0;
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            // The first tab stop right of the text so far; past the last one, the next default stop after it.
            int stop = -1;
            for (int32_t units : tabStops_) {
                const int pixels = TabStopPixels(units);
                // The stop must lie strictly right of the text, so a part ending exactly on a stop
                // moves on to the next one.
                if (pixels > x) {
                    stop = pixels;
                    break;
                }
            }
            if (stop < 0) {
                const int step = TabStopPixels(kDefaultTabUnits);
                const int base = tabStops_.empty() ? 0 : TabStopPixels(tabStops_.back());
                // Example: with one stop at 70 pixels, a step of 56 and text ending at 84, the
                // stop is 70 + (14 / 56 + 1) * 56 = 126.
                stop = base + ((std::max(0, x - base) / step) + 1) * step;
            }
            x = stop;
        }
        positions.push_back(x);
        x += metrics.horizontalAdvance(parts[i]);
    }
    return positions;
}

}  // namespace ui
