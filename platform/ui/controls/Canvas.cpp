#include "platform/ui/controls/Canvas.h"

#include <QFontMetrics>
#include <QPainter>

namespace ui {

Canvas::Canvas(const QFont& font) : Font(font) {}

Canvas::Canvas(QPainter& painter, const QFont& font) : Font(font), painter_(&painter) {}

void Canvas::FillRect(const QRect& rect) {
    if (painter_) painter_->fillRect(rect, BrushColor);
}

void Canvas::TextOut(int x, int y, const QString& text) {
    if (!painter_) return;
    painter_->setFont(Font);
    painter_->setPen(FontColor);
    // Text is placed by its top-left corner, not its baseline.
    painter_->drawText(QPoint(x, y + QFontMetrics(Font).ascent()), text);
}

void Canvas::TextRect(const QRect& clip, int x, int y, const QString& text) {
    if (!painter_) return;
    painter_->save();
    painter_->setClipRect(clip, Qt::IntersectClip);
    TextOut(x, y, text);
    painter_->restore();
}

int Canvas::TextWidth(const QString& text) const { return QFontMetrics(Font).horizontalAdvance(text); }

int Canvas::TextHeight(const QString& text) const {
    (void)text;
    return QFontMetrics(Font).height();
}

void Canvas::MoveTo(int x, int y) { penPos_ = QPoint(x, y); }

void Canvas::LineTo(int x, int y) {
    if (painter_) {
        painter_->setPen(PenColor);
        painter_->drawLine(penPos_, QPoint(x, y));
    }
    penPos_ = QPoint(x, y);
}

}  // namespace ui
