// Port settings: their termios form, what a pseudo-terminal keeps of them, where "Com n" leads, the tick unit.
#include <gtest/gtest.h>
#include <termios.h>

#include "platform/comm/ComError.h"
#include "platform/comm/ComPort.h"
#include "platform/comm/ComSettings.h"
#include "platform/comm/tests/PseudoTerminal.h"
#include "platform/win/Paths.h"

namespace comm {
namespace {

using commtest::MapComPort;
using commtest::PseudoTerminalTest;

// The cases match seconds times 18.2 rounded down. For example, 5 s gives 91, whereas 5000 ms
// divided by 55 would give 90.
TEST(SecondsToTicks, CountsTicksOfFiftyFiveMillisecondsRoundedDown) {
    const struct {
        int seconds;
        int ticks;
    } cases[] = {{0, 0}, {1, 18}, {2, 36}, {5, 91}, {10, 182}, {60, 1092}};
    for (const auto& c : cases) EXPECT_EQ(SecondsToTicks(c.seconds), c.ticks) << c.seconds << " s";
    // The reverse direction multiplies by 55, so 90 ticks give 4950 ms and the conversion is not
    // an exact round trip.
    EXPECT_EQ(TicksToMilliseconds(90), 4950u);
}

TEST(ApplySettings, SetsFramingAndRawMode) {
    const struct {
        const char* name;
        TParity parity;
        int dataBits, stopBits;
        tcflag_t size;
        bool parityOn, odd, twoStops;
    } cases[] = {{"Kronos", TParity::pEven, 7, 1, CS7, true, false, false},
                 {"CMI", TParity::pOdd, 7, 1, CS7, true, true, false},
                 {"plain", TParity::pNone, 8, 2, CS8, false, false, true}};
    for (const auto& c : cases) {
        // Cooked-mode, echo, signal and flow-control flags are preset so each expectation proves
        // ApplySettings clears them, not merely that they were never set.
        termios tio{};
        tio.c_iflag = ICRNL | IXON | INLCR;
        tio.c_oflag = OPOST | ONLCR;
        tio.c_lflag = ECHO | ICANON | ISIG;
        // Presetting PARODD makes the even-parity and no-parity cases prove it is cleared.
        tio.c_cflag = CRTSCTS | PARODD;
        ApplySettings(TComSettings{1, 9600, c.parity, c.dataBits, c.stopBits}, tio);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tio.c_cflag & CSIZE, c.size);
        EXPECT_EQ((tio.c_cflag & PARENB) != 0, c.parityOn);
        EXPECT_EQ((tio.c_cflag & PARODD) != 0, c.odd);
        EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, c.twoStops);
        // Both CLOCAL and CREAD must be on, whatever the framing.
        EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
        EXPECT_EQ(tio.c_cflag & CRTSCTS, 0u);
        EXPECT_EQ(tio.c_iflag & (ICRNL | IXON | INLCR), 0u);
        EXPECT_EQ(tio.c_oflag & OPOST, 0u);
        EXPECT_EQ(tio.c_lflag & (ECHO | ICANON | ISIG), 0u);
        EXPECT_EQ(cfgetospeed(&tio), speed_t(B9600));
    }
}

TEST(CheckSettings, RefusesValuesOutsideThePortsRange) {
    // Each record breaks one field: COM numbers 0 and 5, a rate of 14400, 6 data bits, 3 stop
    // bits.
    const TComSettings bad[] = {{0, 9600, TParity::pNone, 8, 1},
                                {5, 9600, TParity::pNone, 8, 1},
                                {1, 14400, TParity::pNone, 8, 1},
                                {1, 9600, TParity::pNone, 6, 1},
                                {1, 9600, TParity::pNone, 8, 3}};
    for (const TComSettings& settings : bad) EXPECT_THROW(CheckSettings(settings), EComError);
    // The supported rates in ascending order; 14400 is not among them.
    EXPECT_EQ(SupportedBaudRates(), (std::vector<int>{300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200}));
}

