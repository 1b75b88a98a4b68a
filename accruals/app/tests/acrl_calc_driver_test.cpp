// The calculation driver end to end on a small installation, through the seams: "&Update Accruals To Today"
// and "&Recalculate" with the calculation window, the per-employee checks and their log entries, balances,
// history, previous-calculation rows and benefit pay codes, the engine chosen per pay code, Stop between
// employees, the elapsed-time timer, employees committed in groups (an engine error or a failed write takes back
// its employee alone, the non-used hours paid included; an undo that fails is said for each employee of its
// group), the error lines of an employee undone, and a screenshot of the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>

#include "accruals/app/AccrualProgram.h"
#include "accruals/app/AcrlCalcRun.h"
#include "accruals/app/TfrmAccruals.h"
#include "accruals/app/TfrmAcrlCalc.h"
#include "accruals/app/TfrmAcrlLogs.h"
#include "accruals/app/tests/AcrlDriverFixture.h"
#include "accruals/app/tests/RefusedWrites.h"
#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/AcrlLogWriter.h"
#include "platform/db/TtbDatabase.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/MonthCalendar.h"
#include "platform/ui/controls/PictureEdit.h"
#include "platform/ui/controls/Timer.h"

namespace accruals::testing {
namespace {

const int kToday = Serial(2026, 6, 15);

class DriverTest : public testsupport::RootTest {
protected:
    void Start(const std::vector<DriverEmployee>& employees, DriverSetup setup = {}) {
        setup.today = kToday;
        InstallDriverFixture(employees, setup);
        OpenProgram();
    }
    // The program's objects and its main window, as start-up leaves them for an interactive user.
    void OpenProgram() {
        frame.reset();
        program.reset();
        program = std::make_unique<AccrualProgram>();
        frame = std::make_unique<TfrmAccruals>(*program);
        frame->SetAccrualDataFolder(fixture::kDataDirectory);
        program->Logs().Writer().SetAccrualDataFolder(fixture::kDataDirectory);
        program->Logs().SetLogPrefix("ACRL");
        program->Lib().EnsureAccrualEmpTable();
        program->Lib().BuildEmployeeWorkingSet(frame->RestrictionList());
    }
    void TearDown() override {
        frame.reset();
        program.reset();
    }

    static std::vector<std::string> Previous() {
        std::vector<std::string> rows;
        for (auto& row : Rows("ACCRUAL_PREVIOUS", {"EmpNo", "PREVCalcDate"}))
            rows.push_back(row["EmpNo"] + " " + row["PREVCalcDate"]);
        return rows;
    }
    static int HistoryRows(const std::string& empNo) {
        int n = 0;
        for (auto& row : Rows("ACCRUAL_HISTORY", {"EmpNo"})) n += row["EmpNo"] == empNo;
        return n;
    }

    rtl::ManualClock clock{kToday + 0.4};
    rtl::ClockOverride clockOverride{clock};
    std::unique_ptr<AccrualProgram> program;
    std::unique_ptr<TfrmAccruals> frame;
};

TEST_F(DriverTest, UpdateToTodayCalculatesEveryEligibleEmployeeAndLogsEveryOtherOne) {
    Start({{"E001", Serial(2025, 1, 10)},
           {"E002", Serial(2026, 3, 2)},
           {"E003", Serial(2024, 5, 6), true},
           {"E004", 0},
           {"E005", Serial(2025, 1, 10), false, "NO POLICY"},
           {"E006", Serial(2025, 1, 10), false, ""}});
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk);
    TfrmAcrlCalc::UpdateAccrualsToToday(program->CalcRun());

    ASSERT_EQ(responder.Boxes().size(), 1u);
    const std::string summary = responder.Boxes()[0].Box.Text;
    EXPECT_EQ(summary.rfind("Finished accrual calculations.\r\n", 0), 0u) << summary;
    EXPECT_NE(summary.find("\r\nThere were 2 errors."), std::string::npos) << summary;

