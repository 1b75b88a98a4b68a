// The dialog's four status lines: each text goes into the next line; once all four are written, the lines move
// up by one and the text goes into the last.
#pragma once

#include <array>
#include <string>

namespace poller {

class TStatusLines {
public:
    void Clear();
    void Add(const std::string& text);
    // Line 1 to 4.
    const std::string& Line(int number) const { return lines_.at(static_cast<size_t>(number - 1)); }
    int Index() const { return index_; }

private:
    std::array<std::string, 4> lines_;
    int index_ = 1;  // the next line to write, 1 to 5
};

}  // namespace poller
