#include "platform/ui/Screen.h"

#include <QApplication>
#include <QCursor>

namespace ui {

namespace {

Qt::CursorShape Shape(TCursor cursor) {
    switch (cursor) {
        case crHourGlass:
            return Qt::WaitCursor;
        case crAppStart:
            return Qt::BusyCursor;
        default:
            return Qt::ArrowCursor;
    }
}

}  // namespace

void TScreen::SetCursor(TCursor cursor) {
    if (cursor == cursor_) return;
    // One override level belongs to the screen object; it is changed in place, never stacked.
    if (cursor_ != crDefault && cursor == crDefault)
        QApplication::restoreOverrideCursor();
    else if (cursor_ == crDefault)
        QApplication::setOverrideCursor(QCursor(Shape(cursor)));
    else
        QApplication::changeOverrideCursor(QCursor(Shape(cursor)));
    cursor_ = cursor;
}

TScreen& Screen() {
    static TScreen screen;
    return screen;
}

}  // namespace ui
