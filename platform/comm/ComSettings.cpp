/*
 * Validates the five line settings, turns them into termios flags and speeds, resolves a COM
 * number to a device path or peer text, and converts between seconds, 55 ms ticks and
 * milliseconds. kBauds is the one list of accepted rates: CheckSettings, ApplySettings and
 * SupportedBaudRates all read it, so a rate added there is accepted, applied and offered alike.
 */
#include "platform/comm/ComSettings.h"

#include <algorithm>

#include "platform/comm/ComError.h"
#include "platform/win/IniFile.h"
#include "platform/win/Paths.h"

namespace comm {

namespace {

struct BaudEntry {
    int baud;
    speed_t speed;
};

const BaudEntry kBauds[] = {{300, B300},   {600, B600},     {1200, B1200},   {2400, B2400},   {4800, B4800},
                            {9600, B9600}, {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}};

// Returns B0 for a rate not in kBauds; CheckSettings treats B0 as unsupported, so after a check
// ApplySettings only sees listed rates.
speed_t SpeedOf(int baud) {
    for (const BaudEntry& entry : kBauds)
        if (entry.baud == baud) return entry.speed;
    return B0;
}

constexpr const char* kDefaultDevices[] = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
constexpr const char* kPeerPrefix = "peer:";

}  // namespace

const std::vector<int>& SupportedBaudRates() {
    static const std::vector<int> rates = [] {
        std::vector<int> list;
        for (const BaudEntry& entry : kBauds) list.push_back(entry.baud);
        return list;
    }();
    return rates;
}

std::string PortName(int comNumber) { return "Com " + std::to_string(comNumber); }

void CheckSettings(const TComSettings& settings) {
    const std::string port = PortName(settings.ComNumber);
    if (settings.ComNumber < 1 || settings.ComNumber > 4) throw EComError(port + ": no such port (Com 1 to Com 4)");
    if (SpeedOf(settings.Baud) == B0)
        throw EComError(port + ": unsupported baud rate " + std::to_string(settings.Baud));
    if (settings.DataBits != 7 && settings.DataBits != 8)
        throw EComError(port + ": unsupported data bits " + std::to_string(settings.DataBits));
    if (settings.StopBits != 1 && settings.StopBits != 2)
        throw EComError(port + ": unsupported stop bits " + std::to_string(settings.StopBits));
}

void ApplySettings(const TComSettings& settings, termios& tio) {
    cfmakeraw(&tio);
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP | INPCK);
    tio.c_oflag &= ~(OPOST | ONLCR | OCRNL);
    tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // Size, parity and stop bits are cleared before being set, so no framing from the device's
    // earlier state survives; CRTSCTS is cleared to leave hardware flow control off.
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tio.c_cflag |= (settings.DataBits == 7 ? CS7 : CS8) | CLOCAL | CREAD;
    if (settings.Parity != TParity::pNone) tio.c_cflag |= PARENB;
    if (settings.Parity == TParity::pOdd) tio.c_cflag |= PARODD;
    if (settings.StopBits == 2) tio.c_cflag |= CSTOPB;
    // With VMIN and VTIME 0 a read returns at once, answering 0 when nothing waits, which ReadLine
    // relies on.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, SpeedOf(settings.Baud));
    cfsetospeed(&tio, SpeedOf(settings.Baud));
}

std::string DevicePath(int comNumber) {
    if (comNumber < 1 || comNumber > 4) throw EComError(PortName(comNumber) + ": no such port (Com 1 to Com 4)");
    const std::string value =
        win::TIniFile("HORALIS.INI").ReadString("Serial Ports", "Com" + std::to_string(comNumber), "");
    // A missing value picks the default by position: Com 3 gives /dev/ttyS2.
    if (value.empty()) return kDefaultDevices[comNumber - 1];
    // A peer text is returned as it stands; "peer:" alone has an empty name and goes through
    // MapPath like any path.
    if (!PeerName(value).empty()) return value;
    return win::MapPath(value);
}

std::string PeerName(const std::string& device) {
    const std::string prefix = kPeerPrefix;
    // The text must be longer than the prefix, so "peer:" alone yields "".
    if (device.size() <= prefix.size() || device.compare(0, prefix.size(), prefix) != 0) return "";
    return device.substr(prefix.size());
}

// The product is taken in 64 bits so large second counts do not overflow before the division.
// Example: 10 s gives 16750 / 92 = 182 ticks; negative input rounds toward zero.
int32_t SecondsToTicks(int32_t seconds) { return static_cast<int32_t>(int64_t{seconds} * 1675 / 92); }

// Negative ticks count as 0; 182 ticks give 10010 ms.
uint32_t TicksToMilliseconds(int32_t ticks) { return static_cast<uint32_t>(std::max(0, ticks)) * 55u; }

}  // namespace comm
