// The main window's private clipboard: a memory stream with a format tag (0 = empty). The Assignments
// page keeps lists of employee numbers in it under format 1.
#pragma once

#include <cstdint>
#include <string>

namespace poller {

class TClip {
public:
    // Clears the stream, stores the format and writes the text's characters.
    void SetText(uint8_t format, const std::string& text);
    // True when the stored format is not 0 and equals format.
    bool HasFormat(uint8_t format) const;
    // The whole content when the stored format equals format, else an empty text.
    void GetText(uint8_t format, std::string& text) const;

private:
    uint8_t format_ = 0;
    std::string stream_;
};

}  // namespace poller
