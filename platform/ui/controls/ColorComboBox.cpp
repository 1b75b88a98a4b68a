/*
 * Fills a drop-down list with the named colours in table order. Each item gets a 14-pixel swatch
 * and keeps its colour integer as item data, which Selected and SetSelected match against.
 */
#include "platform/ui/controls/ColorComboBox.h"

#include <QPixmap>

namespace ui {

ColorComboBox::ColorComboBox(QWidget* parent) : ComboBox(parent, ComboStyle::DropDownList) {
    for (const NamedColor& c : kNamedColors) {
        QPixmap swatch(14, 14);
        swatch.fill(ToQColor(c.value));
        AddItem(c.name, c.value);
        setItemIcon(Count() - 1, swatch);
    }
    // Nothing is chosen at first, so Selected answers black until a choice.
    SetItemIndex(-1);
}

TColor ColorComboBox::Selected() const { return ItemIndex() < 0 ? clBlack : ItemData(ItemIndex()); }

void ColorComboBox::SetSelected(TColor color) {
    for (int i = 0; i < Count(); ++i) {
        if (ItemData(i) == color) {
            SetItemIndex(i);
            return;
        }
    }
    SetItemIndex(-1);
}

}  // namespace ui
