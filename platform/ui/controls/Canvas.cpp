/*
 * Wraps an optional QPainter. Without one, the drawing calls do nothing (LineTo still moves the
 * pen) and only measuring works. While drawing, it records the texts whose extent leaves the
 * painter's clip.
 */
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
    const QFontMetrics metrics(Font);
    // Only non-blank text under a clip is checked. Its extent is the advance width by the font
    // height from (x, y), and any part outside the clip's bounding rectangle counts as cut.
    if (painter_->hasClipping() && !text.trimmed().isEmpty()) {
        const QRect clip = painter_->clipBoundingRect().toAlignedRect();
        const QRect extent(x, y, metrics.horizontalAdvance(text), metrics.height());
        if (!clip.contains(extent)) cutTexts_.push_back(text);
    }
    // Text is placed by its top-left corner, not its baseline.
    painter_->drawText(QPoint(x, y + metrics.ascent()), text);
}

void Canvas::TextRect(const QRect& clip, int x, int y, const QString& text) {
    if (!painter_) return;
    painter_->save();
    // The clip is intersected with any clip already set, so TextOut's cut check sees the narrower
    // area; save and restore keep that clip from reaching later drawing.
    painter_->setClipRect(clip, Qt::IntersectClip);
    TextOut(x, y, text);
    painter_->restore();
}

int Canvas::TextWidth(const QString& text) const { return QFontMetrics(Font).horizontalAdvance(text); }

// The height is the font's line height whatever the text.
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
