// The schedule grid's editing commands on the main window over a small demo company: edit a day, schedule
// an absence, delete shifts, copy, cut and paste single cells and blocks, the multiple-selection message,
// and templates applied to a cell and a selection. After each command a save writes what the grid shows
// and a reload of every day shows the same shifts and entries.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <set>
#include <sstream>

#include "platform/db/TtbTable.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/StringUtils.h"
#include "platform/testing/TempRoot.h"
#include "platform/ui/Application.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/ListView.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/ui/controls/PictureEdit.h"
#include "platform/ui/controls/TableGrid.h"
#include "platform/win/IniFile.h"
#include "platform/win/TopLevelWindows.h"
#include "schedule/Holidays.h"
#include "schedule/SortEngine.h"
#include "schedule/app/TfrmMain.h"
#include "schedule/dialogs/TfrmAdvSchOperation.h"
#include "schedule/dialogs/TfrmEditSchedule.h"
#include "schedule/dialogs/ShiftRules.h"
#include "schedule/dialogs/TfrmEditTemplates.h"
#include "schedule/grid/DayCellText.h"
#include "schedule/dmSchedule.h"
#include "schedule/profiles/ProfileStore.h"
#include "schedule/profiles/TfrmSelectEmployee.h"
#include "schedule/tests/EditingFixture.h"
#include "shared/UserIdScramble.h"
#include "tools/fixture/DemoData.h"
#include "tools/fixture/Installation.h"

namespace schedule {
namespace {

using scheduletest::Choose;
using scheduletest::ChooseIndex;
using scheduletest::Type;

// Drives the schedule main window end to end over a demo installation of eight employees. Prepare
// writes the installation and a one-week profile of the first five active employees, and queues
// the answer for the employee-selection dialog. AddTwoShiftDay, where used, runs before Start,
// which creates the data module and the window that loads the grid. Each test then activates or
// selects cells, calls menu handlers directly, and lets the responder answer the dialogs and
// message boxes. Most tests end with SaveAndReload, which compares each day's Summary before the
// save with the same day loaded again from the tables.
int Day(int year, int month, int day) { return static_cast<int>(rtl::EncodeDate(year, month, day)); }

// Builds a path beside the running test binary. The constructor uses it as the application's
// command line.
std::string BuiltProgram(const char* name) { return QCoreApplication::applicationDirPath().toStdString() + "/" + name; }

// What a day shows: each shift that a save would store (a pay code or a zone) with its fields, and the
// entries in order.
std::string Summary(const TSchedule& day) {
    std::ostringstream out;
    for (int index = 0; index <= 1; ++index) {
        TShiftRecord s;
        day.GetShift(s, index);
        out << "[";
        // A shift with a blank pay code and no zone above 0 prints "-" and none of its fields.
        // Cleared shifts therefore compare equal whatever keys or cost center they still hold, and
        // an empty day prints "[-][-]".
        if (rtl::Trim(s.PayCode).empty() && s.ZoneDifNo < 1) {
            out << "-";
        } else {
            // Employee number and date are left out of the text, so a copy pasted under another
            // key still matches its source.
            for (int v : {s.PeriodNo,    s.ZoneDifNo,   s.StdStartMode, s.StdStartTime, s.StdEndMode,
                          s.StdEndTime,  s.BreakNo,     s.LunchStart1,  s.LunchEnd1,    s.LunchStart2,
                          s.LunchEnd2,   s.BreakStart1, s.BreakEnd1,    s.BreakStart2,  s.BreakEnd2,
                          s.BreakStart3, s.BreakEnd3,   s.BreakStart4,  s.BreakEnd4,    s.SchHour})
                out << v << " ";
            out << s.PayCode.Str() << "|" << s.CostCenter.Str() << "|" << s.Department.Str() << "|" << s.JobClass.Str()
                << "|" << s.LockInSchedule.Str();
        }
        out << "]";
    }
    for (int i = 0; i < day.EntryCount(); ++i) {
        TPayCodeEntry e;
        day.GetEntry(e, i);
        // Entries are listed in order, so a reload that reorders them fails the comparison.
        out << " " << e.PayCode.Str() << "/" << e.ZoneCode << "/" << e.PayHour << "/" << e.PayMode << "/" << e.PayDate;
    }
    return out.str();
}

// Shift one's start and end minutes joined by a hyphen. A shift without times gives "-1--1".
std::string ShiftOneTimes(const TSchedule& day) {
    TShiftRecord s;
    day.GetShift(s, 0);
    return std::to_string(s.StdStartTime) + "-" + std::to_string(s.StdEndTime);
}

class GridEditingTest : public testsupport::RootTest {
protected:
    // Together with end, covers Monday to Sunday: the seven day columns that Start expects after
    // the descriptive ones.
    const int start = Day(2026, 12, 7);  // a Monday
    const int end = start + 6;

