// Platform colour integers (0x00BBGGRR, as INI files and tables store them) and the sixteen named
// colours that colour lists offer.
#pragma once

#include <QColor>
#include <QString>
#include <array>

namespace ui {

using TColor = int;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

struct NamedColor {
    const char* name;
    TColor value;
};

// In the order colour lists show them.
extern const std::array<NamedColor, 16> kNamedColors;

QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

}  // namespace ui
