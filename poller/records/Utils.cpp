/*
 * Small stateless helpers: an hourglass held for a scope, null-skipping loops over controls and
 * menu items, clamps and range tests, Sunday searches, list-box selection walks, case-insensitive
 * list intersection, table filter resets, "h:mm" parsing and a blocking child-process start. Only
 * TWaitCursor keeps a value, the cursor it replaced. A selection walk calls FirstSelectedIndex,
 * then NextSelectedIndex on the same index variable while IsValidIndex accepts it.
 */
#include "poller/records/Utils.h"

#include <QPlainTextEdit>
#include <QWidget>
#include <algorithm>

#include "platform/db/TtbTable.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/win/Processes.h"

namespace poller {

// The cursor is saved before the hourglass is set, so the destructor restores what was showing,
// even an outer TWaitCursor's hourglass.
TWaitCursor::TWaitCursor() : saved_(ui::Screen().Cursor()) { ui::Screen().SetCursor(ui::crHourGlass); }

TWaitCursor::~TWaitCursor() { ui::Screen().SetCursor(saved_); }

void TWaitCursor::Refresh() { ui::Screen().SetCursor(ui::crHourGlass); }

std::string StripLeadingZeros(const std::string& value) {
    // Trimming first keeps leading spaces from hiding the zeros: " 0070 " gives "70".
    const std::string trimmed = rtl::Trim(value);
    const size_t first = trimmed.find_first_not_of('0');
    return first == std::string::npos ? std::string() : trimmed.substr(first);
}

void RefreshControls(const std::vector<QWidget*>& controls) {
    for (QWidget* control : controls)
        if (control) control->repaint();
}

void EnableControls(bool enable, const std::vector<QWidget*>& controls) {
    // Null entries are skipped, and setEnabled is called only when the state changes.
    for (QWidget* control : controls)
        if (control && control->isEnabled() != enable) control->setEnabled(enable);
}

void EnableMenuItems(bool enable, const std::vector<ui::MenuItem*>& items) {
    for (ui::MenuItem* item : items)
        if (item) item->SetEnabled(enable);
}

void ClampByte(uint8_t& value, uint8_t low, uint8_t high) {
    if (value < low) value = low;
    // The high test comes second, so when low is above high the result is high: 5 with 10 and 3
    // becomes 10, then 3.
    if (value > high) value = high;
}

void ClampWord(uint16_t& value, uint16_t low, uint16_t high) {
    if (value < low) value = low;
    if (value > high) value = high;
}

void ClampInteger(int32_t& value, int32_t low, int32_t high) {
    if (value < low) value = low;
    if (value > high) value = high;
}

bool InRangeByte(uint8_t value, uint8_t low, uint8_t high) { return low <= value && value <= high; }

bool InRangeInteger(int32_t value, int32_t low, int32_t high) { return low <= value && value <= high; }

bool IsValidIndex(int index, int count) { return index != -1 && index < count; }

void GetDaylightSavingDates(rtl::TDateTime& startDate, rtl::TDateTime& endDate, rtl::TDateTime date) {
    rtl::Word year, month, day;
    rtl::DecodeDate(date, year, month, day);
    const int y = std::clamp<int>(year, 1, 9999);
    bool startFound = false, endFound = false;
    // One pass tries April 1 to 7 forward and October 31 to 25 backward together; each date stops
    // moving once it lands on DayOfWeek 1.
    for (int i = 0; i <= 6; ++i) {
        if (!startFound) {
            startDate = rtl::EncodeDate(y, 4, i + 1);
            startFound = rtl::DayOfWeek(startDate) == 1;
        }
        if (!endFound) {
            endDate = rtl::EncodeDate(y, 10, 31 - i);
            endFound = rtl::DayOfWeek(endDate) == 1;
        }
    }
}

int FirstSundayOfMonth(int month, int year) {
    year = std::clamp(year, 1, 9999);
    month = std::clamp(month, 1, 12);
    for (int day = 1; day <= 7; ++day)
        if (rtl::DayOfWeek(rtl::EncodeDate(year, month, day)) == 1) return day;
    return 32;
}

int LastSundayOfMonth(int month, int year) {
    year = std::clamp(year, 1, 9999);
    month = std::clamp(month, 1, 12);
    const int last = rtl::DaysInAMonth(year, month);
    // Scans back over the last seven days: for a 30-day month, 30 down to 24.
    for (int day = last; day > last - 7; --day)
        if (rtl::DayOfWeek(rtl::EncodeDate(year, month, day)) == 1) return day;
    return 32;
}

int FirstSelectedIndex(const ui::ListBox& listBox) {
    for (int i = 0; i < listBox.Count(); ++i)
        if (listBox.Selected(i)) return i;
    return -1;
}

int NextSelectedIndex(const ui::ListBox& listBox, int& index) {
    // With items 2 and 5 selected of 6, index 2 moves to 5, then 5 moves to 6, the count, where
    // IsValidIndex ends the walk.
    int i = index + 1;
    while (i < listBox.Count() && !listBox.Selected(i)) ++i;
    index = std::min(i, listBox.Count());
    return index;
}

void UnselectAll(ui::ListBox& listBox) {
    for (int i = 0; i < listBox.Count(); ++i) listBox.SetSelected(i, false);
}

void SelectAll(ui::ListBox& listBox) {
    for (int i = 0; i < listBox.Count(); ++i) listBox.SetSelected(i, true);
}

namespace {

bool HoldsText(const std::vector<std::string>& list, const std::string& text) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& s) { return rtl::SameText(s, text); });
}

}  // namespace