    GridEditingTest() { ui::Application().SetCommandLine({BuiltProgram("VM3370")}); }
    ~GridEditingTest() override {
        // The window is released before the data module, the reverse of the order in Start. The
        // holiday set and the published menu window are freed before the application is reset.
        main.reset();
        dm_.reset();
        FreeHolidaySet();
        if (menuWindow_) win::WithdrawWindow(menuWindow_);
        ui::Application().Reset();
    }

    // A demo company of 8; the logged-in user's profile takes the first 5 active employees over a week.
    void Prepare(const std::string& user = fixture::kDemoAdmin) {
        // The installation is committed and closed in its own scope before StoreProfile reads the
        // employee table and the login from HORALIS.INI.
        fixture::InstallationOptions options;
        options.loginUser = user;
        {
            fixture::Installation installation(options);
            fixture::WriteDemoData(installation, {8, 31});
            installation.Commit();
        }
        StoreProfile();
        // Five employees match the five employee rows that Start checks for.
        ASSERT_EQ(employees.size(), 5u);
        menuWindow_ = win::PublishWindow("AfxFrameorView", "Horalis", {});
        // When TfrmSelectEmployee opens, the responder picks the first profile, the only one
        // StoreProfile saved, and presses OK.
        responder.AnswerModalAs<TfrmSelectEmployee>("TfrmSelectEmployee", [](TfrmSelectEmployee& form) {
            form.lvProfiles->SetItemIndex(0);
            form.btnOkClick();
            return form.ModalResult();
        });
    }

    void StoreProfile() {
        TRangeSelection profile;
        // The owner is the login user ID from HORALIS.INI passed through ToAngou, and the profile
        // is saved under it.
        profile.Owner = shared::ToAngou(win::TIniFile("HORALIS.INI").ReadString("Log In", "User ID", ""));
        profile.ProfileName = "Week";
        // Each std::set drops repeated codes and keeps them sorted. The four lists are built from
        // them below.
        std::set<std::string> codes[4];
        db::TtbTable table;
        table.SetDatabaseName("Time & Attendance");
        table.SetTableName("EMP_MASTER");
        table.Open();
        // Walks EMP_MASTER in table order and skips rows whose ActInact is not 0. It stops after
        // five employees, collecting each one's cost center, job class, department and pay class.
        for (table.First(); !table.Eof() && employees.size() < 5; table.Next()) {
            if (table.FieldByName("ActInact")->AsInteger() != 0) continue;
            employees.push_back(table.FieldByName("EmpNo")->AsString());
            profile.Employees += employees.back() + "\r\n";
            const char* const fields[] = {"CstCenter", "JobClass", "DptNo", "PayClass"};
            for (int i = 0; i < 4; ++i) codes[i].insert(table.FieldByName(fields[i])->AsString());
        }
        table.Close();
        // Each list becomes lines ended by CRLF, the same form as the employee list.
        std::string* const lists[] = {&profile.CostCenters, &profile.JobClasses, &profile.Departments,
                                      &profile.PayClasses};
        for (int i = 0; i < 4; ++i)
            for (const std::string& code : codes[i]) *lists[i] += code + "\r\n";
        // A date range from start to end gives the grid one column per day.
        profile.RangeKind = selection::rkDateRange;
        profile.StartDate = start;
        profile.EndDate = end;
        TProfileStore().SaveProfiles(profile.Owner, {&profile});
    }