    // Only the two active employees with a policy and a hire date were calculated, up to today.
    EXPECT_EQ(Previous(), (std::vector<std::string>{"E001 6/15/2026", "E002 6/15/2026"}));
    const auto entries = LogEntries(root);
    for (const char* expected : {
             "I11000 Starting accrual calculations.",
             "I11100 #E001 (Emp E001) Calculating accruals.",
             "I11400 #E001 previous calculation date was 01/10/2025.",
             "I11500 #E001 calculating accruals from 01/10/2025 to 06/15/2026.",
             "I21000 #E001 Current paycode is <SIC>",
             "I21000 #E001 Current paycode is <VAC>",
             "I12000 #E001 calcdate updated to 06/15/2026",
             "I12200 #E001 Finished accrual calculations.",
             "I11100 #E003 (LastE003 First)  is an inactive employee. No Calculation.",
             "W11100 #E004 (Emp E004)  has no hire date. There is no calculation for him.",
             "E11200 #E005 Emp E005 does not belong to any policy.",
             "E11200 #E006 Emp E006 does not belong to any policy.",
         })
        EXPECT_EQ(CountContaining(entries, expected), 1) << expected;
    // Pay codes in ascending order, each announced before its engine ran.
    EXPECT_LT(std::find(entries.begin(), entries.end(), "I21000 #E001 Current paycode is <SIC>"),
              std::find(entries.begin(), entries.end(), "I21000 #E001 Current paycode is <VAC>"));
    EXPECT_EQ(CountContaining(entries, "I12300"), 0);  // the summary is a box in an interactive run

    // Balances and history of both pay codes; the engine without interval kept its award day.
    std::map<std::string, double> balances;
    for (auto& row : Rows("ACCRUAL_DETAIL", {"EmpNo", "ADETPaycode", "ADETHours"}))
        balances[row["EmpNo"] + "/" + row["ADETPaycode"]] = std::stod(row["ADETHours"]);
    EXPECT_GT(balances["E001/VAC"], 0);
    EXPECT_GT(balances["E001/SIC"], 0);
    EXPECT_GT(balances["E002/SIC"], 0);
    EXPECT_EQ(balances.count("E003/VAC"), 0u);
    EXPECT_GT(HistoryRows("E001"), 0);
    std::vector<std::string> noInterval;
    for (auto& row : Rows("ACCRUAL_NO_INTERVAL", {"EmpNo"})) noInterval.push_back(row["EmpNo"]);
    EXPECT_EQ(noInterval, (std::vector<std::string>{"E001", "E002"}));

    // The policy's duplicate pay codes with the hire date, in the master; others untouched.
    auto masters = Rows("EMP_MASTER", {"EmpNo", "BnfPayCode1", "BnfEligDate1", "BnfPayCode2", "BnfPayCode3"});
    EXPECT_EQ(masters[0]["BnfPayCode1"], "VAC");
    EXPECT_EQ(masters[0]["BnfEligDate1"], "1/10/2025");
    EXPECT_EQ(masters[0]["BnfPayCode2"], "SIC");
    EXPECT_EQ(masters[0]["BnfPayCode3"], "");
    EXPECT_EQ(masters[2]["BnfPayCode1"], "");
}

TEST_F(DriverTest, RecalculateFromADateBeforeTheHireDateStartsAtTheHireDate) {
    Start({{"E001", Serial(2026, 2, 2)}});
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk);
    responder.AnswerModalAs<TfrmAcrlCalc>("TfrmAcrlCalc", [&](TfrmAcrlCalc& calc) {
        EXPECT_EQ(calc.Caption(), "Accrual Calculations");
        EXPECT_TRUE(calc.rbUpdateToToday->isChecked());
        calc.ovcStartingDate->SetText("01/05/2026");
        calc.rbFromDateToDate->setChecked(true);
        calc.btnGo->click();
        EXPECT_FALSE(calc.btnClose->isHidden());
        EXPECT_TRUE(calc.btnStop->isHidden());
        return ui::mrOk;
    });
    TfrmAcrlCalc::Recalculate(program->CalcRun());
    EXPECT_EQ(CountContaining(LogEntries(root), "I11500 #E001 calculating accruals from 02/02/2026 to 06/15/2026."), 1);
    EXPECT_EQ(Previous(), std::vector<std::string>{"E001 6/15/2026"});
}

