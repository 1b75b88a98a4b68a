#include "dbtools/tblview32/TfrmSplash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "dbtools/tblview32/ViewerPicture.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Application.h"

namespace tblview32 {

TfrmSplash::TfrmSplash(QWidget* owner) : ui::TForm(owner) {
    SetClassName("TfrmSplash");
    SetBorderStyle(ui::bsNone);
    imgSplash = new QLabel(this);
    imgSplash->setObjectName("imgSplash");
    imgSplash->setPixmap(ViewerPicture(360, 200));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(imgSplash);
    setFixedSize(360, 200);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

void ShowSplash(TfrmSplash& splash) {
    constexpr double kSplashDays = 3e-5;
    splash.Show();
    const rtl::TDateTime start = rtl::Now();
    while (rtl::Now() - start < kSplashDays) {
        ui::Application().ProcessMessages();
        rtl::Sleep(20);
    }
}

}  // namespace tblview32
