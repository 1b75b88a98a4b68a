// A form whose modal run drives itself from its own timer runs to its end where nobody could answer it,
// and under a clock that tests move the run lets the clock pass to the timer's deadlines.
#include <gtest/gtest.h>

#include <optional>

#include "platform/rtl/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/controls/Timer.h"

namespace ui {
namespace {

// Closes itself with OK at its third one-second tick.
class TSelfClosingForm : public TForm {
public:
    TSelfClosingForm() {
        SetClassName("TSelfClosingForm");
        SetDrivesItself(true);
        tmr.SetEnabled(false);
        tmr.OnTimer = [this] {
            if (++ticks == 3) SetModalResult(mrOk);
        };
    }
    void FormShow() override { tmr.SetEnabled(true); }

    Timer tmr{this};
    int ticks = 0;
};

class SelfDrivenModalTest : public ::testing::Test {
protected:
    void SetUp() override { Timer::SetDrivenByClock(true); }
    void TearDown() override {
        Timer::SetDrivenByClock(false);
        Application().SetUnattended(false);
    }

    rtl::ManualClock clock{36226.5, 1000};
    rtl::ClockOverride useClock{clock};
};

TEST_F(SelfDrivenModalTest, RunsToItsEndWhereNobodyCouldAnswer) {
    enum class Mode { Offscreen, Unattended, ResponderWithoutAnswer };
    for (Mode mode : {Mode::Offscreen, Mode::Unattended, Mode::ResponderWithoutAnswer}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Application().SetUnattended(mode == Mode::Unattended);
        std::optional<TGTestResponder> responder;
        if (mode == Mode::ResponderWithoutAnswer) responder.emplace();
        const uint32_t start = rtl::GetTickCount();
        TSelfClosingForm form;
        EXPECT_EQ(form.ShowModal(), mrOk);
        EXPECT_EQ(form.ticks, 3);
        // The clock ends at the third tick's deadline: no more and no less passed.
        EXPECT_EQ(rtl::GetTickCount() - start, 3000u);
        if (responder) EXPECT_TRUE(responder->Failures().empty());
    }
}

TEST_F(SelfDrivenModalTest, AResponderThatAnswersTheClassStillWins) {
    TGTestResponder responder;
    responder.AnswerModal("TSelfClosingForm", mrCancel);
    const uint32_t start = rtl::GetTickCount();
    TSelfClosingForm form;
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(form.ticks, 0);
    EXPECT_EQ(rtl::GetTickCount(), start);
}

TEST_F(SelfDrivenModalTest, ARunThatNothingCanEndIsCancelled) {
    TSelfClosingForm form;
    form.tmr.OnTimer = [&form] { form.tmr.SetEnabled(false); };  // stops itself and never closes
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

}  // namespace
}  // namespace ui
