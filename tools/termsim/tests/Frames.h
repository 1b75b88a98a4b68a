// Frames as docs/terminal-simulators.md describes them, built here for the tests (not by the engines' code).
#pragma once

#include <string>

namespace termsim::frames {

inline constexpr char SOH = 0x01, STX = 0x02, ETX = 0x03, EOT = 0x04, ACK = 0x06, NAK = 0x15, SUB = 0x1A, GS = 0x1D,
                      RS = 0x1E, US = 0x1F;

// Kronos: STX, function, two length digits, data, check high and low (48 + S div 16, 48 + S mod 16), ETX.
inline std::string Kronos(char function, const std::string& data) {
    std::string body = std::string(1, function) + static_cast<char>('0' + data.size() / 10) +
                       static_cast<char>('0' + data.size() % 10) + data;
    int sum = 0;
    for (const char c : body) sum += static_cast<unsigned char>(c);
    sum %= 256;
    return STX + body + static_cast<char>(48 + sum / 16) + static_cast<char>(48 + sum % 16) + ETX;
}

// Kronos select: "A" and the address padded to six digits.
inline std::string KronosSelect(int address) {
    const std::string digits = std::to_string(address);
    return Kronos('A', std::string(6 - digits.size(), '0') + digits);
}

// CMI: the address character, the check (XOR with bit 0x40) and the host's and the terminal's frames.
inline char CmiAddress(int address) { return static_cast<char>('0' + address); }
inline char CmiCheck(const std::string& bytes) {
    unsigned char x = 0;
    for (const char c : bytes) x ^= static_cast<unsigned char>(c);
    return static_cast<char>(x | 0x40);
}
inline std::string CmiSelect(int a) { return std::string{EOT, '0', CmiAddress(a), 'S', ETX}; }
inline std::string CmiPoll(int a) { return std::string{EOT, '0', CmiAddress(a), 'P', ETX}; }
inline std::string CmiData(int a, const std::string& command) {
    const std::string body = std::string{SOH, '0', CmiAddress(a), STX, '\\', 'J', CmiAddress(a), GS} + command + RS;
    return body + CmiCheck(body) + ETX;
}
inline std::string CmiMessage(int a, const std::string& message) {
    const std::string body = std::string{SOH, '0', CmiAddress(a), STX, '\\', 'J', CmiAddress(a), GS} + message;
    return body + CmiCheck(body) + ETX;
}

}  // namespace termsim::frames
