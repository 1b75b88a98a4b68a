// How the balance grids draw the hours column: the window draws the cell itself, right-aligned 3 pixels
// inside the cell's right edge and 2 pixels below its top, red for a negative balance and the window-text
// colour in the selected cell; an empty text leaves the cell cleared. The rule is plain; DrawBalanceCell
// applies it to a grid cell.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <string>

namespace ui {
class Canvas;
class TColumn;
class TDBGrid;
}  // namespace ui

namespace accruals {

struct BalanceCellLook {
    bool drawText = false;  // the display text is not empty
    QColor color;           // the text colour
};

// The look of an hours cell with this display text; normalColor is the grid's text colour for the cell.
BalanceCellLook BalanceCell(const std::string& displayText, bool selected, const QColor& normalColor);

// The top-left point of the text in the cell.
QPoint BalanceTextOrigin(const QRect& cell, int textWidth);

// OnDrawColumnCell of a balance grid: draws the ADETHours column as above, leaves other columns as drawn.
void DrawBalanceCell(ui::Canvas& canvas, const QRect& rect, ui::TColumn& column, const QString& text, unsigned state);

}  // namespace accruals
