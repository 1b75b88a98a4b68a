/*
 * Holds one text under a format tag; reads return it only for the matching tag, and tag 0 never
 * counts as content.
 */
#include "poller/data/TClip.h"

namespace poller {

void TClip::SetText(uint8_t format, const std::string& text) {
    stream_.clear();
    format_ = format;
    stream_ = text;
}

bool TClip::HasFormat(uint8_t format) const { return format_ != 0 && format_ == format; }

void TClip::GetText(uint8_t format, std::string& text) const {
    text.clear();
    if (format_ == format) text = stream_;
}

}  // namespace poller
