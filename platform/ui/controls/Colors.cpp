/*
 * Holds the named-colour table and converts colour integers to and from QColor.
 */
#include "platform/ui/controls/Colors.h"

namespace ui {

const std::array<NamedColor, 16> kNamedColors = {{
    {"Black", clBlack},
    {"Maroon", clMaroon},
    {"Green", clGreen},
    {"Olive", clOlive},
    {"Navy", clNavy},
    {"Purple", clPurple},
    {"Teal", clTeal},
    {"Gray", clGray},
    {"Silver", clSilver},
    {"Red", clRed},
    {"Lime", clLime},
    {"Yellow", clYellow},
    {"Blue", clBlue},
    {"Fuchsia", clFuchsia},
    {"Aqua", clAqua},
    {"White", clWhite},
}};

// The low byte is red and bits 16 to 23 are blue, so clRed 0x0000FF gives QColor(255, 0, 0). Bits
// above 23, and alpha on the way back, are dropped.
QColor ToQColor(TColor color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

TColor FromQColor(const QColor& color) { return color.red() | (color.green() << 8) | (color.blue() << 16); }

}  // namespace ui