TEST_F(PseudoTerminalTest, EveryBaudRateAndTheLinesFramingAreReadBackFromTheDevice) {
    // A pseudo-terminal keeps 8 data bits without parity whatever it is told; the odd-parity flag, the stop
    // bits, the speed and the raw mode are kept and read back.
    const struct {
        TParity parity;
        bool odd;
    } framings[] = {{TParity::pEven, false}, {TParity::pOdd, true}};
    // A fresh port per rate and parity, each with 7 data bits and one stop bit, so each Open
    // applies its own settings.
    for (const auto& framing : framings) {
        for (const int baud : SupportedBaudRates()) {
            TComPort port;
            port.SetBaud(baud);
            port.SetParity(framing.parity);
            port.SetDataBits(7);
            port.SetStopBits(1);
            port.Open();
            termios kept{};
            ASSERT_EQ(tcgetattr(port.Descriptor(), &kept), 0);
            termios wanted{};
            // The device's speeds are compared with what ApplySettings produces for the same
            // settings, not with B-constants written out here.
            ApplySettings(port.Settings(), wanted);
            SCOPED_TRACE(baud);
            EXPECT_EQ(cfgetispeed(&kept), cfgetispeed(&wanted));
            EXPECT_EQ(cfgetospeed(&kept), cfgetospeed(&wanted));
            EXPECT_EQ((kept.c_cflag & PARODD) != 0, framing.odd);
            // One stop bit was asked for, so CSTOPB must be clear.
            EXPECT_EQ(kept.c_cflag & CSTOPB, 0u);
            EXPECT_EQ(kept.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
            EXPECT_EQ(kept.c_iflag & (ICRNL | INLCR | IGNCR | IXON | IXOFF), 0u);
            EXPECT_EQ(kept.c_oflag & OPOST, 0u);
            // CLOCAL stays set, so the line ignores modem-control signals.
            EXPECT_NE(kept.c_cflag & CLOCAL, 0u);
        }
    }
}

TEST_F(PseudoTerminalTest, ComPortsLeadToTheirMappedDevices) {
    // The fixture maps Com1 to the pseudo-terminal.
    EXPECT_EQ(DevicePath(1), pty.SlavePath());
    EXPECT_EQ(DevicePath(2), "/dev/ttyS1");  // no mapping
    MapComPort(3, "C:\\DEV\\COM3");
    // A Windows-style path goes through win::MapPath, so the expected value is that function's
    // result, not a fixed host path.
    EXPECT_EQ(DevicePath(3), win::MapPath("C:\\DEV\\COM3"));
    MapComPort(4, "peer:clock");
    // A peer value passes through unchanged. PeerName gives the part after "peer:" and nothing for
    // an ordinary device path.
    EXPECT_EQ(DevicePath(4), "peer:clock");
    EXPECT_EQ(PeerName("peer:clock"), "clock");
    EXPECT_EQ(PeerName("/dev/ttyS0"), "");
    // Unmapped Com2 falls back to a device path, but Com5 is refused outright.
    EXPECT_THROW(DevicePath(5), EComError);
}

TEST_F(PseudoTerminalTest, OpeningAMissingDeviceNamesThePortTheDeviceAndTheReason) {
    // A path inside the temporary root that nothing creates.
    const std::string missing = root.File("no-such-device");
    MapComPort(1, missing);
    TComPort port;
    try {
        port.Open();
        FAIL() << "opened a missing device";
    } catch (const EComError& error) {
        // The message carries the COM name, the device path in parentheses and the system's reason
        // text.
        EXPECT_EQ(std::string(error.what()), "Unable to open Com 1 (" + missing + "): No such file or directory");
    }
    EXPECT_FALSE(port.IsOpen());
    // The failed open left no hold behind: the port opens once the mapping is right.
    MapComPort(1, pty.SlavePath());
    port.Open();
    EXPECT_TRUE(port.IsOpen());
}

}  // namespace
}  // namespace comm
