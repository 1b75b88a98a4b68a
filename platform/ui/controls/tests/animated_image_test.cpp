// The animated image turns its frames on the run-time clock and stops.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/rtl/Clock.h"
#include "platform/ui/controls/AnimatedImage.h"
#include "platform/ui/controls/Timer.h"

namespace ui {
namespace {

// Twelve frames of 16 by 16 pixels, each filled with a grey of its own.
QPixmap Strip(int frames) {
    QImage image(16 * frames, 16, QImage::Format_RGB32);
    QPainter painter(&image);
    // Frame i is grey i * 20, so frame 1 is 20 and frame 11 is 220, inside 0 to 255.
    for (int i = 0; i < frames; ++i) painter.fillRect(i * 16, 0, 16, 16, QColor(i * 20, i * 20, i * 20));
    return QPixmap::fromImage(image);
}

// Samples pixel (8, 8), the middle of a 16 x 16 frame. The frames are grey, so the red channel
// gives the frame's level.
int ShownGrey(const AnimatedImage& image) { return QColor(image.pixmap().toImage().pixel(8, 8)).red(); }

TEST(AnimatedImageTest, TurnsTwelveFramesOnTheClockAndStops) {
    // Puts timers on the manual clock for this test. It is switched back at the end.
    Timer::SetDrivenByClock(true);
    rtl::ManualClock clock{36226.5, 1000};
    rtl::ClockOverride useClock(clock);
    AnimatedImage image;
    image.SetGlyph(Strip(12), 12);
    image.SetInterval(100);
    EXPECT_EQ(image.NumGlyphs(), 12);
    EXPECT_EQ(image.pixmap().width(), 16);
    EXPECT_EQ(ShownGrey(image), 0);
    EXPECT_FALSE(image.Active());
    clock.Advance(500);
    Timer::FireDueTimers();
    // Half a second passes before Start, and the image stays on frame 0.
    EXPECT_EQ(image.GlyphNum(), 0) << "not started";

    image.Start();
    std::vector<int> frames;
    for (int i = 0; i < 12; ++i) {
        clock.Advance(100);
        Timer::FireDueTimers();
        frames.push_back(image.GlyphNum());
    }
    // Twelve steps of 100 ms walk frames 1 to 11, and the twelfth wraps to 0.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0})) << "round to the first frame";
    clock.Advance(100);
    Timer::FireDueTimers();
    EXPECT_EQ(image.GlyphNum(), 1);
    // One more step shows frame 1, whose grey is 1 * 20 = 20.
    EXPECT_EQ(ShownGrey(image), 20);

    image.Stop();
    clock.Advance(1000);
    Timer::FireDueTimers();
    EXPECT_EQ(image.GlyphNum(), 1);
    Timer::SetDrivenByClock(false);
}

}  // namespace
}  // namespace ui
