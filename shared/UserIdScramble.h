// The suite's user-id scramble and its inverse. Stored user ids (SYS_ACCESS, ACCESS_FIELDS, ACCESS_DEPT,
// PROFILE_NAME) hold the scrambled form; the logged-in id is scrambled before it is compared with them.
//
// The character at position i (from 0) moves by
//     offset(i) = multiple * (i div divisor1) + (i div divisor2) - amount      (modulo 256).
// The four constants must equal those of the suite's outside main program, which writes the stored ids,
// so they are one setting of the installation: HORALIS.INI [User Id Scramble] "Constants" =
// "multiple,divisor1,divisor2,amount", read once per process; without it the defaults below hold.
#pragma once

#include <string>
#include <string_view>

namespace shared {

struct ScrambleConstants {
    int multiple = 2;
    int divisor1 = 3;
    int divisor2 = 2;
    int amount = 1;

    bool operator==(const ScrambleConstants&) const = default;
};

// Parses "multiple,divisor1,divisor2,amount"; raises rtl::Exception on anything else or a divisor below 1.
ScrambleConstants ParseScrambleConstants(std::string_view text);

// Reads the setting now from the Windows directory of the current installation root.
ScrambleConstants ReadScrambleConstants();

// The setting, read at the first call and kept for the life of the process.
const ScrambleConstants& ScrambleSetting();

// The scrambled form of userId: same length up to its first character of code 0, where it stops.
std::string ToAngou(std::string_view userId, const ScrambleConstants& constants);
std::string ToAngou(std::string_view userId);

// The inverse: moves every character back by the same position-dependent offset.
std::string UnscrambleUserId(std::string_view scrambled, const ScrambleConstants& constants);
std::string UnscrambleUserId(std::string_view scrambled);

}  // namespace shared