TEST_F(DriverTest, TheMainWindowsCommandsRunTheDriver) {
    Start({{"E001", Serial(2025, 1, 10)}});
    ui::TGTestResponder responder;
    // "&Recalculate": the calculation window, shown modally.
    responder.ExpectBox(ui::mrOk);
    responder.AnswerModalAs<TfrmAcrlCalc>("TfrmAcrlCalc", [](TfrmAcrlCalc& calc) {
        calc.btnGo->click();
        return ui::mrOk;
    });
    frame->btnRecalculateClick();
    ASSERT_EQ(responder.Modals().size(), 1u);
    EXPECT_EQ(Previous(), std::vector<std::string>{"E001 6/15/2026"});

    // "&Update Accruals To Today": no window, a day later.
    clock.SetNow(kToday + 1.4);
    responder.ExpectBox(ui::mrOk);
    frame->RecalculateAccruals1Click();
    EXPECT_EQ(responder.Modals().size(), 1u);
    EXPECT_EQ(Previous(), std::vector<std::string>{"E001 6/16/2026"});
    EXPECT_EQ(CountContaining(LogEntries(root), "I11000 Starting accrual calculations."), 2);
}

TEST_F(DriverTest, StopFinishesTheCurrentEmployeeAndStartsNoOther) {
    Start({{"E001", Serial(2025, 1, 10)}, {"E002", Serial(2025, 1, 10)}, {"E003", Serial(2025, 1, 10)}});
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk).WithText("Calculations cancelled.");
    responder.AnswerModalAs<TfrmAcrlCalc>("TfrmAcrlCalc", [&](TfrmAcrlCalc& calc) {
        // Pressed while the first employee is being calculated (the engines serve messages).
        QTimer::singleShot(0, &calc, [&calc] { calc.btnStop->click(); });
        calc.btnGo->click();
        return ui::mrCancel;
    });
    TfrmAcrlCalc::Recalculate(program->CalcRun());
    EXPECT_EQ(Previous(), std::vector<std::string>{"E001 6/15/2026"});
    EXPECT_EQ(HistoryRows("E002"), 0);
    EXPECT_EQ(CountContaining(LogEntries(root), "I12200 #E001 Finished accrual calculations."), 1);
}

TEST_F(DriverTest, WithoutAnEmployeeTypeNothingRuns) {
    Start({{"E001", Serial(2025, 1, 10)}});
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk).WithText("You have to select type of employee for the calculation.");
    auto calc = ui::Create<TfrmAcrlCalc>(program->CalcRun());
    calc->chkActive->setChecked(false);
    calc->btnGoClick();
    EXPECT_TRUE(Previous().empty());
    EXPECT_EQ(CountContaining(LogEntries(root), "I11000"), 0);
}

TEST_F(DriverTest, AnEngineErrorRollsTheEmployeeBackAndLeavesTheRun) {
    // SIC is calculated first and writes its rows; VAC then stops with an error.
    DriverSetup setup;
    setup.vacAwardEvery = 0;
    Start({{"E001", Serial(2025, 1, 10)}, {"E002", Serial(2025, 1, 10)}}, setup);
    ui::TGTestResponder responder;
    EXPECT_THROW(TfrmAcrlCalc::UpdateAccrualsToToday(program->CalcRun()), rtl::Exception);
    EXPECT_EQ(HistoryRows("E001"), 0);
    EXPECT_TRUE(Rows("ACCRUAL_DETAIL", {"EmpNo"}).empty());
    EXPECT_TRUE(Rows("ACCRUAL_NO_INTERVAL", {"EmpNo"}).empty());
    EXPECT_TRUE(Previous().empty());
    const auto entries = LogEntries(root);
    EXPECT_EQ(CountContaining(entries, "I21000 #E001 Current paycode is <VAC>"), 1);
    EXPECT_EQ(CountContaining(entries,
                              "E12203 #E001 was not saved: #E001 VAC Award period is 0 days: calculation "
                              "stopped. The employee is left as before the run."),
              1);
    EXPECT_EQ(CountContaining(entries, "I12200 #E001"), 0);
    EXPECT_EQ(CountContaining(entries, "#E002"), 0);
}

