/*
 * Publishes a shown form under its class name and title in the window directory and routes
 * messages posted to that entry back into the form.
 */
#include "platform/ui/FormPublication.h"

#include <QPointer>

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"

namespace ui {

// The QPointer drops messages that arrive after the form is gone. It is checked again after close
// so DoMessage never runs on a deleted form.
TFormPublication::TFormPublication(TForm& form) : form_(form) {
    QPointer<TForm> target(&form);
    hwnd_ = win::PublishWindow(form.ClassName(), form.Caption(), [target](const win::Message& m) {
        if (!target) return;
        Guard([&] {
            if (m.message == win::kBringToFrontMessage) BringWindowToFront(target.data());
            if (m.message == win::WM_CLOSE) target->close();
            if (target) target->DoMessage(m.message, m.wParam, m.lParam);
        });
    });
}

TFormPublication::~TFormPublication() {
    if (hwnd_) win::WithdrawWindow(hwnd_);
}

void TFormPublication::Update() {
    if (hwnd_) win::SetWindowText(hwnd_, form_.Caption());
}

}  // namespace ui
