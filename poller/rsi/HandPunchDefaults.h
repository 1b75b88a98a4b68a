// The hand readers' five default menu passwords (Service, Setup, Management, Enrollment, Special), a
// setting of the installation rather than values built into the program: HORALIS.INI [HandPunch Defaults]
// "Service", "Setup", "Management", "Enrollment" and "Special", defaults "1" to "5".
#pragma once

#include <array>
#include <string>

namespace poller {

using TRsiPasswords = std::array<std::string, 5>;

inline constexpr const char* kHandPunchDefaultsSection = "HandPunch Defaults";
inline constexpr const char* kHandPunchPasswordKeys[5] = {"Service", "Setup", "Management", "Enrollment", "Special"};

// The setting, read now. When the five values are not five different texts of one to ten decimal digits,
// the built-in defaults are answered and one line saying so goes to standard error.
TRsiPasswords HandPunchDefaultPasswords();

}  // namespace poller