// The employees before the failing one share its group: they are committed, with their log lines, and only
// the failing employee's rows are taken back.
TEST_F(DriverTest, AnEngineErrorKeepsTheEmployeesBeforeItInItsGroup) {
    DriverSetup setup;
    setup.vacAwardEvery = 0;
    setup.emptyPolicy = true;
    Start({{"E001", Serial(2025, 1, 10), false, "EMPTY"},
           {"E002", Serial(2025, 1, 10), false, "EMPTY"},
           {"E003", Serial(2025, 1, 10)},
           {"E004", Serial(2025, 1, 10), false, "EMPTY"}},
          setup);
    ui::TGTestResponder responder;
    EXPECT_THROW(TfrmAcrlCalc::UpdateAccrualsToToday(program->CalcRun()), rtl::Exception);
    EXPECT_EQ(Previous(), (std::vector<std::string>{"E001 6/15/2026", "E002 6/15/2026"}));
    EXPECT_EQ(HistoryRows("E003"), 0);
    EXPECT_TRUE(Rows("ACCRUAL_NO_INTERVAL", {"EmpNo"}).empty()) << "SIC's rows of E003 are taken back";
    const auto entries = LogEntries(root);
    EXPECT_EQ(CountContaining(entries, "I12200 #E001 Finished accrual calculations."), 1);
    EXPECT_EQ(CountContaining(entries, "I12200 #E002 Finished accrual calculations."), 1);
    EXPECT_EQ(CountContaining(entries, "I21000 #E003 Current paycode is <VAC>"), 1);
    EXPECT_EQ(CountContaining(entries, "#E004"), 0);
}

// A write of the data that fails for one employee, with non-used hours paid: the employee is undone whole, its
// payment rows included, while the others keep theirs. One failed write is one error on both back-ends (on a
// server the failed statement refuses the employee's later writes until the undo), logged once with the
// employee and the engine's reason, and the employee is not logged finished.
struct RefusedWriteCase {
    const char* name;
    const char* table;      // whose data file refuses the rows of E002
    bool unattended;        // E12202 is a box in an interactive run
    const char* errorLine;  // the one error line, up to the engine's reason
};

void PrintTo(const RefusedWriteCase& c, std::ostream* out) { *out << c.name; }

class DriverRefusedWriteTest : public DriverTest, public ::testing::WithParamInterface<RefusedWriteCase> {};

