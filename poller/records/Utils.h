// The poller's helper routines: the hourglass, enabling lists of controls, list-box selection walks,
// padding, clamping and range checks, the table helpers that clear or set a filter, the daylight-saving
// dates, message boxes and running a child program to its end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/ui/MessageBoxes.h"
#include "shared/TermUtils.h"

class QPlainTextEdit;
class QWidget;

namespace db {
class TtbTable;
}
namespace ui {
class ListBox;
class MenuItem;
}  // namespace ui

namespace poller {

using shared::ErrorBox;
using shared::PadString;
using shared::WarningBox;

// Shows the hourglass for its lifetime and puts the cursor it found back when freed.
class TWaitCursor {
public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
    // Shows the hourglass again (after a modal dialog has changed the cursor).
    void Refresh();

private:
    int saved_;
};

// Trims the value and drops its leading "0" characters ("000" gives "").
std::string StripLeadingZeros(const std::string& value);

void RefreshControls(const std::vector<QWidget*>& controls);
// Sets Enabled on the controls whose state differs.
void EnableControls(bool enable, const std::vector<QWidget*>& controls);
void EnableMenuItems(bool enable, const std::vector<ui::MenuItem*>& items);

// Raises value to low, then lowers it to high.
void ClampByte(uint8_t& value, uint8_t low, uint8_t high);
void ClampWord(uint16_t& value, uint16_t low, uint16_t high);
void ClampInteger(int32_t& value, int32_t low, int32_t high);
bool InRangeByte(uint8_t value, uint8_t low, uint8_t high);
bool InRangeInteger(int32_t value, int32_t low, int32_t high);
// The index is not -1 and below count.
bool IsValidIndex(int index, int count);

// The first Sunday of April and the last Sunday of October of the year of `date`, without a time of day.
void GetDaylightSavingDates(rtl::TDateTime& startDate, rtl::TDateTime& endDate, rtl::TDateTime date);
// Day of the month of the first or last Sunday; 32 when none was found.
int FirstSundayOfMonth(int month, int year);
int LastSundayOfMonth(int month, int year);

// A walk over a list box's selection: FirstSelectedIndex, then NextSelectedIndex while IsValidIndex holds.
int FirstSelectedIndex(const ui::ListBox& listBox);
// Moves index forward to the next selected item, or to the item count when none is left; returns it.
int NextSelectedIndex(const ui::ListBox& listBox, int& index);
void UnselectAll(ui::ListBox& listBox);
void SelectAll(ui::ListBox& listBox);

// True when the text is empty or found (ignoring letter case) in every list.
bool IsInAllLists(const std::string& text, const std::vector<std::vector<std::string>>& lists);
// The texts common to all lists, once each (ignoring letter case), in order of first appearance.
void IntersectLists(const std::vector<std::vector<std::string>>& lists, std::vector<std::string>& result);

// False for a missing or closed table; otherwise clears its filter and range, refreshes, true.
bool ResetTable(db::TtbTable* table);
// Sets the filter text, filters exactly when it is not empty, refreshes.
void SetTableFilter(db::TtbTable& table, const std::string& text);
void SetFieldInteger(db::TtbTable& table, const std::string& fieldName, int value);
int GetFieldInteger(const db::TtbTable& table, const std::string& fieldName);
std::string GetFieldText(const db::TtbTable& table, const std::string& fieldName);

// Hours and minutes of "h:mm"; each kept in 8 bits, 255 for a part that does not read as a number. An
// empty text gives 0 and 0; a text without ":" gives hour 255 and the whole text as minutes.
void ParseHourMinute(const std::string& text, uint8_t& hour, uint8_t& minute);

// Appends a line to a multi-line text control, marks it modified and repaints it at once.
void AddMemoLine(const std::string& text, QPlainTextEdit& memo);

// "Please enter an number between <low> and <high>." as a warning.
void RangeWarning(int low, int high);
ui::TModalResult ConfirmBox(const std::string& msg, ui::TMsgDlgButtons buttons);

// Starts the program with its arguments in the caller's current folder and waits for its end without
// serving messages. -1 at once when the program cannot start; otherwise its exit code (128 + the signal
// number for a program ended by a signal). The window state is not used.
int RunAndWait(const std::string& program, const std::vector<std::string>& arguments, int showWindow);

}  // namespace poller
