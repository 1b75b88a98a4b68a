/*
 * Works out the colour of an hours cell from its text and draws the text right-aligned in the
 * balance grids' ADETHours column.
 */
#include "accruals/app/AcrlBalanceCell.h"

#include <cstdlib>

#include "platform/rtl/StringUtils.h"
#include "platform/ui/controls/Canvas.h"
#include "platform/ui/dbcontrols/TDBGrid.h"

namespace accruals {

BalanceCellLook BalanceCell(const std::string& displayText, bool selected, const QColor& normalColor) {
    BalanceCellLook look;
    look.drawText = !displayText.empty();
    look.color = normalColor;
    const std::string text = rtl::Trim(displayText);
    // Text that does not start with a number parses as 0 and keeps the normal colour; for example,
    // " -2.50" trims to "-2.50", parses to -2.5 and turns red.
    const double value = text.empty() ? 0 : std::strtod(text.c_str(), nullptr);
    if (!text.empty() && value < 0) look.color = Qt::red;
    // Selection overrides the red of a negative balance.
    if (selected) look.color = Qt::black;  // the window-text colour
    return look;
}

QPoint BalanceTextOrigin(const QRect& cell, int textWidth) {
    // Example: a cell at x 10, 100 wide, with text 40 wide puts the text at x 10+100-3-40 = 67 and
    // at y plus 2.
    return {cell.x() + cell.width() - 3 - textWidth, cell.y() + 2};
}

void DrawBalanceCell(ui::Canvas& canvas, const QRect& rect, ui::TColumn& column, const QString& text, unsigned state) {
    if (column.FieldName() != "ADETHours") return;
    const BalanceCellLook look = BalanceCell(text.toStdString(), state & ui::gdSelected, canvas.FontColor);
    // The cell is cleared first, so an empty text leaves it blank.
    canvas.FillRect(rect);
    if (!look.drawText) return;
    canvas.FontColor = look.color;
    const QPoint origin = BalanceTextOrigin(rect, canvas.TextWidth(text));
    canvas.TextRect(rect, origin.x(), origin.y(), text);
}

}  // namespace accruals
