#include "reports/wizard/PageTitle.h"

#include <QFontInfo>
#include <QLabel>

namespace reports {

QLabel* NewPageTitle(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    // The font may be set in pixels; the point size it resolves to is always known.
    font.setPointSizeF(QFontInfo(font).pointSizeF() + 3);
    font.setBold(true);
    font.setUnderline(true);
    label->setFont(font);
    return label;
}

}  // namespace reports
