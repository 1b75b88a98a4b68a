// The style every form is drawn with: Fusion (the same on every machine), with group boxes as the class
// library draws them: the caption stands on the frame's top line instead of above it, so that a group box
// of a given height holds as much as the forms expect of it.
#pragma once

#include <QProxyStyle>

namespace ui {

class TFormStyle : public QProxyStyle {
    Q_OBJECT

public:
    TFormStyle();

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
    // A group box is at least as wide as its caption, which may run to its right edge.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
};

}  // namespace ui
