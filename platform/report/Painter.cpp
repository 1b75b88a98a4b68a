/*
 * Draws laid-out page items in points. Each page is painted under a scale from points to device
 * pixels, with lines, boxes and aligned text taken straight from the items' coordinates.
 * PaintDocument reuses one painter across a paged device and starts a new device page before each
 * page after the first.
 */
#include "platform/report/Painter.h"

#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include "platform/report/ReportDocument.h"

namespace report {

void PaintPage(const TReportDocument& document, int index, QPainter& painter, double dpiX, double dpiY) {
    painter.save();
    // Coordinates in points; fonts sized so that the device's own point conversion and the scale meet
    // (a preview paints at a zoomed resolution on a device of another).
    painter.scale(dpiX / 72.0, dpiY / 72.0);
    // The device already turns point sizes into pixels at its own logical dpi, and the painter's
    // scale enlarges them again, so the size is divided back. At 1200 dpi a 10 point font is set
    // to 0.6 points; the device makes that 10 pixels and the scale makes it 166.7, which is ten
    // points at 1200 dpi.
    const double fontScale = 72.0 / painter.device()->logicalDpiY();
    QPen pen(Qt::black);
    pen.setWidthF(0.5);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const PageItem& item : document.Pages().at(index).items) {
        switch (item.type) {
            case PageItem::Type::Line:
                // A line item is always horizontal: it runs along item.y for item.width points,
                // and its height is not used.
                painter.drawLine(QPointF(item.x, item.y), QPointF(item.x + item.width, item.y));
                break;
            case PageItem::Type::Box:
                painter.drawRect(QRectF(item.x, item.y, item.width, item.height));
                break;
            case PageItem::Type::Text: {
                QFont font(QString::fromStdString(item.fontName));
                font.setPointSizeF(item.fontSize * fontScale);
                font.setBold(item.bold);
                painter.setFont(font);
                // An item without a width reaches to the page's right edge.
                const double width = item.width > 0 ? item.width : document.PageWidth() - item.x;
                const int align = (item.align == Align::Right    ? Qt::AlignRight
                                   : item.align == Align::Center ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft) |
                                  Qt::AlignTop | Qt::TextDontClip;
                painter.drawText(QRectF(item.x, item.y, width, item.height), align, QString::fromStdString(item.text));
                break;
            }
        }
    }
    painter.restore();
}

void PaintPage(const TReportDocument& document, int index, QPaintDevice& device) {
    QPainter painter(&device);
    PaintPage(document, index, painter, device.logicalDpiX(), device.logicalDpiY());
}

void PaintDocument(const TReportDocument& document, QPagedPaintDevice& device) {
    QPainter painter(&device);
    const int count = static_cast<int>(document.Pages().size());
    for (int p = 0; p < count; ++p) {
        // The first page uses the page the painter opened with; every later one asks the device
        // for a new page first.
        if (p > 0) device.newPage();
        PaintPage(document, p, painter, device.logicalDpiX(), device.logicalDpiY());
    }
}

}  // namespace report
