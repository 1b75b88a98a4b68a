// The Kronos clocks' frames: STX, function character, data length in two digits, data, two check characters
// (48 + S div 16, 48 + S mod 16, S the byte sum of function, length and data modulo 256), ETX. And the error
// texts a clock answers in place of data.
#pragma once

#include <string>

namespace poller::kronos {

inline constexpr char STX = '\x02';
inline constexpr char ETX = '\x03';
inline constexpr char SUB = '\x1A';
// 1 January 1985 as a day number counted from 30 December 1899: the clocks count days from it.
inline constexpr int kDayBase = 31048;
// The reply time-out in ticks of 55 ms.
inline constexpr int kReplyTicks = 90;

std::string BuildFrame(char function, const std::string& data);
// Accepts a frame (with or without its STX and ETX) whose length digits count its data and whose last two
// characters are its check.
bool CheckFrame(const std::string& frame);

// Where the last frame of a receive buffer starts: the last STX before its last ETX (0 when the buffer
// holds no such frame). What stands before it is a late reply or line noise.
size_t LastFrameStart(const std::string& buffer);

// The most data characters a frame's two-digit length can tell.
inline constexpr size_t kMaxFrameData = 99;

// The employee download command "11#" plus an employee line "badge#name#…", its name cut at the end so that
// the command fits a frame's data. nameKept is how many characters of the name were kept when it was cut,
// std::string::npos when the command fitted as it was.
std::string EmployeeCommand(const std::string& employeeLine, size_t& nameKept);

// The sequence digit after and before `digit`, wrapping 9 to 0 and 0 to 9.
inline int NextDigit(int digit) { return digit >= 9 ? 0 : digit + 1; }
inline int PreviousDigit(int digit) { return digit <= 0 ? 9 : digit - 1; }

// The code and message of a clock's error text: "ERROR 19" is 19 and "EMPLOYEE FILE FULL"; a text without
// "ERROR", or without a number after it, is code 0.
void KronosError(const std::string& errorText, int& code, std::string& message);

}  // namespace poller::kronos