bool IsInAllLists(const std::string& text, const std::vector<std::vector<std::string>>& lists) {
    // An empty text counts as present, so an empty entry of any list reaches IntersectLists'
    // result.
    if (text.empty()) return true;
    return std::all_of(lists.begin(), lists.end(), [&](const auto& list) { return HoldsText(list, text); });
}

void IntersectLists(const std::vector<std::vector<std::string>>& lists, std::vector<std::string>& result) {
    // The result doubles as the seen list: for {"a","B"} and {"b","c"} only "B" is added, and the
    // later "b" is skipped as already held.
    result.clear();
    for (const auto& list : lists)
        for (const std::string& text : list)
            if (!HoldsText(result, text) && IsInAllLists(text, lists)) result.push_back(text);
}

bool ResetTable(db::TtbTable* table) {
    if (!table || !table->Active()) return false;
    table->SetFilter("");
    table->SetFiltered(false);
    // Filter off and range cancelled before the single Refresh, so the reread sees every row.
    table->CancelRange();
    table->Refresh();
    return true;
}

void SetTableFilter(db::TtbTable& table, const std::string& text) {
    table.SetFilter(text);
    table.SetFiltered(!text.empty());
    table.Refresh();
}

void SetFieldInteger(db::TtbTable& table, const std::string& fieldName, int value) {
    table.FieldByName(fieldName)->SetAsInteger(value);
}

int GetFieldInteger(const db::TtbTable& table, const std::string& fieldName) {
    return table.FieldByName(fieldName)->AsInteger();
}

std::string GetFieldText(const db::TtbTable& table, const std::string& fieldName) {
    return table.FieldByName(fieldName)->AsString();
}

namespace {

// The text as a whole number in its low 8 bits; 255 when it does not read as one.
uint8_t ReadPart(const std::string& text) {
    try {
        // Only the low 8 bits stay: "300" gives 44.
        return static_cast<uint8_t>(rtl::StrToInt(text) & 0xFF);
    } catch (const rtl::EConvertError&) {
        return 255;
    }
}

}  // namespace

void ParseHourMinute(const std::string& text, uint8_t& hour, uint8_t& minute) {
    if (text.empty()) {
        hour = 0;
        minute = 0;
        return;
    }
    // rtl::Pos counts from 1, 0 when absent; for "7:30" colon is 2, so the hour is Copy(text, 1,
    // 1) = "7" and the minute Copy(text, 3) = "30".
    const int colon = rtl::Pos(":", text);
    if (colon == 0) {
        hour = 255;
        minute = ReadPart(text);
        return;
    }
    hour = ReadPart(rtl::Copy(text, 1, colon - 1));
    minute = ReadPart(rtl::Copy(text, colon + 1));
}

void AddMemoLine(const std::string& text, QPlainTextEdit& memo) {
    memo.appendPlainText(QString::fromStdString(text));
    memo.document()->setModified(true);
    // Repaints at once, before control returns to the event loop, so lines added during a long
    // task show as they come.
    memo.repaint();
}

void RangeWarning(int low, int high) {
    WarningBox("Please enter an number between " + rtl::IntToStr(low) + " and " + rtl::IntToStr(high) + ".");
}

ui::TModalResult ConfirmBox(const std::string& msg, ui::TMsgDlgButtons buttons) {
    return ui::MessageDlg(msg, ui::mtConfirmation, buttons);
}

int RunAndWait(const std::string& program, const std::vector<std::string>& arguments, int /*showWindow*/) {
    win::ProgramStart start;
    start.program = program;
    start.arguments = arguments;
    // Blocking waits in this thread until the child ends.
    return win::CreateProcess(start, win::ProcessWait::Blocking);
}

}  // namespace poller
