// The schedule editor's main window on fixture installations: started beside the suite menu, it loads the
// profile's employees and dates into the grid and paints it (screenshot); the save through the window; the
// questions before changes are dropped; a read-only user; columns, colours, help and the About box; the
// VM3370 program itself started from the menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/db/TtbTable.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/testing/CommandLineDocs.h"
#include "platform/testing/ProgramProcess.h"
#include "platform/testing/TempRoot.h"
#include "platform/ui/Application.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ColorComboBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/ListView.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/ui/controls/ToolBar.h"
#include "platform/win/Help.h"
#include "platform/win/IniFile.h"
#include "platform/win/TopLevelWindows.h"
#include "schedule/Holidays.h"
#include "schedule/app/CommandLines.h"
#include "schedule/SortCriteriaDialog.h"
#include "schedule/SortEngine.h"
#include "schedule/app/TfrmAbout.h"
#include "schedule/app/TfrmColor.h"
#include "schedule/app/TfrmMain.h"
#include "schedule/app/TfrmProgress.h"
#include "schedule/dmSchedule.h"
#include "schedule/grid/DayCellText.h"
#include "schedule/profiles/ProfileStore.h"
#include "schedule/profiles/TfrmSelectEmployee.h"
#include "shared/UserIdScramble.h"
#include "tools/fixture/DemoData.h"
#include "tools/fixture/DemoModel.h"
#include "tools/fixture/Installation.h"

namespace schedule {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

int Day(int year, int month, int day) { return static_cast<int>(rtl::EncodeDate(year, month, day)); }

std::string BuiltProgram(const char* name) { return QCoreApplication::applicationDirPath().toStdString() + "/" + name; }

Lines Dump(const char* tableName, const std::vector<const char*>& fields) {
    db::TtbTable table;
    table.SetDatabaseName("Time & Attendance");
    table.SetTableName(tableName);
    table.Open();
    Lines lines;
    for (table.First(); !table.Eof(); table.Next()) {
        std::string line;
        for (const char* field : fields) line += (line.empty() ? "" : " ") + table.FieldByName(field)->AsString();
        lines.push_back(line);
    }
    return lines;
}

Lines ShiftRows() { return Dump("SCH_INDIVIDUAL", {"EmpNo", "SchDate", "ShiftMode", "StdStartTime", "StdEndTime"}); }
Lines PointRows() { return Dump("DLY_CALCPOINT", {"EmpNo", "CalcDate", "ShiftMode"}); }

class MainWindowTest : public testsupport::RootTest {
protected:
    MainWindowTest() { ui::Application().SetCommandLine({BuiltProgram("VM3370")}); }
    ~MainWindowTest() override {
        dm_.reset();
        FreeHolidaySet();
        if (menuWindow_) win::WithdrawWindow(menuWindow_);
        ui::Application().Reset();
    }

    // A full installation (every table) with the rows of rows, the demo company when demoEmployees > 0.
    void Install(int demoEmployees, const std::function<void(fixture::Installation&)>& rows = {},
                 const std::string& user = fixture::kDemoAdmin) {
        fixture::InstallationOptions options;
        options.loginUser = user;
        fixture::Installation installation(options);
        if (demoEmployees > 0) fixture::WriteDemoData(installation, {demoEmployees, 31});
        if (rows) rows(installation);
        installation.Commit();
    }

    // The suite menu's window, published by this process.
    void PublishMenu() { menuWindow_ = win::PublishWindow("AfxFrameorView", "Horalis", {}); }