    // Rows written before the window loads: two shifts and an entry for the first employee's Tuesday.
    void AddTwoShiftDay() {
        db::TtbTable shifts;
        shifts.SetDatabaseName("Time & Attendance");
        shifts.SetTableName("SCH_INDIVIDUAL");
        shifts.Open();
        // SchHour is end less start, so the first shift (420-930) stores 510 minutes and the
        // second (1020-1200) stores 180.
        const auto write = [&](int shiftMode, const char* payCode, int zone, int startTime, int endTime) {
            // Written again by each case of a test: the row is replaced.
            if (shifts.FindKey({employees[0], start + 1, shiftMode})) {
                shifts.Edit();
            } else {
                shifts.Append();
                shifts.FieldByName("EmpNo")->SetAsString(employees[0]);
                shifts.FieldByName("SchDate")->SetAsDateTime(start + 1);
                shifts.FieldByName("ShiftMode")->SetAsInteger(shiftMode);
            }
            shifts.FieldByName("PayCode")->SetAsString(payCode);
            shifts.FieldByName("ZoneDifNo")->SetAsInteger(zone);
            shifts.FieldByName("StdStartMode")->SetAsInteger(1);
            shifts.FieldByName("StdStartTime")->SetAsInteger(startTime);
            shifts.FieldByName("StdEndMode")->SetAsInteger(1);
            shifts.FieldByName("StdEndTime")->SetAsInteger(endTime);
            shifts.FieldByName("BreakNo")->SetAsInteger(-1);
            shifts.FieldByName("SchHour")->SetAsInteger(endTime - startTime);
            shifts.Post();
        };
        // Shift mode 0 is read back as shift one and mode 1 as shift two, so the Tuesday cell
        // shows REG then OT.
        write(0, "REG", 1, 420, 930);
        write(1, "OT", 2, 1020, 1200);
        shifts.Close();
        db::TtbTable entries;
        entries.SetDatabaseName("Time & Attendance");
        entries.SetTableName("SCH_ADVANCE");
        // Every entry of that day is deleted by key before the PER entry of 120 minutes is
        // appended, so repeated calls leave exactly one.
        entries.Open();
        while (entries.FindKey({employees[0], start + 1})) entries.Delete();
        entries.Append();
        entries.FieldByName("EmpNo")->SetAsString(employees[0]);
        entries.FieldByName("AdvDate")->SetAsDateTime(start + 1);
        entries.FieldByName("PayCode")->SetAsString("PER");
        entries.FieldByName("ZoneCode")->SetAsInteger(1);
        entries.FieldByName("PayHour")->SetAsInteger(120);
        entries.FieldByName("PayDate")->SetAsDateTime(start + 1);
        entries.Post();
        entries.Close();
    }

    void Start() {
        dm_ = std::make_unique<TdmSchedule>();
        main = ui::Create<TfrmMain>();
        // Besides the five employee rows 1 to 5 there is one more row. Row r shows employees[r -
        // 1].
        ASSERT_TRUE(main->HasLoaded);
        ASSERT_EQ(main->grdSchedule->RowCount(), 6);
        ASSERT_EQ(main->grdSchedule->ColCount(), kDescriptiveColumns + 7);
    }

    static int Col(int dayOffset) { return kDescriptiveColumns + dayOffset; }
    TSchedule& At(int row, int dayOffset) {
        // DayAt returns the day shown in a grid cell. A null result fails the test.
        TSchedule* day = main->DayAt(row, Col(dayOffset));
        EXPECT_NE(day, nullptr);
        return *day;
    }
    void Activate(int row, int dayOffset) {
        // With selections cleared, the commands fall back to the active cell, which the
        // no-selection cases rely on.
        main->grdSchedule->ClearSelections();
        main->grdSchedule->SetActiveCell(row, Col(dayOffset));
    }
    void Select(std::initializer_list<ui::CellRange> ranges) {
        main->grdSchedule->ClearSelections();
        for (const ui::CellRange& r : ranges) main->grdSchedule->AddSelection(r);
    }
    // Rows and day offsets.
    static ui::CellRange Box(int top, int firstDay, int bottom, int lastDay) {
        return ui::CellRange::Span(top, Col(firstDay), bottom, Col(lastDay));
    }

    // Summaries of every loaded day, keyed by employee and date, so the whole grid can be compared
    // before and after a command.
    std::map<std::pair<std::string, int>, std::string> Shown() {
        std::map<std::pair<std::string, int>, std::string> shown;
        main->Days.ForEach([&](TSchedule& day) {
            shown[{day.EmpNo(), static_cast<int>(day.SchDate())}] = Summary(day);
        });
        return shown;
    }

    // Saves through the window, then loads every day of the grid again from the tables: each shows what
    // the grid showed.
    void SaveAndReload() {
        // Summaries are taken before the save, since what the grid showed is what the reload must
        // reproduce. After the save no day may still be modified.
        const auto before = Shown();
        main->mnuFileSaveClick();
        EXPECT_FALSE(main->AnyDayModified());
        for (const auto& [key, summary] : before) {
            // Each day is loaded afresh from the tables, not read from the grid.
            const TSchedule reloaded = TSchedule::CreateLoaded(key.first, key.second);
            EXPECT_EQ(Summary(reloaded), summary) << key.first << " " << rtl::DateToStr(key.second);
        }
    }