TEST_P(DriverRefusedWriteTest, TheEmployeeIsUndoneWholeItsPaidHoursIncludedAndLoggedOnceWithTheReason) {
    const RefusedWriteCase& c = GetParam();
    DriverSetup setup;
    setup.today = kToday;
    setup.payNonUsedHours = true;
    InstallDriverFixture({{"E001", Serial(2025, 1, 10)}, {"E002", Serial(2025, 1, 10)}, {"E003", Serial(2025, 1, 10)}},
                         setup);
    RefuseWritesHolding(c.table, "E002");
    OpenProgram();
    frame->SetUnattendedRun(c.unattended);
    ui::TGTestResponder responder;
    if (!c.unattended) responder.ExpectBox(ui::mrOk);
    TfrmAcrlCalc::UpdateAccrualsToToday(program->CalcRun());
    EXPECT_EQ(program->CalcRun().errors, 1);
    if (!c.unattended) {
        ASSERT_EQ(responder.Boxes().size(), 1u);
        EXPECT_NE(responder.Boxes()[0].Box.Text.find("\r\nThere were 1 errors."), std::string::npos);
    }

    std::map<std::string, int> paid;
    for (auto& row : Rows("DLY_ADD", {"EmpNo", "PayCode", "Reason"})) {
        EXPECT_EQ(row["Reason"], "ACCRUAL: Pay non-used VAC.");
        EXPECT_EQ(row["PayCode"], "PAY");
        ++paid[row["EmpNo"]];
    }
    EXPECT_EQ(paid.count("E002"), 0u) << "the undone employee's payment rows are undone with it";
    EXPECT_GT(paid["E001"], 0);
    EXPECT_GT(paid["E003"], 0);
    EXPECT_EQ(Previous(), (std::vector<std::string>{"E001 6/15/2026", "E003 6/15/2026"}));
    EXPECT_EQ(HistoryRows("E002"), 0);
    for (const char* table : {"ACCRUAL_DETAIL", "ACCRUAL_NO_INTERVAL"})
        for (auto& row : Rows(table, {"EmpNo"})) EXPECT_NE(row["EmpNo"], "E002") << table;
    for (auto& row : Rows("EMP_MASTER", {"EmpNo", "BnfPayCode1"}))
        EXPECT_EQ(row["BnfPayCode1"], row["EmpNo"] == "E002" ? "" : "VAC") << row["EmpNo"];

    const auto entries = LogEntries(root);
    std::vector<std::string> errors;
    for (const std::string& entry : entries)
        if (entry[0] == 'E') errors.push_back(entry);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0].rfind(std::string(c.errorLine) + "Btrieve Status ", 0), 0u) << errors[0];
    EXPECT_EQ(CountContaining(entries, "I12200 #E002"), 0);
    EXPECT_EQ(CountContaining(entries, "I12200 #E001 Finished accrual calculations."), 1);
    EXPECT_EQ(CountContaining(entries, "I12200 #E003 Finished accrual calculations."), 1);
    if (c.unattended) {
        EXPECT_EQ(CountContaining(entries, "I12300 There were 1 errors."), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Writes, DriverRefusedWriteTest,
    ::testing::Values(RefusedWriteCase{"PreviousCalculation", "ACCRUAL_PREVIOUS", false,
                                       "E12001 Error updating previous calc date for employee #E002 06/15/2026: "},
                      RefusedWriteCase{"EmployeeMaster", "EMP_MASTER", true,
                                       "E12202 #E002 Unexpected error updating accrual fields in employee master "
                                       "table. "}),
    [](const auto& info) { return std::string(info.param.name); });

// A policy name that no policy carries: the error line names the employee, which is left as before the run.
TEST_F(DriverTest, AnUnknownPolicyIsAnErrorOfTheEmployee) {
    Start({{"E001", Serial(2025, 1, 10), false, "GONE"}, {"E002", Serial(2025, 1, 10)}});
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk);
    TfrmAcrlCalc::UpdateAccrualsToToday(program->CalcRun());
    EXPECT_EQ(program->CalcRun().errors, 1);
    const auto entries = LogEntries(root);
    EXPECT_EQ(CountContaining(entries, "E17500 #E001 Unable to find policy named <GONE>"), 1);
    EXPECT_EQ(CountContaining(entries, "I12200 #E001"), 0);
    EXPECT_EQ(Previous(), std::vector<std::string>{"E002 6/15/2026"});
}

// The undo of a failed employee fails (its transaction was lost, here ended under it): the group's rows are all
// rolled back, the employees before it in the group included. None of them is logged finished; each is logged
// as not saved with the reason and counts as an error, the failed employee's own error line stays, and the run
// goes on with the next employee in a new group.
TEST_F(DriverTest, AnUndoThatFailsLogsEachEmployeeOfItsGroupAsNotSaved) {
    // Employees of a few days each: one group holds them all.
    Start({{"E001", kToday - 20}, {"E002", kToday - 20}, {"E003", kToday - 20}, {"E004", kToday - 20}});
    program->dm.tblAcrlPrev.BeforePost = [](db::TtbTable& previous) {
        if (previous.FieldByName("EmpNo")->AsString() != "E003") return;
        previous.Database()->Rollback();
        throw rtl::Exception("the transaction was lost");
    };
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk);
    TfrmAcrlCalc::UpdateAccrualsToToday(program->CalcRun());

    const auto entries = LogEntries(root);
    EXPECT_EQ(CountContaining(
                  entries,
                  "E12001 Error updating previous calc date for employee #E003 06/15/2026: the transaction was lost"),
              1);
    const std::string notSaved = " was not saved: the undo of employee #E003 failed (";
    EXPECT_EQ(CountContaining(entries, "E12203 #E003" + notSaved), 1);
    // The employees before E003 were in its group unless a group bound committed them first.
    int lost = 0;
    const std::vector<std::string> previous = Previous();
    for (const std::string empNo : {"E001", "E002"}) {
        const bool saved = std::count(previous.begin(), previous.end(), empNo + " 6/15/2026") == 1;
        EXPECT_EQ(CountContaining(entries, "I12200 #" + empNo + " Finished accrual calculations."), saved ? 1 : 0);
        EXPECT_EQ(CountContaining(entries, "E12203 #" + empNo + notSaved), saved ? 0 : 1) << empNo;
        if (!saved) {
            EXPECT_EQ(HistoryRows(empNo), 0) << empNo;
        }
        lost += !saved;
    }
    EXPECT_EQ(CountContaining(entries, "I12200 #E003"), 0);
    EXPECT_EQ(HistoryRows("E003"), 0);
    EXPECT_EQ(CountContaining(entries, "I12200 #E004 Finished accrual calculations."), 1);
    EXPECT_EQ(std::count(previous.begin(), previous.end(), "E004 6/15/2026"), 1);
    EXPECT_EQ(program->CalcRun().errors, 1 + lost);
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_NE(responder.Boxes()[0].Box.Text.find("There were " + std::to_string(1 + lost) + " errors."),
              std::string::npos);
}

