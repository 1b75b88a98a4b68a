// TRkTabbedListBox: a list box whose items may hold tab characters that line up on tab stops, and that can
// scroll horizontally over a given extent. Tab stops are given in dialog units (four to an average
// character width, as the tab-stop list sends them); without tab stops a tab goes to the next multiple of
// eight average characters.
#pragma once

#include <QStyledItemDelegate>
#include <cstdint>
#include <vector>

#include "platform/ui/controls/ListBox.h"

namespace ui {

class TRkTabbedListBox : public ListBox {
    Q_OBJECT

public:
    explicit TRkTabbedListBox(QWidget* parent = nullptr);

    // Width in pixels the items may scroll over (0: the items' own width).
    uint16_t HorzExtent() const { return horzExtent_; }
    void SetHorzExtent(uint16_t extent);
    bool HorzScrollBar() const { return horzScrollBar_; }
    void SetHorzScrollBar(bool shown);

    // The tab stops in dialog units; the box repaints.
    void SetTabStops(const std::vector<int32_t>& dialogUnits);
    const std::vector<int32_t>& TabStops() const { return tabStops_; }
    // The pixel position of each part of an item's text, from its left edge.
    std::vector<int> PartPositions(const QString& text) const;

private:
    class Delegate;
    int TabStopPixels(int32_t dialogUnits) const;

    uint16_t horzExtent_ = 0;
    bool horzScrollBar_ = false;
    std::vector<int32_t> tabStops_;
};

}  // namespace ui
