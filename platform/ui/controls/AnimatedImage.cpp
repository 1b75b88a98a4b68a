/*
 * Shows one frame of a strip picture at a time. SetGlyph cuts the strip into count columns of
 * equal width, and each timer tick advances the frame, going back to the first after the last.
 */
#include "platform/ui/controls/AnimatedImage.h"

#include "platform/ui/controls/Timer.h"

namespace ui {

AnimatedImage::AnimatedImage(QWidget* parent) : QLabel(parent), timer_(new Timer(this)) {
    // The timer starts disabled, so nothing animates until SetActive(true); 100 ms is the interval
    // until SetInterval changes it.
    timer_->SetEnabled(false);
    timer_->SetInterval(100);
    timer_->OnTimer = [this] {
        // With no picture (count_ 0) a tick does nothing; with 4 frames the ticks show 1, 2, 3, 0,
        // 1 and so on.
        if (count_ > 0) SetGlyphNum((frame_ + 1) % count_);
    };
    setAlignment(Qt::AlignCenter);
}

AnimatedImage::~AnimatedImage() = default;

void AnimatedImage::SetGlyph(const QPixmap& picture, int count) {
    picture_ = picture;
    // A null picture has no frames; a valid one has at least one, so a count of 0 or less shows
    // the whole picture as one frame.
    count_ = picture.isNull() ? 0 : std::max(1, count);
    frame_ = 0;
    ShowFrame();
}

void AnimatedImage::SetGlyphNum(int frame) {
    // Out-of-range frames are ignored, and so is any frame when there is no picture.
    if (frame < 0 || frame >= count_) return;
    frame_ = frame;
    ShowFrame();
}

int AnimatedImage::Interval() const { return timer_->Interval(); }

void AnimatedImage::SetInterval(int milliseconds) { timer_->SetInterval(milliseconds); }

bool AnimatedImage::Active() const { return timer_->Enabled(); }

void AnimatedImage::SetActive(bool active) { timer_->SetEnabled(active); }

void AnimatedImage::ShowFrame() {
    if (count_ == 0) {
        clear();
        return;
    }
    // Integer division: a 100-pixel strip of 3 frames gives 33-pixel frames, so the last pixel
    // column is never shown.
    const int width = picture_.width() / count_;
    setPixmap(picture_.copy(frame_ * width, 0, width, picture_.height()));
}

}  // namespace ui
