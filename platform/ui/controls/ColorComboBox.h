// A colour list: the sixteen named colours with a swatch each, chosen and set as platform colour
// integers.
#pragma once

#include "platform/ui/controls/Colors.h"
#include "platform/ui/controls/ComboBox.h"

namespace ui {

class ColorComboBox : public ComboBox {
    Q_OBJECT

public:
    explicit ColorComboBox(QWidget* parent = nullptr);

    // The chosen colour; black when nothing is chosen.
    TColor Selected() const;
    // Chooses the named colour of that value; a value that is not one of them chooses nothing.
    void SetSelected(TColor color);
};

}  // namespace ui
