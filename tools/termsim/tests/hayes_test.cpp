// The Hayes modem engine: dial outcomes, the escape and hang-up sequence, data mode to an attached clock.
#include <gtest/gtest.h>

#include "tools/termsim/HayesEngine.h"
#include "tools/termsim/KronosEngine.h"
#include "tools/termsim/tests/Frames.h"

namespace termsim {
namespace {

// Every result the modem sends is framed by CR LF on both sides.
std::string Result(const std::string& text) { return "\r\n" + text + "\r\n"; }

TEST(HayesModem, EachDialOutcomeIsAnsweredAsTheScenarioSays) {
    THayesEngine modem(Scenario::Parse("[number 100]\nanswer CONNECT 9600\n[number 200]\nanswer BUSY\n"
                                       "[number 300]\nanswer NO CARRIER\n[number 400]\nanswer NO DIALTONE\n"
                                       "[number 500]\nanswer ERROR\n[number 600]\nanswer nothing\n"),
                       "");
    // Number 100 comes last because a CONNECT leaves the modem in data mode, where later lines are
    // not run as commands. Number 999 is absent from the scenario and gets NO CARRIER, while
    // "answer nothing" gets no reply at all.
    const struct {
        const char* number;
        std::string reply;
        bool connected;
    } cases[] = {{"200", Result("BUSY"), false},
                 {"300", Result("NO CARRIER"), false},
                 {"400", Result("NO DIALTONE"), false},
                 {"500", Result("ERROR"), false},
                 {"600", "", false},
                 {"999", Result("NO CARRIER"), false},
                 {"100", Result("CONNECT 9600"), true}};
    // ATE0 is echoed itself, because echo goes off only once the command runs; every later command
    // comes back without echo.
    EXPECT_EQ(modem.Receive("ATE0\r"), "ATE0\r" + Result("OK")) << "echo on until switched off";
    for (const auto& c : cases) {
        EXPECT_EQ(modem.Receive(std::string("ATDT") + c.number + "\r"), c.reply) << c.number;
        EXPECT_EQ(modem.InDataMode(), c.connected);
    }
}

TEST(HayesModem, TheEscapeWrittenAheadOfTheHangUpCommandIsDropped) {
    THayesEngine modem;
    // In command mode the escape is only echoed. It is not joined to the next command, which runs
    // as ATH0 alone.
    EXPECT_EQ(modem.Receive("~~~+++"), "~~~+++") << "echoed, nothing run yet";
    EXPECT_EQ(modem.Receive("ATH0\r"), "ATH0\r" + Result("OK"));
    EXPECT_EQ(modem.Receive("AT&F\r"), "AT&F\r" + Result("OK"));
    EXPECT_EQ(modem.Receive("noise\r"), "noise\r") << "a line without AT runs nothing";
}

TEST(HayesModem, DataModePassesTheLineToTheAttachedClockUntilEscapedOrHungUp) {
    THayesEngine modem;
    auto clock = std::make_unique<TKronosEngine>();
    clock->AddClock(1);
    // AddNumber returns that number's entry; its engine receives the line's bytes once the number
    // connects.
    modem.AddNumber("5551234").engine = std::move(clock);
    modem.Receive("ATE0\r");
    EXPECT_EQ(modem.Receive("ATDT5551234\r"), Result("CONNECT 9600"));
    // In data mode the Kronos frames go straight to the clock and its replies come straight back,
    // with no echo or CR LF framing.
    EXPECT_EQ(modem.Receive(frames::KronosSelect(1)), "");
    EXPECT_EQ(modem.Receive(frames::Kronos('B', "0")), frames::Kronos('B', "00000000"));
    // The escape leaves data mode with OK but does not hang up; ATH0 then ends the call.
    EXPECT_EQ(modem.Receive("~~~+++"), Result("OK"));
    EXPECT_FALSE(modem.InDataMode());
    EXPECT_EQ(modem.Receive("ATH0\r"), Result("OK"));

    // Dialled again, then the line closes: the modem hangs up and is back in command mode.
    modem.Receive("ATDT5551234\r");
    EXPECT_TRUE(modem.InDataMode());
    // Closing the line acts as a hang-up: data mode ends and a plain AT is answered again.
    modem.LineClosed();
    EXPECT_FALSE(modem.InDataMode());
    EXPECT_EQ(modem.Receive("AT\r"), Result("OK"));
}

}  // namespace
}  // namespace termsim