    ui::TGTestResponder responder;
    std::vector<std::string> employees;
    std::unique_ptr<TdmSchedule> dm_;
    ui::FormPtr<TfrmMain> main;
    win::HWND menuWindow_ = 0;
};

TEST_F(GridEditingTest, DoubleClickEditsTheActiveDay) {
    Prepare();
    Start();
    Activate(2, 5);  // Saturday: no demo schedule
    TSchedule& day = At(2, 5);
    EXPECT_EQ(Summary(day), "[-][-]");
    // The dialog edits the grid's own day object. It sets shift one to overtime from 09:00 to
    // 13:00, then switches cmbShift to the second shift for training from 14:00 to 16:00.
    responder.AnswerModalAs<TfrmEditSchedule>("TfrmEditSchedule", [&](TfrmEditSchedule& dlg) {
        EXPECT_EQ(&dlg.Day(), &day);
        EXPECT_FALSE(dlg.TemplateMode());
        Choose(*dlg.cmbPayCode, "OT  OVERTIME");
        ChooseIndex(*dlg.cmbZoneCode, 0);
        Type(*dlg.mskStdStartTime, "09:00");
        Type(*dlg.mskStdEndTime, "13:00");
        ChooseIndex(*dlg.cmbShift, 1);
        Choose(*dlg.cmbPayCode, "TRN TRAINING");
        ChooseIndex(*dlg.cmbZoneCode, 0);
        Type(*dlg.mskStdStartTime, "14:00");
        Type(*dlg.mskStdEndTime, "16:00");
        dlg.btnOk->click();
        return ui::mrNone;
    });
    main->grdScheduleDblClick();
    EXPECT_TRUE(day.Modified());
    TShiftRecord two;
    day.GetShift(two, 1);
    EXPECT_EQ(two.PayCode.Str(), "TRN");
    // 09:00 and 13:00 are 540 and 780 minutes.
    EXPECT_EQ(ShiftOneTimes(day), "540-780");
    SaveAndReload();

    // A descriptive column has no day: nothing opens.
    main->grdSchedule->SetActiveCell(2, 3);
    main->grdScheduleDblClick();
    EXPECT_EQ(responder.Modals().size(), 2u);  // the profile manager and one edit
}

TEST_F(GridEditingTest, TheDemosShiftsShowTheirLengthAndKeepItWhenMoved) {
    Prepare();
    Start();
    // Every demo shift in the grid holds the hours the editor counts (end less start), so the cell shows them.
    int row = -1, offset = -1;
    for (int r = 1; r <= 5; ++r)
        for (int d = 0; d <= 6; ++d) {
            TShiftRecord s;
            At(r, d).GetShift(s, 0);
            if (!HasTimes(s)) continue;
            EXPECT_EQ(s.SchHour, ScheduledMinutes(s)) << ShiftTimesLine(s);
            // The first shift that starts and ends on the current day and ends before 23:00 (1380)
            // is chosen, so one more hour cannot carry it past midnight.
            if (offset < 0 && s.StdStartMode == kCurrentDay && s.StdEndMode == kCurrentDay && s.StdEndTime < 1380) {
                row = r;
                offset = d;
            }
        }
    ASSERT_GE(offset, 0) << "no day shift in the demo week";
    TSchedule& day = At(row, offset);
    TShiftRecord before;
    day.GetShift(before, 0);
    // The code line is the pay code padded to eight characters, followed by the shift length in
    // hh:mm.
    EXPECT_EQ(ShiftCodeLine(before), "REG     " + FormatMinutes(before.StdEndTime - before.StdStartTime));

    // Moved an hour later without changing its length: the hours stay, in the grid and in the table.
    responder.AnswerModalAs<TfrmEditSchedule>("TfrmEditSchedule", [&](TfrmEditSchedule& dlg) {
        // Both times move by 60, so end less start, and with it the hours, stays the same.
        Type(*dlg.mskStdStartTime, FormatMinutes(before.StdStartTime + 60));
        Type(*dlg.mskStdEndTime, FormatMinutes(before.StdEndTime + 60));
        dlg.btnOk->click();
        return ui::mrNone;
    });
    Activate(row, offset);
    main->grdScheduleDblClick();
    TShiftRecord moved;
    day.GetShift(moved, 0);
    EXPECT_EQ(moved.StdStartTime, before.StdStartTime + 60);
    EXPECT_EQ(moved.SchHour, before.SchHour);
    EXPECT_EQ(ShiftCodeLine(moved), ShiftCodeLine(before));
    SaveAndReload();
    TShiftRecord stored;
    TSchedule::CreateLoaded(day.EmpNo(), day.SchDate()).GetShift(stored, 0);
    EXPECT_EQ(stored.StdStartTime, before.StdStartTime + 60);
    EXPECT_EQ(stored.SchHour, before.SchHour);
}

TEST_F(GridEditingTest, AbsenceForTheActiveCellAndForASelection) {
    Prepare();
    Start();
    ui::MenuItem* jury = nullptr;
    // The absence submenu is searched by caption for the JUR item.
    for (int i = 0; i < main->mnuScheduleAbsence->Count(); ++i)
        if (main->mnuScheduleAbsence->Items(i)->Caption() == "JUR") jury = main->mnuScheduleAbsence->Items(i);
    ASSERT_NE(jury, nullptr);

    // No selection: Add mode for the active cell's day with the item's pay code.
    int run = 0;
    responder.AnswerModalAs<TfrmAdvSchOperation>("TfrmAdvSchOperation", [&](TfrmAdvSchOperation& dlg) {
        ++run;
        // run counts the dialog openings. The first, with no selection, is in Add mode; the two
        // selection runs are in Hours mode. Hours typed are 4:00, 4:00, then 8:00 (480 minutes).
        EXPECT_EQ(dlg.Mode(), run == 1 ? kPayCodeAdd : kPayCodeHours);
        EXPECT_EQ(dlg.cmbPayCode->Text().toStdString().substr(0, 3), "JUR");
        Type(*dlg.mskHours, run == 1 ? "04:00" : run == 2 ? "04:00" : "08:00");
        dlg.btnOk->click();
        return ui::mrNone;
    });
    Activate(1, 0);
    jury->Click();
    ASSERT_EQ(At(1, 0).EntryCount(), 1);

    // A selection: Hours mode once, the entry applied to every selected day; a day that has the pay code
    // keeps one entry of it, with the new hours and at the end of its list.
    Select({Box(2, 2, 3, 2)});
    // The first selection run puts 4:00 of JUR on Wednesday of rows 2 and 3. The second repeats it
    // with 8:00 after row 2 gets an extra PER entry.
    jury->Click();
    Select({Box(2, 2, 3, 2)});
    At(2, 2).AddEntry({"PER", 1, 60, 0, static_cast<double>(start + 2)});
    jury->Click();
    // Both days end with one JUR entry of 480 minutes. Row 2 holds PER then JUR, because the old
    // JUR was replaced at the end; row 3 holds only JUR.
    for (int row : {2, 3}) {
        TSchedule& day = At(row, 2);
        TPayCodeEntry last;
        day.GetEntry(last, day.EntryCount() - 1);
        EXPECT_EQ(last.PayCode.Str(), "JUR");
        EXPECT_EQ(last.PayHour, 480);
    }
    EXPECT_EQ(At(2, 2).EntryCount(), 2);
    EXPECT_EQ(At(3, 2).EntryCount(), 1);
    // Row 1 was outside the selection, and its Wednesday has no entries.
    EXPECT_EQ(At(1, 2).EntryCount(), 0);
    SaveAndReload();
}

TEST_F(GridEditingTest, DeleteShiftOneShiftTwoOrBoth) {
    struct Case {
        const char* name;
        void (TfrmMain::*command)();
        bool selection;
        bool shiftOneLeft;
        bool shiftTwoLeft;
    };
    // The selection case expects both shifts gone: on a selection the shift-two command leaves
    // neither shift, and row 2's Tuesday shows none afterwards.
    const Case cases[] = {
        {"shift one only", &TfrmMain::mnuOptionsSetDayOffShiftOneClick, false, false, true},
        {"shift two only", &TfrmMain::mnuOptionsSetDayOffShiftTwoClick, false, true, false},
        {"both", &TfrmMain::mnuOptionsSetDayOffShiftBothClick, false, false, false},
        {"shift two only on a selection", &TfrmMain::mnuOptionsSetDayOffShiftTwoClick, true, false, false},
    };
    Prepare();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rewrites the two-shift Tuesday, replacing what the previous case saved, and
        // opens a new window over it.
        AddTwoShiftDay();
        Start();
        TSchedule& day = At(1, 1);
        ASSERT_EQ(day.EntryCount(), 1);
        TShiftRecord shift;
        day.GetShift(shift, 1);
        ASSERT_EQ(shift.PayCode.Str(), "OT");
        if (c.selection)
            Select({Box(1, 1, 2, 1)});
        else
            Activate(1, 1);
        (main.get()->*c.command)();
        // Every variant drops the day's PER entry and marks the day modified.
        EXPECT_EQ(day.EntryCount(), 0);
        EXPECT_TRUE(day.Modified());
        day.GetShift(shift, 0);
        EXPECT_EQ(!shift.PayCode.Empty(), c.shiftOneLeft);
        day.GetShift(shift, 1);
        EXPECT_EQ(!shift.PayCode.Empty(), c.shiftTwoLeft);
        if (c.selection) EXPECT_EQ(Summary(At(2, 1)), "[-][-]");
        SaveAndReload();
        // Torn down in the destructor's order, so the next case's Start builds a fresh data module
        // and window.
        main.reset();
        dm_.reset();
        FreeHolidaySet();
    }
}

TEST_F(GridEditingTest, OneCellCopiedAndPastedIntoASelection) {
    Prepare();
    AddTwoShiftDay();
    Start();
    const std::string source = Summary(At(1, 1));
    Activate(1, 1);
    main->mnuEditCopyClick();
    // A one-cell copy is flagged as single-cell, which makes the paste below fill every selected
    // cell with it.
    EXPECT_TRUE(main->SingleCellClip);
    EXPECT_EQ(main->Clipboard.Count(), 1);

    // Three cells of other employees on Saturday: each gets the copy under its own key.
    Select({Box(3, 5, 5, 5)});
    // Each target takes the copy under its own key, so its summary equals the source while shift
    // two carries its row's employee and Saturday's date.
    main->mnuEditPasteClick();
    for (int row : {3, 4, 5}) {
        TSchedule& day = At(row, 5);
        EXPECT_EQ(Summary(day), source);
        EXPECT_TRUE(day.Modified());
        TShiftRecord two;
        day.GetShift(two, 1);
        EXPECT_EQ(two.EmpNo.Str(), employees[row - 1]);
        EXPECT_EQ(two.SchDate, start + 5);
    }
    // Row 2 was outside the selection and stays unmodified.
    EXPECT_FALSE(At(2, 5).Modified());

    // Without a selection the active cell's day takes the copy.
    Activate(2, 6);
    main->mnuEditPasteClick();
    EXPECT_EQ(Summary(At(2, 6)), source);
    SaveAndReload();
}

TEST_F(GridEditingTest, ABlockPasteStartsAtTheSelectionOrTheActiveCellAndStopsAtTheGridsEdge) {
    Prepare();
    Start();
    // Three rows and two columns: Monday and Tuesday of the first three employees.
    Select({Box(1, 0, 3, 1)});
    std::map<std::pair<int, int>, std::string> block;
    for (int r = 0; r < 3; ++r)
        for (int d = 0; d < 2; ++d) block[{r, d}] = Summary(At(1 + r, d));
    // The block copy records the rectangle it came from: rows 1 to 3 and columns Col(0) to Col(1).
    main->mnuEditCopyClick();
    EXPECT_FALSE(main->SingleCellClip);
    EXPECT_EQ(main->Clipboard.Count(), 6);
    EXPECT_EQ(main->ClipBlock.FirstRow, 1);
    EXPECT_EQ(main->ClipBlock.LastCol, Col(1));

    // No selection, the active cell on the row before the last: only the block's first two rows fit.
    const std::string untouched = Summary(At(3, 5));
    // The block's top-left lands on row 4, Saturday, and its columns on Saturday and Sunday. Its
    // third row would fall below row 5 and is dropped.
    Activate(4, 5);
    main->mnuEditPasteClick();
    for (int r = 0; r < 2; ++r)
        for (int d = 0; d < 2; ++d) EXPECT_EQ(Summary(At(4 + r, 5 + d)), (block[{r, d}])) << r << " " << d;
    // Row 3's Saturday lies above the paste point and is not touched.
    EXPECT_EQ(Summary(At(3, 5)), untouched);

    // A selection: the block starts at its top-left cell; the Sunday column is the grid's last, so the
    // block's second column is skipped.
    Select({Box(2, 6, 3, 6), Box(1, 6, 1, 6)});
    // Together the two rectangles cover rows 1 to 3 of Sunday. No multiple-selection message
    // appears, and the paste starts at row 1.
    main->mnuEditPasteClick();
    for (int r = 0; r < 3; ++r) EXPECT_EQ(Summary(At(1 + r, 6)), (block[{r, 0}])) << r;
    EXPECT_EQ(responder.Boxes().size(), 0u);
    SaveAndReload();
}

TEST_F(GridEditingTest, CopyAndCutOfSeparateRectanglesShowTheMessage) {
    Prepare();
    Start();
    const auto before = Shown();
    for (void (TfrmMain::*command)() : {&TfrmMain::mnuEditCopyClick, &TfrmMain::mnuEditCutClick}) {
        // The message is expected once per command and answered OK. The two single cells form no
        // block, so the clipboard stays empty and the paste changes no day.
        responder.ExpectBox(ui::mrOk).WithText(kMultipleSelectionsText);
        Select({Box(1, 0, 1, 0), Box(3, 2, 3, 2)});
        (main.get()->*command)();
        EXPECT_TRUE(main->Clipboard.Empty());
        Activate(5, 4);
        main->mnuEditPasteClick();
        EXPECT_EQ(Shown(), before);
        EXPECT_FALSE(main->AnyDayModified());
    }
    EXPECT_EQ(kMultipleSelectionsText,
              std::string("The command you have attempted will not work with multiple selections\n\r"
                          "Select a continuous block."));
    // Two rectangles that fill their box are one block.
    Select({Box(1, 0, 1, 1), Box(2, 0, 2, 1)});
    main->mnuEditCopyClick();
    // Rows 1 and 2 over Monday and Tuesday make 2 by 2 = 4 cells.
    EXPECT_EQ(main->Clipboard.Count(), 4);
}

TEST_F(GridEditingTest, CutOfOneCell) {
    Prepare();
    AddTwoShiftDay();
    Start();
    const std::string source = Summary(At(1, 1));
    Activate(1, 1);
    main->mnuEditCutClick();
    TSchedule& day = At(1, 1);
    // A one-cell cut clears the day in place and marks it modified rather than removed, so the
    // save writes it with empty shifts.
    EXPECT_EQ(Summary(day), "[-][-]");
    EXPECT_TRUE(day.Modified());
    EXPECT_FALSE(day.Removed());
    SaveAndReload();
    const TSchedule reloaded = TSchedule::CreateLoaded(employees[0], start + 1);
    EXPECT_EQ(reloaded.EntryCount(), 0);
    // The reloaded day has no entries, and shift one has no times.
    EXPECT_EQ(ShiftOneTimes(reloaded), "-1--1");

    // The cut day is in the clipboard and pastes back elsewhere.
    Activate(1, 5);
    main->mnuEditPasteClick();
    // The clipboard still holds the day as it was before the cut.
    EXPECT_EQ(Summary(At(1, 5)), source);
    SaveAndReload();
}

TEST_F(GridEditingTest, CutOfABlockMarksTheDaysRemovedAndTheSaveDeletesTheirShifts) {
    Prepare();
    AddTwoShiftDay();
    Start();
    Select({Box(1, 1, 2, 2)});
    // Summaries are gathered column by column. cut[0] and cut[1] are Tuesday of rows 1 and 2;
    // cut[2] and cut[3] are Wednesday.
    std::vector<std::string> cut;
    for (int d = 1; d <= 2; ++d)
        for (int row = 1; row <= 2; ++row) cut.push_back(Summary(At(row, d)));
    main->mnuEditCutClick();
    for (int d = 1; d <= 2; ++d)
        for (int row = 1; row <= 2; ++row) {
            TSchedule& day = At(row, d);
            EXPECT_EQ(Summary(day), "[-][-]");
            // A block cut marks each day removed rather than modified. AnyDayModified still
            // reports the removals, and the save deletes their shifts.
            EXPECT_TRUE(day.Removed());
            EXPECT_FALSE(day.Modified());
        }
    EXPECT_TRUE(main->AnyDayModified());
    SaveAndReload();
    EXPECT_EQ(ShiftOneTimes(TSchedule::CreateLoaded(employees[0], start + 1)), "-1--1");

    // Pasted as a block at Saturday of the second and third employees.
    Select({Box(2, 5, 3, 6)});
    main->mnuEditPasteClick();
    // The block keeps its shape: its rows go to rows 2 and 3, its columns to Saturday and Sunday.
    EXPECT_EQ(Summary(At(2, 5)), cut[0]);
    EXPECT_EQ(Summary(At(3, 5)), cut[1]);
    EXPECT_EQ(Summary(At(2, 6)), cut[2]);
    // A pasted day is no longer marked removed, so the save stores it.
    EXPECT_FALSE(At(2, 5).Removed());
    SaveAndReload();
}

TEST_F(GridEditingTest, TemplatesApplyToTheActiveCellAndToASelection) {
    Prepare();
    AddTwoShiftDay();
    // A template without pay code is not offered.
    {
        // This template row has no pay code, which keeps it out of cmbTemplates.
        db::TtbTable templates;
        templates.SetDatabaseName("Time & Attendance");
        templates.SetTableName("SCH_TEMPLATE");
        templates.Open();
        templates.Append();
        templates.FieldByName("Abbrev")->SetAsString("NO CODE");
        templates.FieldByName("StdStartTime")->SetAsInteger(480);
        templates.Post();
        templates.Close();
    }
    Start();
    ui::ComboBox& list = *main->cmbTemplates;
    // No template is chosen after loading.
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(list.IndexOf("NO CODE"), -1);
    const int night = list.IndexOf("NIGHT 11-7");
    ASSERT_GE(night, 0);

    // The active cell: shift one is the template's, shift two cleared, the entries dropped.
    Activate(1, 1);
    ChooseIndex(list, night);
    TSchedule& day = At(1, 1);
    // The night template runs from 1380 to 450 minutes (23:00 to 07:30). Its end time is below its
    // start, and its end mode is 2.
    EXPECT_EQ(ShiftOneTimes(day), "1380-450");
    TShiftRecord one, two;
    day.GetShift(one, 0);
    day.GetShift(two, 1);
    EXPECT_TRUE(one.LockInSchedule.Empty());
    // Unlike TemplateDay on its own, the grid gives shift one the cell's employee number.
    EXPECT_EQ(one.EmpNo.Str(), employees[0]);
    EXPECT_EQ(one.StdEndMode, 2);
    EXPECT_TRUE(two.PayCode.Empty());
    EXPECT_EQ(two.StdStartTime, -1);
    EXPECT_EQ(day.EntryCount(), 0);
    EXPECT_TRUE(day.PayClass().empty());
    EXPECT_TRUE(day.Modified());

    // The same template again is no change: an edited day keeps its edit.
    day.AddEntry({"PER", 1, 60, 0, static_cast<double>(start + 1)});
    // Choosing the template that is already chosen does nothing, so the PER entry added after it
    // stays.
    ChooseIndex(list, night);
    EXPECT_EQ(day.EntryCount(), 1);

    // A selection: every selected day; the clipboard is left empty and not a single cell's.
    main->Clipboard.Insert(TSchedule(employees[4], start));
    Select({Box(2, 5, 3, 6)});
    ChooseIndex(list, list.IndexOf("DAY 7-330"));
    // DAY 7-330 gives 420 to 930 minutes (07:00 to 15:30) on all four selected days.
    for (int row : {2, 3})
        for (int d : {5, 6}) EXPECT_EQ(ShiftOneTimes(At(row, d)), "420-930");
    EXPECT_TRUE(main->Clipboard.Empty());
    EXPECT_FALSE(main->SingleCellClip);
    SaveAndReload();
}

TEST_F(GridEditingTest, EditTemplateOpensTheTemplateWindowAndRefillsTheList) {
    Prepare();
    Start();
    const int before = main->cmbTemplates->Count();
    // The template window lists six templates. The first is deleted after its confirmation box,
    // which names DAY 7-330 and is answered OK.
    responder.AnswerModalAs<TfrmEditTemplates>("TfrmEditTemplates", [](TfrmEditTemplates& window) {
        EXPECT_EQ(window.lsvTemplates->ItemCount(), 6);
        window.lsvTemplates->SetItemIndex(0);
        window.sbtDeleteClick();
        return ui::mrOk;
    });
    responder.ExpectBox(ui::mrOk).WithText("Are you sure you want to delete DAY 7-330 template?");
    main->btnEditTemplateClick();
    // After the window closes, cmbTemplates is refilled: one item shorter and without that
    // template.
    EXPECT_EQ(main->cmbTemplates->Count(), before - 1);
    EXPECT_EQ(main->cmbTemplates->IndexOf("DAY 7-330"), -1);
}

}  // namespace
}  // namespace schedule
