/*
 * A Fusion-based proxy style that lays out and paints group boxes itself: the caption sits at a
 * fixed indent on the top edge, the frame starts at the caption's middle, and an etched double
 * line breaks around the caption. Every other control and sub-control goes to the base style.
 */
#include "platform/ui/FormStyle.h"

#include <QGroupBox>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>

namespace ui {
namespace {

constexpr int kCaptionIndent = 6;  // the caption's left edge from the box's
constexpr int kCaptionGap = 2;     // space on each side of the caption, where the frame line is left out

// A checkable box with no title still has a caption, made of its check box alone.
bool HasCaption(const QStyleOptionGroupBox& box) {
    return !box.text.isEmpty() || (box.subControls & QStyle::SC_GroupBoxCheckBox);
}

}  // namespace

TFormStyle::TFormStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

// Worked example with a 16-pixel font and no check box: the caption is 16 high, the frame starts 8
// below the top, and the contents start 17 below it, inset by 2 on the other sides unless the box
// is flat.
QRect TFormStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                 const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !box) return QProxyStyle::subControlRect(control, option, sub, widget);
    const QRect rect = box->rect;
    const int textHeight = box->fontMetrics.height();
    const bool flat = box->features & QStyleOptionFrame::Flat;
    const bool caption = HasCaption(*box);
    const int indicator =
        (box->subControls & SC_GroupBoxCheckBox)
            ? pixelMetric(PM_IndicatorWidth, option, widget) + pixelMetric(PM_CheckBoxLabelSpacing, option, widget)
            : 0;
    const int indicatorHeight = indicator ? pixelMetric(PM_IndicatorHeight, option, widget) : 0;
    // With a check box, the caption band is as tall as the taller of the text and the indicator.
    const int captionHeight = caption ? std::max(textHeight, indicatorHeight) : 0;
    switch (sub) {
        case SC_GroupBoxFrame:
            return rect.adjusted(0, captionHeight / 2, 0, 0);
        case SC_GroupBoxContents:
            return rect.adjusted(flat ? 0 : 2, caption ? captionHeight + 1 : 2, flat ? 0 : -2, flat ? 0 : -2);
        case SC_GroupBoxCheckBox:
            if (!indicator) return {};
            // The indicator is centred in the caption band. For example, a band 16 high with a
            // 13-pixel indicator puts it 1 pixel below the top after integer division.
            return QRect(rect.left() + kCaptionIndent, rect.top() + (captionHeight - indicatorHeight) / 2,
                         pixelMetric(PM_IndicatorWidth, option, widget), indicatorHeight);
        case SC_GroupBoxLabel: {
            if (box->text.isEmpty()) return {};
            // TextShowMnemonic keeps a mnemonic '&' from counting toward the width.
            const int width = box->fontMetrics.size(Qt::TextShowMnemonic, box->text).width();
            // The label starts after the indicator and its spacing, so text and check box line up
            // at the same indent.
            return QRect(rect.left() + kCaptionIndent + indicator, rect.top(), width, captionHeight);
        }
        default:
            return QProxyStyle::subControlRect(control, option, sub, widget);
    }
}

QSize TFormStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                                   const QWidget* widget) const {
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    // Only a real QGroupBox with an option is sized here. The box is made wide enough for its
    // caption, which is the indent, the trimmed title and, when checkable, the indicator; it is 4
    // pixels taller than its contents.
    if (type != CT_GroupBox || !box || !option) return QProxyStyle::sizeFromContents(type, option, contents, widget);
    int width = kCaptionIndent + option->fontMetrics.size(Qt::TextShowMnemonic, box->title().trimmed()).width();
    if (box->isCheckable())
        width += pixelMetric(PM_IndicatorWidth, option, widget) + pixelMetric(PM_CheckBoxLabelSpacing, option, widget);
    return QSize(width, contents.height() + 4);
}

void TFormStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !box) return QProxyStyle::drawComplexControl(control, option, painter, widget);
    // save and restore undo the clip region and pens set below.
    painter->save();
    const QRect label = subControlRect(control, option, SC_GroupBoxLabel, widget);
    const QRect check = subControlRect(control, option, SC_GroupBoxCheckBox, widget);
    if (box->subControls & SC_GroupBoxFrame) {
        const QRect frame = subControlRect(control, option, SC_GroupBoxFrame, widget);
        // The frame line stops on both sides of the caption.
        const QRect caption = label.united(check).adjusted(-kCaptionGap, 0, kCaptionGap, 0);
        if (caption.isValid()) {
            QRegion region(box->rect);
            // The cut-out band is 2 pixels high, the height of the shadow and light lines at the
            // frame's top.
            region -= QRect(caption.left(), frame.top(), caption.width(), 2);
            painter->setClipRegion(region);
        }
        // An etched line: a shadow line with a light one inside it.
        const bool flat = box->features & QStyleOptionFrame::Flat;
        painter->setPen(box->palette.color(QPalette::Mid));
        if (flat)
            painter->drawLine(frame.left(), frame.top(), frame.right(), frame.top());
        else
            painter->drawRect(frame.adjusted(0, 0, -2, -2));
        painter->setPen(box->palette.color(QPalette::Light));
        if (flat)
            painter->drawLine(frame.left(), frame.top() + 1, frame.right(), frame.top() + 1);
        else
            painter->drawRect(frame.adjusted(1, 1, -1, -1));
        // Clipping is switched off before the caption is drawn, so the text is not cut by the
        // frame's gap region.
        painter->setClipping(false);
    }
    if ((box->subControls & SC_GroupBoxLabel) && !box->text.isEmpty()) {
        // An invalid text colour falls back to the palette's window text colour.
        const QColor color = box->textColor.isValid() ? box->textColor : box->palette.color(QPalette::WindowText);
        QPalette palette = box->palette;
        palette.setColor(QPalette::WindowText, color);
        proxy()->drawItemText(painter, label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette,
                              box->state & State_Enabled, box->text, QPalette::WindowText);
    }
    if (box->subControls & SC_GroupBoxCheckBox) {
        QStyleOptionButton indicator;
        // Only the common option fields (state, palette, direction) come from the group box, so
        // the check state follows box->state. The rect is then replaced with the check box area.
        indicator.QStyleOption::operator=(*box);
        indicator.rect = check;
        proxy()->drawPrimitive(PE_IndicatorCheckBox, &indicator, painter, widget);
    }
    painter->restore();
}

}  // namespace ui