    // The only profile of the logged-in user: the first count active employees over these dates, with their
    // cost centers, job classes, departments and pay classes chosen as the range dialog chooses them.
    std::vector<std::string> StoreProfile(const std::string& name, int count, int start, int end) {
        TRangeSelection profile;
        profile.Owner = shared::ToAngou(win::TIniFile("HORALIS.INI").ReadString("Log In", "User ID", ""));
        profile.ProfileName = name;
        std::set<std::string> codes[4];
        std::vector<std::string> employees;
        db::TtbTable table;
        table.SetDatabaseName("Time & Attendance");
        table.SetTableName("EMP_MASTER");
        table.Open();
        for (table.First(); !table.Eof() && static_cast<int>(employees.size()) < count; table.Next()) {
            if (table.FieldByName("ActInact")->AsInteger() != 0) continue;
            employees.push_back(table.FieldByName("EmpNo")->AsString());
            profile.Employees += employees.back() + "\r\n";
            const char* const fields[] = {"CstCenter", "JobClass", "DptNo", "PayClass"};
            for (int i = 0; i < 4; ++i) codes[i].insert(table.FieldByName(fields[i])->AsString());
        }
        std::string* const lists[] = {&profile.CostCenters, &profile.JobClasses, &profile.Departments,
                                      &profile.PayClasses};
        for (int i = 0; i < 4; ++i)
            for (const std::string& code : codes[i]) *lists[i] += code + "\r\n";
        profile.RangeKind = selection::rkDateRange;
        profile.StartDate = start;
        profile.EndDate = end;
        TProfileStore().SaveProfiles(profile.Owner, {&profile});
        return employees;
    }

    // Every showing of the profile manager runs the first profile, or is cancelled.
    void AnswerProfileManager(bool confirm = true) {
        responder.AnswerModalAs<TfrmSelectEmployee>("TfrmSelectEmployee", [confirm](TfrmSelectEmployee& form) {
            if (!confirm) return ui::mrCancel;
            form.lvProfiles->SetItemIndex(0);
            form.btnOkClick();
            return form.ModalResult();
        });
    }

    // The data module, then the main window (its creation runs the first load).
    ui::FormPtr<TfrmMain> Start() {
        dm_ = std::make_unique<TdmSchedule>();
        return ui::Create<TfrmMain>();
    }

