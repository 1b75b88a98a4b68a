// The data-aware label: shows its field's text, nothing while unbound or inactive.
#pragma once

#include <QLabel>
#include <string>

#include "platform/ui/dbcontrols/FieldControl.h"

namespace ui {

class TDBText : public QLabel, public FieldControl {
    Q_OBJECT

public:
    explicit TDBText(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
};

}  // namespace ui
