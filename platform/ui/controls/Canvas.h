// The drawing surface handed to owner-draw handlers: fill, text at a top-left point, text
// measurement and pen lines, with the font, brush and pen colours as properties. A canvas without
// a painter only measures (a control's canvas outside painting).
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

class QPainter;

namespace ui {

class Canvas {
public:
    explicit Canvas(const QFont& font);
    Canvas(QPainter& painter, const QFont& font);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    QFont Font;
    QColor FontColor = Qt::black;
    QColor BrushColor = Qt::white;
    QColor PenColor = Qt::black;

    bool CanDraw() const { return painter_ != nullptr; }

    // Fills the rectangle with the brush colour.
    void FillRect(const QRect& rect);
    // Draws text whose top-left corner is (x, y), in the font and font colour.
    void TextOut(int x, int y, const QString& text);
    // As TextOut, with nothing drawn outside clip.
    void TextRect(const QRect& clip, int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    void MoveTo(int x, int y);
    // Draws a line in the pen colour from the pen position to (x, y), which becomes the pen position.
    void LineTo(int x, int y);
    QPoint PenPos() const { return penPos_; }

    // Texts drawn so far that the painter's clip cut (what the grids report as cut headings).
    const std::vector<QString>& CutTexts() const { return cutTexts_; }

private:
    QPainter* painter_ = nullptr;
    std::vector<QString> cutTexts_;
    QPoint penPos_;
};

}  // namespace ui
