#include "reports/PageParts.h"

#include <QLabel>
#include <QPushButton>

namespace reports {

QLabel* PageTitleLabel(const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setUnderline(true);
    label->setFont(font);
    return label;
}

QPushButton* ListMoveButton(const QString& caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedWidth(56);
    return button;
}

}  // namespace reports
