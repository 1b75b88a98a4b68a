/*
 * Four lines and a 1-based write index; Add scrolls once the index reaches 5.
 */
#include "poller/com/StatusLines.h"

namespace poller {

void TStatusLines::Clear() {
    lines_.fill("");
    index_ = 1;
}

void TStatusLines::Add(const std::string& text) {
    if (index_ >= 5) {
        lines_[0] = lines_[1];
        lines_[1] = lines_[2];
        lines_[2] = lines_[3];
        lines_[3].clear();
        index_ = 4;
    }
    lines_[static_cast<size_t>(index_ - 1)] = text;
    ++index_;
}

}  // namespace poller