TEST_F(DriverTest, TheTimerShowsTheElapsedTimeOfTheRun) {
    Start({{"E001", Serial(2025, 1, 10)}});
    ui::Timer::SetDrivenByClock(true);
    auto calc = ui::Create<TfrmAcrlCalc>(program->CalcRun());
    program->CalcRun().StartRun(*calc);
    calc->Timer1->SetInterval(1000);
    calc->Timer1->SetEnabled(true);
    clock.Advance(3725 * 1000);
    EXPECT_EQ(ui::Timer::FireDueTimers(), 1);
    EXPECT_EQ(calc->edtElapsedTime->text().toStdString(), "01:02:05");
    ui::Timer::SetDrivenByClock(false);
}

TEST_F(DriverTest, TheRunNumberGrowsWithEveryStartAndTheEnginesSeeTheWindowOfTheRun) {
    Start({{"E001", Serial(2025, 1, 10)}});
    AcrlCalcRun& run = program->CalcRun();
    const int before = run.RunNumber();
    {
        auto calc = ui::Create<TfrmAcrlCalc>(run);
        run.StartRun(*calc);
        calc->rbFromDateToDate->setChecked(true);
        calc->SetStartingDate(Serial(2026, 1, 5));
        EXPECT_TRUE(run.FromDateToDate());
        EXPECT_EQ(run.StartingDate(), Serial(2026, 1, 5));
        run.UpdateCurrentCalcDateDisplay("01/31/2026");
        EXPECT_EQ(calc->edtCurrentCalcDate->text().toStdString(), "01/31/2026");
    }
    EXPECT_EQ(run.Window(), nullptr);  // a freed window leaves the engines
    auto calc = ui::Create<TfrmAcrlCalc>(run);
    run.StartRun(*calc);
    EXPECT_EQ(run.RunNumber(), before + 2);
}

TEST_F(DriverTest, TheDateBoxTakesADayAtMostEveryQuarterSecondAndTheLatestWhenShownOrDone) {
    Start({{"E001", Serial(2025, 1, 10)}});
    AcrlCalcRun& run = program->CalcRun();
    auto box = [](TfrmAcrlCalc& calc) { return calc.edtCurrentCalcDate->text().toStdString(); };
    {
        auto calc = ui::Create<TfrmAcrlCalc>(run);
        run.StartRun(*calc);
        run.UpdateCurrentCalcDateDisplay("01/01/2026");
        run.UpdateCurrentCalcDateDisplay("01/02/2026");
        EXPECT_EQ(box(*calc), "01/01/2026");
        clock.Advance(249);
        run.UpdateCurrentCalcDateDisplay("01/03/2026");
        EXPECT_EQ(box(*calc), "01/01/2026");
        clock.Advance(1);
        run.UpdateCurrentCalcDateDisplay("01/04/2026");
        EXPECT_EQ(box(*calc), "01/04/2026");
        run.UpdateCurrentCalcDateDisplay("01/05/2026");
        calc->show();
        EXPECT_EQ(box(*calc), "01/05/2026");
        // A shown window is held to the same pace: a person reads a few days a second, not every day.
        run.UpdateCurrentCalcDateDisplay("01/06/2026");
        EXPECT_EQ(box(*calc), "01/05/2026");
        clock.Advance(250);
        run.UpdateCurrentCalcDateDisplay("01/07/2026");
        EXPECT_EQ(box(*calc), "01/07/2026");
    }
    // A whole run in a hidden window on a clock that stands still: the box ends on the run's last day, the
    // start of the last period of the last pay code (VAC), as a shown window would show it.
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk);
    auto calc = ui::Create<TfrmAcrlCalc>(run);
    calc->rbUpdateToToday->setChecked(true);
    calc->btnGoClick();
    EXPECT_EQ(box(*calc), "06/10/2026");
    EXPECT_EQ(Previous(), std::vector<std::string>{"E001 6/15/2026"});
}

