// Helpers that the terminal poller and the employee terminal settings editor share word for word:
// padding a text to a length, and the error and warning boxes with one OK button.
#pragma once

#include <string>

namespace shared {

// Sides of PadString.
inline constexpr int kPadLeft = 0;
inline constexpr int kPadRight = 1;

// Adds padChar on the left (side kPadLeft) or on the right (any other side) until the text has at least
// `length` characters; a longer text comes back as it is.
std::string PadString(const std::string& value, int length, char padChar, int side);

// Modal message boxes with an error or a warning symbol and one OK button.
void ErrorBox(const std::string& msg);
void WarningBox(const std::string& msg);

}  // namespace shared
