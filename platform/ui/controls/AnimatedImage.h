// An animated image: frames of equal width cut from one picture, shown in turn every Interval
// milliseconds while Active. It runs on the layer's timer, so tests turn its frames with the run-time
// clock as they drive every timer.
#pragma once

#include <QLabel>
#include <QPixmap>

namespace ui {

class Timer;

class AnimatedImage : public QLabel {
    Q_OBJECT

public:
    explicit AnimatedImage(QWidget* parent = nullptr);
    ~AnimatedImage() override;

    // The picture holds count frames side by side; the first is shown.
    void SetGlyph(const QPixmap& picture, int count);
    int NumGlyphs() const { return count_; }
    int GlyphNum() const { return frame_; }
    void SetGlyphNum(int frame);
    int Interval() const;
    void SetInterval(int milliseconds);
    bool Active() const;
    void SetActive(bool active);
    void Start() { SetActive(true); }
    void Stop() { SetActive(false); }

private:
    void ShowFrame();

    QPixmap picture_;
    int count_ = 0;
    int frame_ = 0;
    Timer* timer_;
};

}  // namespace ui