    static std::string File(const std::string& linuxPath) {
        std::ifstream in(linuxPath, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    ui::TScriptedResponder responder{[](const std::string& message) { ADD_FAILURE() << message; }};
    std::unique_ptr<TdmSchedule> dm_;
    win::HWND menuWindow_ = 0;
};

void WriteShift(fixture::Installation& inst, const std::string& empNo, int day, int mode, int start, int end,
                const char* payCode = "REG", int zone = 1) {
    inst.Table("SCH_INDIVIDUAL")
        .Text("EmpNo", empNo)
        .Day("SchDate", day)
        .Integer("ShiftMode", mode)
        .Text("PayCode", payCode)
        .Integer("ZoneDifNo", zone)
        .Integer("StdStartMode", 1)
        .Integer("StdStartTime", start)
        .Integer("StdEndMode", 1)
        .Integer("StdEndTime", end)
        .Integer("SchHour", end > start ? end - start - 30 : 0)
        .Post();
}

TEST_F(MainWindowTest, StartedFromTheSuiteMenuLoads200EmployeesOver31DaysAndPaintsEveryKindOfCell) {
    const int start = Day(2026, 12, 20);  // a Sunday; Christmas falls on the Friday
    const int end = start + 30;
    std::vector<std::string> employees;
    for (const auto& employee : fixture::demo::MakeEmployees(230))
        if (!employee.retire && employees.size() < 200) employees.push_back(employee.empNo);
    Install(230, [&](fixture::Installation& inst) {
        // Weekend days carry no demo schedule: two shifts, an open schedule, a shift with an absence, and a
        // shift on the holiday.
        WriteShift(inst, employees[0], start, 0, 360, 600);
        WriteShift(inst, employees[0], start, 1, 840, 1080);
        WriteShift(inst, employees[1], start + 6, 0, -1, -1, "OFF", 2);
        WriteShift(inst, employees[2], start + 7, 0, 420, 930);
        inst.Table("SCH_ADVANCE")
            .Text("EmpNo", employees[2])
            .Day("AdvDate", start + 7)
            .Text("PayCode", "PER")
            .Integer("ZoneCode", 1)
            .Integer("PayHour", 240)
            .Post();
        WriteShift(inst, employees[3], start + 5, 0, 420, 930);
    });
    std::string ini = "[ColumnsToDisplay]\n";
    for (int col = 1; col < kDescriptiveColumns; ++col) ini += std::string(ColumnSettingKey(col)) + "=0\n";
    ini += "[Colors]\nRegular=8388608\nHoliday=255\nScheduled Time Off=32768\nMultiple Schedules=8388736\n";
    root.WriteFile("drive_c/WINDOWS/VM3370.INI", ini);
    ASSERT_EQ(employees, StoreProfile("All Staff - Holidays", 200, start, end));

    // The suite menu stand-in, as a process of its own.
    QProcess menu;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HORALIS_ROOT", QString::fromStdString(root.Path()));
    env.remove("HORALIS_RESPONDER");
    menu.setProcessEnvironment(env);
    menu.start(QString::fromStdString(BuiltProgram("VM1000")));
    win::HWND menuHwnd = 0;
    for (QDeadlineTimer deadline(30000); !menuHwnd && !deadline.hasExpired() && menu.state() != QProcess::NotRunning;
         menu.waitForFinished(50))
        menuHwnd = win::FindWindow("AfxFrameorView", "Horalis");
    ASSERT_NE(0u, menuHwnd) << menu.readAllStandardError().toStdString();

    AnswerProfileManager();
    auto main = Start();
    EXPECT_EQ("HorSchedule - All Staff - Holidays", main->Caption());
    EXPECT_TRUE(main->HasLoaded);
    EXPECT_FALSE(main->ReadOnlyUser);
    EXPECT_EQ(200 * 31, main->Days.Count());
    ASSERT_EQ(201, main->grdSchedule->RowCount());
    ASSERT_EQ(47, main->grdSchedule->ColCount());
    for (int col = 0; col < kDescriptiveColumns; ++col) EXPECT_FALSE(main->grdSchedule->ColHidden(col)) << col;
    EXPECT_EQ(employees[0], TheSortEngine().GetValue(0, 1));

    std::any data;
    main->grdScheduleGetCellData(0, 16, data);
    EXPECT_EQ("Sun  12/20/2026", std::any_cast<std::string>(data));
    main->grdScheduleGetCellData(0, 6, data);
    EXPECT_EQ("Union Local", std::any_cast<std::string>(data));
    const auto kindAt = [&](int row, int date) {
        return DayCellKind(*main->Days.Find(TheSortEngine().GetValue(0, row), date));
    };
    EXPECT_EQ(TDayCellKind::TwoShifts, kindAt(1, start));
    EXPECT_EQ(TDayCellKind::OpenSchedule, kindAt(2, start + 6));
    EXPECT_EQ(TDayCellKind::TimeOff, kindAt(3, start + 7));
    EXPECT_EQ(TDayCellKind::Holiday, kindAt(4, start + 5));
    EXPECT_TRUE(main->Days.Find(employees[3], start + 5)->IsMultiple());
    EXPECT_EQ(TDayCellKind::OneShift, kindAt(5, start + 1));

    // Wide enough for the locked columns and a week of dates; the active cell far away from the shown ones.
    main->resize(2750, 760);
    main->Show();
    main->grdSchedule->SetActiveCell(200, 46);
    main->grdSchedule->SetTopRow(1);
    main->grdSchedule->SetLeftCol(16);
    QApplication::processEvents();
    ui::SaveScreenshot(*main, "vm3370_grid");
    // Painting grew the two-shift row to four lines.
    EXPECT_GT(main->grdSchedule->RowHeight(1), main->grdSchedule->RowHeight(6));

    main->Close();
    EXPECT_TRUE(win::PostMessage(menuHwnd, win::WM_CLOSE, 0, 0));
    EXPECT_TRUE(menu.waitForFinished(30000));
}

// The demo's own profile, chosen in the profile manager as a new user does: its grid holds this week of
// every active production employee.
TEST_F(MainWindowTest, TheDemoProfileFillsTheGridWithTheProductionStaff) {
    Install(24);
    PublishMenu();
    std::vector<std::string> production;
    for (const auto& employee : fixture::demo::MakeEmployees(24))
        if (employee.dept == 1 && !employee.retire) production.push_back(employee.empNo);
    ASSERT_FALSE(production.empty());

    AnswerProfileManager();
    auto main = Start();
    EXPECT_EQ("HorSchedule - Production - This Week", main->Caption());
    EXPECT_EQ(static_cast<int>(production.size()) * 7, main->Days.Count());
    ASSERT_EQ(static_cast<int>(production.size()) + 1, main->grdSchedule->RowCount());
    std::vector<std::string> shown;
    for (int row = 1; row < main->grdSchedule->RowCount(); ++row) shown.push_back(TheSortEngine().GetValue(0, row));
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(production, shown);
    main->resize(1400, 400);
    main->Show();
    QApplication::processEvents();
    ui::SaveScreenshot(*main, "vm3370_demo_profile");
    main->Close();
}

// A small demo company whose first employee works a shift on the first day of the profile.
class SmallCompanyTest : public MainWindowTest {
protected:
    const int start = Day(2026, 12, 7);  // a Monday
    const int end = start + 6;

    void Prepare(const std::string& user = fixture::kDemoAdmin) {
        Install(8, {}, user);
        employees = StoreProfile("Week", 5, start, end);
        ASSERT_EQ(5u, employees.size());
        PublishMenu();
        AnswerProfileManager();
    }

    // Moves shift one of the employee's day, as an edit does.
    static void Edit(TfrmMain& main, const std::string& empNo, int date) {
        TSchedule& day = *main.Days.Find(empNo, date);
        TShiftRecord shift;
        day.GetShift(shift, 0);
        shift.EmpNo = empNo;
        shift.SchDate = date;
        shift.PayCode = "REG";
        shift.ZoneDifNo = 1;
        shift.StdStartTime = 400;
        shift.StdEndTime = 880;
        day.SetShift(shift, 0);
    }

    std::vector<std::string> RunLog() const {
        std::vector<std::string> lines;
        std::istringstream in(root.ReadFile("drive_c/APPS/HORALIS/PROGRAMS/standins.log"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::vector<std::string> employees;
};

TEST_F(SmallCompanyTest, SaveWritesTheEditedDayAsksForItsRecalculationOnceAndThenNothingMore) {
    Prepare();
    auto main = Start();
    EXPECT_EQ(5 * 7, main->Days.Count());
    const Lines before = ShiftRows();
    Edit(*main, employees[0], start + 1);
    Edit(*main, employees[1], start + 1);
    main->mnuFileSaveClick();
    EXPECT_FALSE(main->AnyDayModified());
    const Lines after = ShiftRows();
    EXPECT_NE(before, after);
    const std::string date = rtl::DateToStr(start + 1);
    for (const std::string& empNo : {employees[0], employees[1]})
        EXPECT_NE(after.end(), std::find(after.begin(), after.end(), empNo + " " + date + " 0 400 880")) << empNo;
    // VM5560 ran once and took the four calculation points.
    Lines log = RunLog();
    ASSERT_EQ(1u, log.size());
    EXPECT_NE(std::string::npos, log[0].find("4 calculation points removed")) << log[0];

    // Nothing modified: no row, no lock, no run.
    main->mnuFileSaveClick();
    EXPECT_EQ(after, ShiftRows());
    EXPECT_EQ(1u, RunLog().size());
}

TEST_F(SmallCompanyTest, ChangesAreNotDroppedWithoutTheQuestion) {
    Prepare();
    struct Case {
        const char* name;
        bool exit;      // Exit, else File/New
        bool blockCut;  // the day carries only the removed mark
        ui::TModalResult answer;
        bool leaves;  // the window closes, or the profile manager runs
        bool writes;
        bool stillChanged;  // a day still carries a mark afterwards
    };
    const Case cases[] = {
        {"exit, cancel", true, false, ui::mrCancel, false, false, true},
        {"exit, no", true, false, ui::mrNo, true, false, true},
        {"exit after a block cut, yes", true, true, ui::mrYes, true, true, false},
        {"new, cancel", false, false, ui::mrCancel, false, false, true},
        {"new after a block cut, no", false, true, ui::mrNo, true, false, false},
        {"new, yes", false, false, ui::mrYes, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto main = Start();
        main->Show();
        if (c.blockCut) {
            // As a block cut leaves the day: no entries, cut shifts, only the removed mark.
            TSchedule& day = *main->Days.Find(employees[0], start + 1);
            day.ClearEntries();
            for (int s = 0; s <= 1; ++s) {
                TShiftRecord cut;
                cut.EmpNo = employees[0];
                cut.SchDate = start + 1;
                cut.StdStartTime = cut.StdEndTime = -1;
                day.SetShift(cut, s);
            }
            day.ClearModified();
            day.SetRemoved(true);
        } else {
            Edit(*main, employees[0], start + 1);
        }
        const Lines before = ShiftRows();
        const size_t modals = responder.Modals().size();
        responder.ExpectBox(c.answer)
            .WithText("Schedules have been modified. Do you wish to save changes before exiting?")
            .WithType(ui::mtConfirmation)
            .WithButtons({ui::mrYes, ui::mrNo, ui::mrCancel});
        if (c.exit) {
            main->mnuFileExitClick();
            EXPECT_EQ(!c.leaves, main->isVisible());
        } else {
            main->mnuFileNewClick();
            EXPECT_EQ(c.leaves ? modals + 1 : modals, responder.Modals().size());
        }
        EXPECT_EQ(0u, responder.PendingBoxes());
        EXPECT_EQ(c.writes, before != ShiftRows());
        EXPECT_EQ(c.stillChanged, main->AnyDayModified());
        main.reset();
        dm_.reset();
        FreeHolidaySet();
    }
}

TEST_F(SmallCompanyTest, CancelDuringALoadLeavesAnEmptyGridAndTheOldCaption) {
    Prepare();
    auto main = Start();
    const std::string caption = main->Caption();
    EXPECT_EQ("HorSchedule - Week", caption);
    // Cancel is clicked as soon as the progress dialog serves messages, while the first employee loads; the
    // load stops before the second one.
    int positionsSeen = 0;
    bool loading = true;
    std::function<void()> clickCancel = [&] {
        if (!loading) return;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = dynamic_cast<TfrmProgress*>(widget); progress && progress->isVisible()) {
                ++positionsSeen;
                EXPECT_EQ("Progress", progress->Caption());
                EXPECT_EQ(5, progress->ProgressBar->maximum());
                EXPECT_EQ(0, progress->ProgressBar->value());
                progress->btnCancel->click();
                return;
            }
        QTimer::singleShot(0, clickCancel);
    };
    QTimer::singleShot(0, clickCancel);
    main->mnuFileNewClick();
    loading = false;
    EXPECT_EQ(1, positionsSeen);
    EXPECT_TRUE(main->Days.Empty());
    EXPECT_EQ(caption, main->Caption());
    EXPECT_TRUE(main->HasLoaded);
}

TEST_F(SmallCompanyTest, AReadOnlyUserCanLookSortSetColoursAndColumnsAndSaveNothing) {
    Prepare(fixture::kDemoViewer);
    auto main = Start();
    EXPECT_TRUE(main->IsReadOnlyUser());
    EXPECT_EQ("HorSchedule - Week READ ONLY", main->Caption());
    const Lines rows = ShiftRows();

    const auto snapshot = [&] {
        std::vector<std::string> state;
        main->Days.ForEach([&](TSchedule& day) {
            TShiftRecord one, two;
            day.GetShift(one, 0);
            day.GetShift(two, 1);
            state.push_back(day.EmpNo() + std::to_string(one.StdStartTime) + std::to_string(two.StdStartTime) +
                            std::to_string(day.EntryCount()) + (day.Modified() ? "m" : "") +
                            (day.Removed() ? "r" : ""));
        });
        return state;
    };
    const auto before = snapshot();
    main->grdSchedule->SetActiveCell(1, 17);
    main->grdScheduleDblClick();
    for (int i = 0; i < main->mnuScheduleAbsence->Count(); ++i) main->mnuScheduleAbsence->Items(i)->Click();
    for (int i = 0; i < main->mnuPopupDelete->Count(); ++i) main->mnuPopupDelete->Items(i)->Click();
    main->mnuEditCopyClick();
    main->mnuEditCutClick();
    main->mnuEditPasteClick();
    if (main->cmbTemplates->count() > 0) {
        main->cmbTemplates->SetItemIndex(0);
        main->cmbTemplatesChange();
    }
    EXPECT_EQ(before, snapshot());
    EXPECT_FALSE(main->AnyDayModified());

    // Edit Template stays open to the user; so do saving, sorting, colours, columns and help.
    responder.AnswerModal("TfrmEditTemplates", ui::mrOk);
    main->btnEditTemplateClick();
    EXPECT_GT(main->cmbTemplates->count(), 0);
    for (ui::MenuItem* item : {main->mnuFileSave, main->mnuDataSort, main->mnuSortBy, main->mnuOptionsColors,
                               main->mnuOptionsDisplay, main->mnuHelp, main->RefreshGrid1})
        EXPECT_TRUE(item->Enabled()) << item->Caption().toStdString();
    EXPECT_TRUE(main->btnSave->isEnabled());

    // Sorting by short name (all fields moved over, the first is the short name) reorders the rows, saves the
    // criteria and empties the clipboard.
    main->Clipboard.Insert(TSchedule(employees[0], start));
    responder.AnswerModalAs<TfrmSortCriteria>("TfrmSortCriteria", [](TfrmSortCriteria& dialog) {
        dialog.btnMoveAllToSort->click();
        dialog.btnOk->click();
        return dialog.ModalResult();
    });
    main->mnuDataSortClick();
    EXPECT_TRUE(main->Clipboard.Empty());
    EXPECT_EQ(0u, ReadSavedCriteria().find("1,2,3"));
    for (int row = 2; row <= TheSortEngine().Count(); ++row)
        EXPECT_LE(TheSortEngine().GetValue(1, row - 1), TheSortEngine().GetValue(1, row));

    main->mnuFileSaveClick();
    EXPECT_EQ(rows, ShiftRows());
    EXPECT_TRUE(PointRows().empty());
    EXPECT_TRUE(RunLog().empty());
}

TEST_F(SmallCompanyTest, ColumnsColoursHelpAndTheAboutBox) {
    Prepare();
    auto main = Start();
    // Without VM3370.INI every descriptive column but the employee's is hidden and its Display item unchecked.
    for (int tag = 1; tag < kDescriptiveColumns; ++tag) {
        EXPECT_TRUE(main->grdSchedule->ColHidden(tag)) << tag;
        EXPECT_FALSE(main->mnuOptionsDisplay->Items(tag - 1)->Checked()) << tag;
    }
    EXPECT_EQ("Union Local", main->mnuOptionsDisplay->Items(5)->Caption().toStdString());
    main->mnuOptionsDisplay->Items(2)->Click();  // Cost Center
    EXPECT_FALSE(main->grdSchedule->ColHidden(3));
    EXPECT_TRUE(main->mnuOptionsDisplay->Items(2)->Checked());

    // Colours: Cancel leaves VM3370.INI and the colours alone, OK writes and rereads them.
    responder.AnswerModalAs<TfrmColor>("TfrmColor", [](TfrmColor& dialog) {
        dialog.cmbHolidayColor->SetSelected(ui::clRed);
        dialog.btnCancelClick();
        return dialog.ModalResult();
    });
    main->mnuOptionsColorsClick();
    EXPECT_EQ(TScheduleColors{}, main->Colors);
    EXPECT_FALSE(fs::exists(root.File("drive_c/WINDOWS/VM3370.INI")));
    responder.AnswerModalAs<TfrmColor>("TfrmColor", [](TfrmColor& dialog) {
        dialog.cmbHolidayColor->SetSelected(ui::clRed);
        dialog.cmbMultpleSchedulesColor->SetSelected(ui::clPurple);
        dialog.btnOkClick();
        return dialog.ModalResult();
    });
    main->mnuOptionsColorsClick();
    EXPECT_EQ((TScheduleColors{0, ui::clRed, 0, ui::clPurple}), main->Colors);
    EXPECT_EQ(main->Colors, ReadColors());

    // Leaving writes the column settings.
    main->mnuFileExitClick();
    const auto hidden = ReadHiddenColumns();
    EXPECT_FALSE(hidden[3]);
    EXPECT_TRUE(hidden[4]);

    win::ClearHelpRequests();
    for (int i = 0; i < 7; ++i) main->mnuHelp->Items(i)->Click();
    const std::vector<win::HelpRequest> expected = {
        {"VM1000.HLP", win::HELP_CONTEXT, 593, ""},  {"VM1000.HLP", win::HELP_CONTENTS, 0, ""},
        {"VM1000.HLP", win::HELP_PARTIALKEY, 0, ""}, {"winhelp.hlp", win::HELP_CONTENTS, 0, ""},
        {"VM1000.HLP", win::HELP_CONTEXT, 16, ""},   {"horgloss.hlp", win::HELP_CONTENTS, 0, ""},
        {"VM1000.HLP", win::HELP_CONTEXT, 4, ""}};
    EXPECT_EQ(expected, win::HelpRequests());

    std::string version;
    responder.AnswerModalAs<TfrmAbout>("TfrmAbout", [&](TfrmAbout& about) {
        version = about.lblVersion->text().toStdString();
        EXPECT_EQ("About HorSchedule", about.Caption());
        EXPECT_EQ("VM3370.EXE - HorSchedule", about.lblProduct->text().toStdString());
        return ui::mrOk;
    });
    main->AboutHoralis1Click();
    EXPECT_EQ("Horalis Version 5.20", version);
}

// The built program, started with "P" as the suite menu starts it.
class ProgramTest : public MainWindowTest {
protected:
    int Run(const std::string& responderLines, std::string& shown) {
        const std::string script = root.File("responder.txt");
        root.WriteFile("responder.txt", responderLines);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HORALIS_ROOT", QString::fromStdString(root.Path()));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HORALIS_RESPONDER", QString::fromStdString(script));
        program.setProcessEnvironment(env);
        program.start(QString::fromStdString(root.File("drive_c/APPS/HORALIS/PROGRAMS/VM3370")), {"P"});
        if (!program.waitForFinished(60000)) {
            program.kill();
            program.waitForFinished(5000);
            return -1;
        }
        shown = File(script + ".out");
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }
};

TEST_F(ProgramTest, RunsBesideTheMenuAndEndsWhenTheFirstProfileChoiceIsCancelled) {
    Install(3);
    ASSERT_TRUE(fs::exists(root.File("drive_c/APPS/HORALIS/PROGRAMS/VM3370")));
    std::string shown;
    EXPECT_EQ(1, Run("box\tmrOk\n", shown));
    EXPECT_NE(std::string::npos, shown.find("Access Denied. You must run this application")) << shown;

    PublishMenu();
    EXPECT_EQ(0, Run("modal\tTfrmSelectEmployee\tmrCancel\n", shown));
    EXPECT_NE(std::string::npos, shown.find("modal\tTfrmSelectEmployee")) << shown;
}

// Started as the menu starts it but with no display at all: one line, status 1, instead of Qt's abort.
TEST_F(ProgramTest, WithoutADisplayTheStartEndsWithOneLine) {
    Install(0);
    PublishMenu();
    auto program = testsupport::StartProgram(root, "VM3370", {"P"}, testsupport::Display::None);
    const testsupport::Ended ended = testsupport::WaitForEnd(*program, 60000);
    EXPECT_EQ(ended.exitCode, 1);
    EXPECT_EQ(ended.errors,
              "VM3370: no display is available (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are not set); an "
              "interactive start needs one\n");
}

// The editor takes no parameter but the menu's "P": any other command line is refused with one line and
// status 1, a keyword in the wrong letter case named as such, with a display or without.
TEST_F(ProgramTest, ACommandLineItDoesNotTakeIsRefusedWithItsLine) {
    Install(0);
    PublishMenu();
    const struct {
        QStringList arguments;
        std::string errors;
    } cases[] = {
        {{"p"}, "VM3370: keyword \"p\" not recognised (keywords are case-sensitive: P); nothing was run\n"},
        {{"P", "extra"},
         "VM3370: parameter \"extra\" not recognised (the command line is empty or P); nothing was run\n"},
    };
    for (const auto& c : cases)
        for (const testsupport::Display display : {testsupport::Display::None, testsupport::Display::Offscreen}) {
            auto program = testsupport::StartProgram(root, "VM3370", c.arguments, display);
            const testsupport::Ended ended = testsupport::WaitForEnd(*program, 60000);
            EXPECT_EQ(ended.exitCode, 1) << c.arguments.join(' ').toStdString();
            EXPECT_EQ(ended.errors, c.errors);
        }
}

// The program's page and the README show the command lines the program takes, as it takes them.
TEST(Vm3370CommandLinesTest, TheDocsShowEachCommandLineItTakes) {
    testsupport::ExpectCommandLinesDocumented("VM3370", schedule::CommandLines().Forms(), "vm3370.md");
}

}  // namespace
}  // namespace schedule
