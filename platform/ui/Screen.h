// The screen object's cursor: the hourglass and application-start cursors over the whole application,
// set and restored as the programs do (save Screen.Cursor, set crHourGlass, put the saved one back).
#pragma once

namespace ui {

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crAppStart = -19;

class TScreen {
public:
    TCursor Cursor() const { return cursor_; }
    // crDefault takes the application-wide cursor away; any other shows it over every window.
    void SetCursor(TCursor cursor);

private:
    TCursor cursor_ = crDefault;
};

TScreen& Screen();

// Sets the cursor for a scope and puts the previous one back, also when an exception leaves the scope.
class TCursorScope {
public:
    explicit TCursorScope(TCursor cursor) : saved_(Screen().Cursor()) { Screen().SetCursor(cursor); }
    ~TCursorScope() { Screen().SetCursor(saved_); }
    TCursorScope(const TCursorScope&) = delete;
    TCursorScope& operator=(const TCursorScope&) = delete;

private:
    TCursor saved_;
};

}  // namespace ui
