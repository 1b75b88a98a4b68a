// The CMI 1600 terminals' frames. The host selects a terminal (EOT "0" A "S" ETX), polls it for a message
// (EOT "0" A "P" ETX) and sends it data (SOH "0" A STX "\" "J" A data check ETX); A is the address character,
// "0" plus the address ("0" to "9", then ":" onwards up to "O" for 31). The check is the XOR of every byte
// from SOH through the last data byte with bit 0x40 set, so it is never a control character.
#pragma once

#include <optional>
#include <string>

namespace poller::cmi {

inline constexpr char SOH = 0x01;
inline constexpr char STX = 0x02;
inline constexpr char ETX = 0x03;
inline constexpr char EOT = 0x04;
inline constexpr char ACK = 0x06;
inline constexpr char NAK = 0x15;
inline constexpr char GS = 0x1D;  // start of a message's data
inline constexpr char RS = 0x1E;  // field separator
inline constexpr char US = 0x1F;  // date-time separator

// The address character of an address 0 to 31; raises rtl::Exception "Invalid terminal address." otherwise.
char AddressChar(int address);

// The XOR of the bytes with bit 0x40 set.
char FrameCheck(const std::string& bytes);

std::string SelectFrame(char address);
std::string PollFrame(char address);
std::string DataFrame(char address, const std::string& data);
// The data of a command frame: GS, the command, RS.
std::string CommandData(const std::string& command);

// The message of a frame the terminal sent, when the buffer holds SOH and then STX and ETX and the character
// just before the first ETX after SOH is the check of the bytes from SOH up to it: the text after the first
// GS up to the check (empty without a GS). Bytes before SOH are noise and ignored. nullopt when the frame is
// not accepted.
std::optional<std::string> AcceptedMessage(const std::string& buffer);

// How many bytes stand before the buffer's first SOH (0 without one).
size_t NoiseBeforeFrame(const std::string& buffer);

// A message as a log line shows it: RS, US and GS as "<RS>", "<US>" and "<GS>", other control characters
// as "<xx>" in hexadecimal.
std::string VisibleText(const std::string& message);

}  // namespace poller::cmi
