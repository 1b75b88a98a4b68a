// The single-instance check of the schedule editor's main window, and the component the window carries
// beside it.
#pragma once

namespace ui {
class TForm;
}

namespace schedule {

// Called first by the main window's creation handler. Returns when no other instance runs; otherwise
// captions mainWindow "VrGtmu" (so the search cannot find this window), brings the window titled with its
// former caption to the front and raises EProgramEnd.
void CheckPreviousInstance(ui::TForm& mainWindow);

// Carried by the main window; performs no check of its own.
class TSingleInstance {
public:
    bool Terminate() const { return terminate_; }
    void SetTerminate(bool value) { terminate_ = value; }

private:
    bool terminate_ = true;
};

}  // namespace schedule
