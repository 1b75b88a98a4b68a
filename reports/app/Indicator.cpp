#include "reports/app/Indicator.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

#include "platform/ui/Guard.h"
#include "platform/ui/controls/AnimatedImage.h"

namespace reports {
namespace {

constexpr int kFrame = 32;

// A magnifier circling over a page of lines, one position per frame.
QPixmap SearchPicture() {
    QPixmap strip(kFrame * TFormIndicator::kSearchFrames, kFrame);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    for (int f = 0; f < TFormIndicator::kSearchFrames; ++f) {
        const int x0 = f * kFrame;
        p.setPen(QPen(Qt::gray, 1));
        p.setBrush(Qt::white);
        p.drawRect(x0 + 4, 3, 20, 26);
        for (int line = 0; line < 5; ++line) p.drawLine(x0 + 7, 8 + line * 4, x0 + 21, 8 + line * 4);
        const double angle = f * 2 * M_PI / TFormIndicator::kSearchFrames;
        const QPointF centre(x0 + 16 + 5 * std::cos(angle), 14 + 5 * std::sin(angle));
        p.setPen(QPen(QColor(120, 70, 20), 3));
        p.drawLine(centre + QPointF(5, 5), centre + QPointF(11, 11));
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(170, 210, 255, 160));
        p.drawEllipse(centre, 6, 6);
    }
    return strip;
}

// A book whose page turns over five frames.
QPixmap BookPicture() {
    QPixmap strip(kFrame * TFormIndicator::kBookFrames, kFrame);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    for (int f = 0; f < TFormIndicator::kBookFrames; ++f) {
        const int x0 = f * kFrame;
        p.setPen(QPen(Qt::darkBlue, 1));
        p.setBrush(QColor(40, 80, 160));
        p.drawRect(x0 + 2, 8, 28, 20);
        p.setBrush(Qt::white);
        p.drawRect(x0 + 4, 6, 12, 20);
        p.drawRect(x0 + 16, 6, 12, 20);
        // The turning page: from the right half over to the left.
        const double t = double(f) / (TFormIndicator::kBookFrames - 1);
        const double tip = 28 - 24 * t;
        p.setBrush(QColor(250, 245, 220));
        p.drawPolygon(QPolygonF({QPointF(x0 + 16, 6), QPointF(x0 + tip, 4 + 2 * std::sin(t * M_PI)),
                                 QPointF(x0 + tip, 24 + 2 * std::sin(t * M_PI)), QPointF(x0 + 16, 26)}));
    }
    return strip;
}

}  // namespace

TFormIndicator::TFormIndicator(QWidget* owner) : ui::TForm(owner) {
    SetCaption("Time Distribution Report processing.....");
    SetBorderStyle(ui::bsDialog);
    // No border icons: the window cannot be closed from its frame.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ImageSearch = SearchPicture();
    ImageBook = BookPicture();
    LabelEmpNo = new QLabel(this);
    LabelDay = new QLabel(this);
    for (QLabel* label : {LabelEmpNo, LabelDay}) {
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(260);
    }
    AnimatedImage = new ui::AnimatedImage(this);
    AnimatedImage->setFixedSize(kFrame, kFrame);
    AnimatedImage->hide();
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->hide();
    ui::Connect(ButtonCancel, &QPushButton::clicked, this, &TFormIndicator::ButtonCancelClick);

    auto* layout = new QVBoxLayout(this);
    auto* picture = new QHBoxLayout;
    picture->addStretch();
    picture->addWidget(AnimatedImage);
    picture->addStretch();
    layout->addLayout(picture);
    layout->addWidget(LabelEmpNo);
    layout->addWidget(LabelDay);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonCancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    resize(300, 150);
}

void TFormIndicator::FormShow() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TFormIndicator::ButtonCancelClick() { cancel_ = true; }

void TFormIndicator::ShowStep(const QString& empNo, const QString& day) {
    LabelEmpNo->setText(empNo);
    LabelDay->setText(day);
    emit LabelsChanged();
}

void TFormIndicator::Animate(const QPixmap& picture, int frames) {
    AnimatedImage->SetGlyph(picture, frames);
    AnimatedImage->show();
    AnimatedImage->Start();
}

void TFormIndicator::StopAnimation() {
    AnimatedImage->Stop();
    AnimatedImage->hide();
}

}  // namespace reports