TEST_F(DriverTest, TheEmployeeTypeBoxesFollowAndWriteTheEmployeeOption) {
    Start({{"E001", Serial(2025, 1, 10)}, {"E002", Serial(2025, 1, 10), true}});
    program->options.LoadOptions(true, {}, [](bool) {});  // creates "EMPLOYEE" with 0
    auto calc = ui::Create<TfrmAcrlCalc>(program->CalcRun());
    calc->Show();  // shown: the boxes follow "EMPLOYEE" and clicks write it
    EXPECT_TRUE(calc->chkActive->isChecked());
    EXPECT_FALSE(calc->chkInactive->isChecked());
    const auto employeeOption = [] {
        for (auto& row : Rows("ACCRUAL_OPTIONS", {"OPTName", "OPTValue"}))
            if (row["OPTName"] == "EMPLOYEE") return row["OPTValue"];
        return std::string();
    };
    const auto workingSet = [this] {
        std::vector<std::string> list;
        db::TtbTable& employees = program->dm.tblEmpMaster;
        for (employees.First(); !employees.Eof(); employees.Next())
            list.push_back(employees.FieldByName("EmpNo")->AsString());
        return list;
    };
    calc->chkInactive->click();
    EXPECT_EQ(employeeOption(), "2");
    EXPECT_EQ(workingSet(), (std::vector<std::string>{"E001", "E002"}));
    calc->chkActive->click();
    EXPECT_EQ(employeeOption(), "1");
    EXPECT_EQ(workingSet(), std::vector<std::string>{"E002"});
    calc->chkInactive->click();  // neither: "Active employees" again
    EXPECT_TRUE(calc->chkActive->isChecked());
    EXPECT_EQ(employeeOption(), "0");
    EXPECT_EQ(workingSet(), std::vector<std::string>{"E001"});
    calc->chkInactive->click();
    calc->Hide();

    auto another = ui::Create<TfrmAcrlCalc>(program->CalcRun());
    EXPECT_FALSE(another->chkInactive->isChecked());  // the design state until shown
    another->Show();
    EXPECT_TRUE(another->chkActive->isChecked());
    EXPECT_TRUE(another->chkInactive->isChecked());
    another->Hide();
}

TEST_F(DriverTest, TheCalendarRefusesAFutureStartingDate) {
    Start({{"E001", Serial(2025, 1, 10)}});
    auto calc = ui::Create<TfrmAcrlCalc>(program->CalcRun());
    calc->btnCalendarClick();
    EXPECT_TRUE(calc->rbFromDateToDate->isChecked());
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk).WithText("Starting calculation date can not be in the future.");
    calc->Calendar1->SetDate(kToday + 3);
    calc->Calendar1Change();
    EXPECT_EQ(calc->Calendar1->Date(), kToday);
    calc->Calendar1->SetDate(kToday - 10);
    calc->Calendar1DblClick();
    EXPECT_EQ(calc->ovcStartingDate->Text().toStdString(), "06/05/2026");
    EXPECT_EQ(calc->StartingDate(), kToday - 10);
}

TEST_F(DriverTest, ScreenshotsOfTheCalculationWindow) {
    Start({{"E001", Serial(2025, 1, 10)}, {"E002", Serial(2026, 3, 2)}});
    auto calc = ui::Create<TfrmAcrlCalc>(program->CalcRun());
    calc->SetStartingDate(Serial(2026, 1, 5));
    calc->show();
    ui::SaveScreenshot(*calc, "acrl_calc_options");
    calc->btnCalendarClick();
    ui::SaveScreenshot(*calc, "acrl_calc_calendar");
    calc->CloseCalendar();
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk);
    calc->btnGoClick();
    calc->edtElapsedTime->setText("00:00:07");
    ui::SaveScreenshot(*calc, "acrl_calc_status");
    EXPECT_EQ(calc->edtCurrentEmployee->text().toStdString(), "Emp E002");
    EXPECT_EQ(calc->edtEmployeePolicy->text().toStdString(), "HOURLY");
    EXPECT_EQ(calc->edtCurrentPayCode->text().toStdString(), "VAC");
    calc->hide();
}

