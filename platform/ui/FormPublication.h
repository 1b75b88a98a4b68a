// A shown top-level form's entry in the window directory: its title and class, kept current while the
// form is shown and withdrawn when it hides or is destroyed. Messages posted to the entry are served from
// the event loop: WM_CLOSE closes the form as its close box does, bringing it to the front shows and raises
// it, and every message then goes to the form's own handler (all guarded).
#pragma once

#include "platform/win/TopLevelWindows.h"

namespace ui {

class TForm;

class TFormPublication {
public:
    explicit TFormPublication(TForm& form);
    ~TFormPublication();
    TFormPublication(const TFormPublication&) = delete;
    TFormPublication& operator=(const TFormPublication&) = delete;

    // Publishes the form's current title (again after a change).
    void Update();
    win::HWND Handle() const { return hwnd_; }

private:
    TForm& form_;
    win::HWND hwnd_ = 0;
};

}  // namespace ui
