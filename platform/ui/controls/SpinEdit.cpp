/*
 * Keeps the spin box's range in step with MinValue and MaxValue and fires OnChange on every value
 * change.
 */
#include "platform/ui/controls/SpinEdit.h"

#include <limits>

#include "platform/ui/controls/Events.h"

namespace ui {

SpinEdit::SpinEdit(QWidget* parent) : QSpinBox(parent) {
    ApplyRange();
    connect(this, &QSpinBox::valueChanged, this, [this] { Fire(OnChange); });
}

void SpinEdit::SetMinValue(int value) {
    minValue_ = value;
    ApplyRange();
}

void SpinEdit::SetMaxValue(int value) {
    maxValue_ = value;
    ApplyRange();
}

void SpinEdit::ApplyRange() {
    if (minValue_ == 0 && maxValue_ == 0) {
        setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    } else {
        // A maximum below the minimum is raised to it: minimum 10, maximum 5 gives the range 10 to
        // 10.
        setRange(minValue_, std::max(minValue_, maxValue_));
    }
}

}  // namespace ui
