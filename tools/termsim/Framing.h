// What the simulators' line protocols share: the frame delimiters and a prefix test for commands.
#pragma once

#include <string>

namespace termsim {

constexpr char STX = 0x02;
constexpr char ETX = 0x03;

inline bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace termsim
