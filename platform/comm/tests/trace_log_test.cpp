// The trace and log files of a short exchange, compared with golden files once times and the device are masked.
#include <gtest/gtest.h>
#include <poll.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "platform/comm/ComPort.h"
#include "platform/comm/tests/PseudoTerminal.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"

namespace comm {
namespace {

using commtest::PseudoTerminalTest;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Masked(std::string text, const std::string& device) {
    // Masks a timestamp "yyyy-mm-dd hh:mm:ss.mmm " only at the start of a line (multiline), so the
    // golden files hold "<time> " in its place.
    text = std::regex_replace(text, std::regex(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )", std::regex::multiline),
                              "<time> ");
    // Replaces every occurrence of the pseudo-terminal's slave path, which is not the same on
    // every run.
    for (size_t at; (at = text.find(device)) != std::string::npos;) text.replace(at, device.size(), "<device>");
    return text;
}

TEST_F(PseudoTerminalTest, AShortExchangeIsTracedAndLogged) {
    rtl::ManualClock clock(rtl::EncodeDate(2026, 3, 5) + rtl::EncodeTime(14, 7, 33, 0), 0);
    rtl::ClockOverride useClock(clock);
    const std::string traceFile = root.File("vm4400.TRC");
    const std::string logFile = root.File("vm4400.LOG");
    TComPort port;
    port.SetParity(TParity::pEven);
    port.SetTraceName(traceFile);
    port.SetLogName(logFile);
    port.SetLogging(true);
    port.Open();
    port.SetTracing(true);  // switched on while open: starts at once
    // Reading the block inside the handler consumes the reply, so it is traced and logged as
    // received.
    port.OnTriggerAvail = [&](int count) { port.GetBlock(count); };
    const int reply = port.AddTimerTrigger();

    // At 55 ms a tick (90 ticks fire at 4950 ms in the trigger tests), the reply deadline is 4950
    // ms out; the 120 ms advanced below stay short of it.
    port.SetTimerTrigger(reply, 90, true);
    // The literal is split after "\x02" because a following hexadecimal digit would join the
    // escape; the explicit length fixes the byte count.
    port.PutString(
        std::string("\x02"
                    "B010=3\x03",
                    8));
    pty.Write(
        std::string("\x02"
                    "B0800000000<\xFF\x03",
                    15));
    pollfd in{port.Descriptor(), POLLIN, 0};
    // Waits up to 2 s of real time until the reply is readable, so the next ProcessCommunications
    // finds it; the manual clock does not move meanwhile.
    ASSERT_GT(::poll(&in, 1, 2000), 0);
    clock.Advance(120);
    port.ProcessCommunications();
    // Switching the trigger off and on again restarts it: 18 ticks of 55 ms are 990 ms, which the
    // next advance reaches exactly.
    port.SetTimerTrigger(reply, 0, false);
    port.SetTimerTrigger(reply, 18, true);
    clock.Advance(990);
    port.ProcessCommunications();
    port.SetTracing(false);
    // Sent with the port still open but tracing off, so it must appear in neither golden trace.
    port.PutString("not traced");
    port.Close();

    const std::string golden = HORALIS_COMM_GOLDEN;
    EXPECT_EQ(Masked(ReadText(traceFile), pty.SlavePath()), ReadText(golden + "/exchange.TRC"));
    EXPECT_EQ(Masked(ReadText(logFile), pty.SlavePath()), ReadText(golden + "/exchange.LOG"));

    // Later runs append.
    port.Open();
    port.Close();
    // Reopening appends to the log: the earlier text stays, followed by one open line and one
    // close line.
    EXPECT_EQ(Masked(ReadText(logFile), pty.SlavePath()),
              ReadText(golden + "/exchange.LOG") +
                  "<time> Com 1 opened <device>: 9600 baud, parity even, 7 data bits, 1 stop bit (the device keeps 8 "
                  "data bits, no parity)\n<time> Com 1 closed\n");
}

TEST(TraceNotation, ControlCharactersByNameOtherBytesInHexadecimal) {
    EXPECT_EQ(TTraceLog::Printable(std::string("\x01"
                                               "0A\x02\\J0\x1dL\x1ej\x03",
                                               12)),
              "<SOH>0A<STX>\\J0<GS>L<RS>j<ETX>");
    // "<" itself is written in hexadecimal so it cannot be read as the start of a name; bytes from
    // 0x7F up are hexadecimal as well.
    EXPECT_EQ(TTraceLog::Printable(std::string("a<b\x7f\x80\0", 6)), "a<3C>b<7F><80><NUL>");
}

TEST(TraceNotation, TheFormatNoteNamesEveryControlCharacterAsTheTraceWritesIt) {
    const std::string note = ReadText(std::string(HORALIS_COMM_DOCS) + "/serial-trace-format.md");
    ASSERT_FALSE(note.empty());
    // Each control byte from 0 to 31 must appear in the note exactly as Printable writes it,
    // between backticks.
    for (int byte = 0; byte < 32; ++byte) {
        const std::string written = "`" + TTraceLog::Printable(std::string(1, static_cast<char>(byte))) + "`";
        EXPECT_NE(note.find(written), std::string::npos) << written;
    }
    EXPECT_NE(note.find("`<3C>`"), std::string::npos);
}

}  // namespace
}  // namespace comm
