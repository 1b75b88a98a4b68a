#include "reports/wizard/ListMoveButton.h"

#include <QPushButton>

namespace reports {

QPushButton* ListMoveButton(const QString& caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedWidth(56);
    return button;
}

}  // namespace reports
