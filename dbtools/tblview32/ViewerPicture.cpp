#include "dbtools/tblview32/ViewerPicture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace tblview32 {

QPixmap ViewerPicture(int width, int height) {
    QPixmap picture(width, height);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, QColor(0, 48, 112));
    gradient.setColorAt(1, QColor(0, 120, 180));
    painter.fillRect(picture.rect(), gradient);
    // A small table: a title row and three rows of cells.
    const int cell = height / 8;
    const QRect grid(width - 4 * cell - cell / 2, cell, 4 * cell, 4 * cell);
    painter.fillRect(grid, Qt::white);
    painter.fillRect(QRect(grid.left(), grid.top(), grid.width(), cell), QColor(192, 192, 192));
    painter.setPen(QColor(0, 48, 112));
    for (int i = 0; i <= 4; ++i) {
        painter.drawLine(grid.left(), grid.top() + i * cell, grid.right(), grid.top() + i * cell);
        painter.drawLine(grid.left() + i * cell, grid.top(), grid.left() + i * cell, grid.bottom());
    }
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(height / 5);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(cell / 2, height - height / 3 - cell / 2, width - cell, height / 3),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TblView 32"));
    return picture;
}

}  // namespace tblview32
