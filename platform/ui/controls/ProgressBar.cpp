/*
 * Starts the bar at 0 in a range of 0 to 100 with no text, and SetPosition keeps each position
 * within the range.
 */
#include "platform/ui/controls/ProgressBar.h"

#include <algorithm>

namespace ui {

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(false);
    setRange(0, 100);
    setValue(0);
}

void ProgressBar::SetPosition(int position) {
    // max() keeps the upper bound at least the minimum, as std::clamp requires; with 0 to 100, 130
    // becomes 100.
    setValue(std::clamp(position, minimum(), std::max(minimum(), maximum())));
}

}  // namespace ui