// An employee whose policy has no pay codes, before or after one whose policy has them: each is calculated
// from its own policy's pay codes, so the second employee's result does not depend on the order.
class DriverOrderTest : public DriverTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DriverOrderTest, AnEmployeeIsCalculatedWhateverThePolicyOfTheOneBefore) {
    const bool emptyFirst = GetParam();
    const std::string empty = emptyFirst ? "E001" : "E002", calculated = emptyFirst ? "E002" : "E001";
    DriverSetup setup;
    setup.emptyPolicy = true;
    Start({{"E001", Serial(2026, 1, 5), false, emptyFirst ? "EMPTY" : "HOURLY"},
           {"E002", Serial(2026, 1, 5), false, emptyFirst ? "HOURLY" : "EMPTY"}},
          setup);
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk).WithText(
        "Finished accrual calculations.\r\nThere were 1 warnings.\r\nNo errors were reported.");
    TfrmAcrlCalc::UpdateAccrualsToToday(program->CalcRun());

    const auto entries = LogEntries(root);
    EXPECT_EQ(CountContaining(entries, "is up to date"), 0);
    EXPECT_EQ(CountContaining(entries, "W29000 There are no paycodes for policy <EMPTY>"), 1);
    EXPECT_EQ(
        CountContaining(entries, "I11500 #" + calculated + " calculating accruals from 01/05/2026 to 06/15/2026."), 1);
    EXPECT_EQ(Previous(), (std::vector<std::string>{"E001 6/15/2026", "E002 6/15/2026"}));
    std::vector<std::string> balances;
    for (auto& row : Rows("ACCRUAL_DETAIL", {"EmpNo", "ADETPaycode", "ADETHours"}))
        balances.push_back(row["EmpNo"] + " " + row["ADETPaycode"] + " " + row["ADETHours"]);
    EXPECT_EQ(balances, (std::vector<std::string>{calculated + " SIC 36.00", calculated + " VAC 24.00"}));
    EXPECT_GT(HistoryRows(calculated), 0);
    EXPECT_EQ(HistoryRows(empty), 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, DriverOrderTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "NoPayCodesFirst" : "NoPayCodesSecond");
                         });

// "&From" with a starting date that is no date: the user is told so, the date field has the focus and no
// run starts; the window stays open for a correction.
TEST_F(DriverTest, AnImpossibleStartingDateStartsNoRun) {
    Start({{"E001", Serial(2025, 1, 10)}});
    ui::TGTestResponder responder;
    for (const char* typed : {"13452026", "02302026", "00000000"}) {
        SCOPED_TRACE(typed);
        auto calc = ui::Create<TfrmAcrlCalc>(program->CalcRun());
        calc->show();
        QApplication::setActiveWindow(calc.get());
        calc->ovcStartingDate->setFocus();
        calc->ovcStartingDate->setCursorPosition(0);
        QTest::keyClicks(calc->ovcStartingDate, typed);
        EXPECT_TRUE(calc->rbFromDateToDate->isChecked());
        const std::string shown = calc->ovcStartingDate->Text().toStdString();
        responder.ExpectBox(ui::mrOk).WithText("'" + shown + "' is not a valid date.");
        calc->btnGo->setFocus();
        calc->btnGo->click();
        EXPECT_EQ(responder.PendingBoxes(), 0u);
        EXPECT_EQ(calc->ModalResult(), ui::mrNone);
        EXPECT_FALSE(calc->btnStop->isVisible());
        EXPECT_EQ(calc->focusWidget(), calc->ovcStartingDate);
        calc->hide();
    }
    EXPECT_EQ(CountContaining(LogEntries(root), "I11000"), 0);
    EXPECT_TRUE(Previous().empty());
}

}  // namespace
}  // namespace accruals::testing
