// Port settings and the mapping of "Com n" onto a device.
//
// The five line settings of a port (COM number, baud rate, parity, data bits, stop bits), their termios
// form, the reply-timer unit (ticks of 55 ms) and where "Com n" leads: HORALIS.INI [Serial Ports] "Com1" to
// "Com4", read at each open. A Linux path ("/dev/ttyUSB0") is used as it is, a Windows-form path goes through
// the installation's drive mapping, "peer:<name>" names an in-process peer (LinePeer.h), and a missing
// value means /dev/ttyS0 to /dev/ttyS3.
#pragma once

#include <termios.h>

#include <cstdint>
#include <string>
#include <vector>

namespace comm {

enum class TParity { pNone, pOdd, pEven };

struct TComSettings {
    int ComNumber = 1;  // 1 to 4
    int Baud = 9600;
    TParity Parity = TParity::pNone;
    int DataBits = 7;  // 7 or 8
    int StopBits = 1;  // 1 or 2
};

// Every baud rate a port accepts, lowest first.
const std::vector<int>& SupportedBaudRates();

// Raises EComError naming the port when a setting lies outside the port's range.
void CheckSettings(const TComSettings& settings);

// Puts the settings into `tio` in raw mode: no echo, no canonical input, no CR or LF translation, no flow
// control, CLOCAL and CREAD, reads that never block in the driver (VMIN 0, VTIME 0).
void ApplySettings(const TComSettings& settings, termios& tio);

// "Com 1".
std::string PortName(int comNumber);

// Where "Com n" leads now: the value of HORALIS.INI [Serial Ports] "Com<n>" mapped to a Linux path, or the
// "peer:<name>" text as it stands. Raises EComError for a COM number outside 1 to 4.
std::string DevicePath(int comNumber);
// The peer name of a "peer:<name>" device text, or "" for any other.
std::string PeerName(const std::string& device);

// Timer-trigger ticks (55 ms) for a time in seconds: seconds x 1675 / 92, rounded down.
int32_t SecondsToTicks(int32_t seconds);
// Milliseconds that a number of ticks stands for (55 each).
uint32_t TicksToMilliseconds(int32_t ticks);

}  // namespace comm
