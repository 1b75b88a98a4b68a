// The report program's windows in one process: report windows created by New, Open and Edit with their
// progress, cancel and close rules, the command enabling during a run, temporary profiles, the failures
// that end the program, the Profiles Explorer with the owner dialog, the About box and help.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "platform/report/ReportDocument.h"
#include "platform/report/TCrpe.h"
#include "platform/rtl/DayNumbers.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/testing/CommandLineDocs.h"
#include "platform/testing/TempRoot.h"
#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/AnimatedImage.h"
#include "platform/ui/controls/ListView.h"
#include "platform/ui/controls/MdiFrame.h"
#include "platform/ui/controls/SpeedBar.h"
#include "platform/ui/tests/TestPrintSystem.h"
#include "platform/win/Help.h"
#include "platform/win/IniFile.h"
#include "platform/win/Paths.h"
#include "reports/app/About.h"
#include "reports/app/ChildWin.h"
#include "reports/app/Indicator.h"
#include "reports/app/Main.h"
#include "reports/app/RepUserDlg.h"
#include "reports/app/ReportDialog.h"
#include "reports/app/ReportProgram.h"
#include "reports/app/tests/Vm6600Fixture.h"
#include "reports/core/IProperties.h"
#include "reports/core/tests/DemoMonth.h"
#include "reports/wizard/DlgEditProp.h"
#include "tools/fixture/DemoReports.h"

namespace reports {
namespace {

namespace fs = std::filesystem;
using testing::EveryPass;
using testing::Properties;

class Vm6600WindowTest : public testing::Vm6600Test {
protected:
    // The wizard answered as a user finishes a new profile: Next to the Action page, the action, the name.
    void AnswerWizardWithNew(int action, const std::string& name = "") {
        // The answer is queued before the command that opens the wizard, because the wizard is
        // modal and the test gets control back only after it closes. The lambda captures action
        // and name by value, since it runs after this method has returned.
        responder.AnswerModalAs<TDlgEditProp>("TDlgEditProp", [this, action, name](TDlgEditProp& d) {
            // Clicks Next pgAction times to reach the Action page; if pgAction were 2, two clicks
            // would move from page 0 to page 2. This relies on pages counting up from zero.
            for (int i = 0; i < TDlgEditProp::pgAction; ++i) d.ButtonNext->click();
            d.RadioAction[action]->click();
            // An empty name types nothing, so the wizard's own name field stays as it is; the
            // run-only test depends on this.
            if (!name.empty()) QTest::keyClicks(d.EditReportName, QString::fromStdString(name));
            d.ButtonOKClick();
            // Returns whatever modal result ButtonOKClick left on the dialog rather than a fixed
            // OK, so a refusal by the dialog reaches the caller unchanged.
            return d.ModalResult();
        });
    }
    // Calls step with the report window each time its progress form shows a new step.
    void FollowProgress(std::function<void(TFormMDIChildReport&)> step) {
        // Hooks the main window's creation signal, so this must be called before the command that
        // creates the window. The inner connection has w as its context, so Qt drops it when that
        // window is destroyed.
        QObject::connect(main, &TFormMain::ReportWindowCreated, main, [step](TFormMDIChildReport* w) {
            QObject::connect(w->Indicator, &TFormIndicator::LabelsChanged, w, [w, step] { step(*w); });
        });
    }
    // Formats the fixture's day plus offset with the short-date format "ddddd", the same text the
    // progress form puts in LabelDay. An offset of 1 gives the following day.
    std::string DayText(int offset) const { return rtl::FormatDateTime("ddddd", day + offset); }
    // Gathers the distinct Date values of the daily time-card rows for repId. Because it is a set,
    // a day reported for several employees counts once and row order does not matter.
    std::set<std::string> ReportedDays(int repId) {
        std::set<std::string> days;
        for (const std::string& row : Rows(Running().tbTableRPT_TIMECARD_DAILY, repId, {"Date"})) days.insert(row);
        return days;
    }
    // Reads the explorer's item captions in list order exactly as shown, so an owner suffix in
    // brackets is part of each label.
    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (int i = 0; i < explorer->ListViewReportsList->ItemCount(); ++i)
            labels.push_back(explorer->ListViewReportsList->Caption(i).toStdString());
        return labels;
    }
};

TEST_F(Vm6600WindowTest, NewRunsAReportWindowWithThePreview) {
    Open();
    EXPECT_EQ(responder.Modals().size(), 1u) << "the explorer opens with the main window";
    // "NO--" is the command state with no report window; every closing path below must return to
    // it.
    EXPECT_EQ(Commands(), "NO--");
    // acSaveAndRun stores the profile and then runs it, which gives one window, unlike acSave
    // further down.
    AnswerWizardWithNew(TDlgEditProp::acSaveAndRun, "Weekly");
    std::set<std::string> commandsDuringRun;
    // Label changes fire while the run is busy. Putting each command state into a set means the
    // one-element set expected below proves the commands stayed off at every step, not only at one
    // of them.
    FollowProgress([&](TFormMDIChildReport& w) {
        if (w.Busy()) commandsDuringRun.insert(Commands());
    });
    // trigger returns only after the wizard, the run and the engine have finished, which is why
    // the window can be checked straight after.
    main->ActionReportNew->trigger();

    ASSERT_EQ(Windows(), 1);
    TFormMDIChildReport* w = Window(0);
    EXPECT_EQ(w->Caption(), "Weekly");
    EXPECT_FALSE(w->Busy());
    // A new report window opens maximized inside the MDI frame.
    EXPECT_TRUE(main->Frame->ChildWindow(w)->isMaximized());
    // When the run ends, the progress form is hidden and the engine's preview window sits inside
    // the report panel.
    EXPECT_FALSE(w->Indicator->isVisible());
    ASSERT_NE(w->CrpeReport->Window(), nullptr);
    EXPECT_EQ(w->CrpeReport->Window()->parentWidget(), w->PanelReport);
    EXPECT_EQ(w->Report().Name(), "Weekly");
    // The saved profile belongs to the logged-in user, ADMIN here, and its id is the one the
    // window holds.
    EXPECT_EQ(FindProfile(Running(), "Weekly", "ADMIN"), w->RepId());
    EXPECT_EQ(Commands(), "NOEC");
    EXPECT_EQ(commandsDuringRun, (std::set<std::string>{"----"}));

    // "Just save" creates no window.
    AnswerWizardWithNew(TDlgEditProp::acSave, "Saved only");
    // acSave stores the profile without a run, so the window count stays at the one from the first
    // New.
    main->ActionReportNew->trigger();
    EXPECT_EQ(Windows(), 1);
    EXPECT_GT(FindProfile(Running(), "Saved only", "ADMIN"), 0);
}

TEST_F(Vm6600WindowTest, TheProgressFormShowsEachStepOfTheRunAndTheEngine) {
    // Two days, so the progress shows both days for each of the two employees.
    const int repId = Days(2, "Two days");
    Open();
    std::vector<std::string> progress;
    bool shot = false;
    // Each label change is turned into one line: the employee label, the day label, then "Cancel"
    // if that button shows, then the animation kind. Twelve glyphs count as search and any other
    // count as book.
    FollowProgress([&](TFormMDIChildReport& w) {
        TFormIndicator& f = *w.Indicator;
        std::string line = f.LabelEmpNo->text().toStdString() + "|" + f.LabelDay->text().toStdString();
        if (f.ButtonCancel->isVisible()) line += "|Cancel";
        if (f.AnimatedImage->Active()) line += f.AnimatedImage->NumGlyphs() == 12 ? "|search" : "|book";
        // Identical consecutive lines are collapsed, so the list records changes of state rather
        // than every signal.
        if (progress.empty() || progress.back() != line) progress.push_back(line);
        // The screenshot is taken once, at the first state where the second employee is on the
        // second day.
        if (!shot && line == "1002|" + DayText(1) + "|Cancel|search") {
            shot = true;
            ui::SaveScreenshot(f, "TFormIndicator");
        }
    });
    Run(repId, "Two days");
    // The labels change one at a time. When employee 1002 starts, the day label still shows 1001's
    // last day, so "1002|" plus the second day comes before 1002's own first day.
    // "1001||Cancel|search" has an empty day because no day has been set yet.
    const std::vector<std::string> expected = {"Loading profile|",
                                               "||Cancel",
                                               "Start calculations||Cancel|search",
                                               "1001||Cancel|search",
                                               "1001|" + DayText(0) + "|Cancel|search",
                                               "1001|" + DayText(1) + "|Cancel|search",
                                               "1002|" + DayText(1) + "|Cancel|search",
                                               "1002|" + DayText(0) + "|Cancel|search",
                                               "1002|" + DayText(1) + "|Cancel|search",
                                               "Preparing data|",
                                               "Creating Report||book"};
    EXPECT_EQ(progress, expected);
    EXPECT_TRUE(shot);
    ASSERT_EQ(Windows(), 1);
    // After the run the progress form is hidden and its animation is stopped.
    EXPECT_FALSE(Window(0)->Indicator->isVisible());
    EXPECT_FALSE(Window(0)->Indicator->AnimatedImage->Active());
}

TEST_F(Vm6600WindowTest, CancelIsNoticedWhenTheNextDayBeginsAndTheCommandsComeBack) {
    const int repId = Days(3, "Three days");
    Open();
    bool cancelled = false;
    // Cancel while the first day is evaluated (the click is served between days).
    EveryPass watch([&] {
        // Before the window exists Windows() is 0, so passes that run early find no form and do
        // nothing.
        TFormMDIChildReport* w = Windows() ? Window(0) : nullptr;
        // The flag limits the click to one: the first pass on which the day label shows the first
        // day.
        if (cancelled || !w || w->Indicator->LabelDay->text().toStdString() != DayText(0)) return;
        cancelled = true;
        w->Indicator->ButtonCancel->click();
    });
    Run(repId, "Three days");
    EXPECT_TRUE(cancelled);
    // The day that began with the cancel is still evaluated; the rows so far are committed.
    EXPECT_EQ(ReportedDays(repId), (std::set<std::string>{rtl::DateToStr(day), rtl::DateToStr(day + 1)}));
    // A cancelled run leaves no window and no registered report, and the commands, Close All
    // included, go back to the idle state.
    EXPECT_EQ(Windows(), 0);
    EXPECT_EQ(program->reports.Count(), 0);
    EXPECT_EQ(Commands(), "NO--");
    EXPECT_FALSE(main->ActionReportCloseAll->isEnabled());
}

TEST_F(Vm6600WindowTest, DuringARunNothingGivesTheCommandsBackAndTheWindowRefusesToClose) {
    // First runs to completion to give an idle second window. Second has three days so the
    // callback can act while it is in mid-run.
    const int first = Days(1, "First"), second = Days(3, "Second");
    Open();
    Run(first, "First");
    ASSERT_EQ(Windows(), 1);
    EXPECT_EQ(Commands(), "NOEC");

    bool duringRun = false, duringEngine = false;
    FollowProgress([&](TFormMDIChildReport& w) {
        TFormMDIChildReport* running = &w;
        const std::string step = running->Indicator->LabelEmpNo->text().toStdString();
        // The checks happen once, on the first step showing the second day, so the responder's
        // boxes are queued only once.
        if (!duringRun && running->Indicator->LabelDay->text().toStdString() == DayText(1)) {
            duringRun = true;
            // Activating the other window, or a box closing over the main window, leaves the commands off.
            main->Frame->SetActiveChild(Window(0));
            EXPECT_EQ(Commands(), "----");
            responder.ExpectBox(ui::mrOk).WithText("Meanwhile");
            ui::ShowMessage("Meanwhile");
            EXPECT_EQ(Commands(), "----");
            // CloseReportWindow returns false for the busy window and leaves it open.
            EXPECT_FALSE(main->CloseReportWindow(running));
            // Close All asks once; the running window refuses, the other goes.
            responder.ExpectBox(ui::mrYes).WithText("Do you want to close all open reports?");
            main->ActionReportCloseAllExecute();
            // The Close All box defaults to No.
            EXPECT_EQ(responder.Boxes().back().Box.DefaultButton, ui::mrNo);
            EXPECT_EQ(Windows(), 1);
        }
        // "Creating Report" is the engine's step; closing is refused there as well and the
        // commands stay off.
        if (!duringEngine && step == "Creating Report") {
            duringEngine = true;
            EXPECT_FALSE(main->CloseReportWindow(running));
            EXPECT_EQ(Commands(), "----");
        }
    });
    Run(second, "Second");
    EXPECT_TRUE(duringRun);
    EXPECT_TRUE(duringEngine);
    // Only the running window is left, because the idle one went under Close All. It is now idle
    // with the commands back on.
    ASSERT_EQ(Windows(), 1);
    EXPECT_EQ(Window(0)->Caption(), "Second");
    EXPECT_FALSE(Window(0)->Busy());
    EXPECT_EQ(Commands(), "NOEC");
    EXPECT_EQ(program->reports.Count(), 1);
}

TEST_F(Vm6600WindowTest, ClosingAsksAndTemporaryProfilesGoWithTheirWindowsAndTheProgram) {
    // A name that begins with a newline marks a temporary profile. The window caption drops that
    // first character, as the Window(1) check shows.
    const std::string name1 = "\n06/03/2026 9:00:00", name2 = "\n06/03/2026 9:05:00";
    Properties p = BaseProfile();
    const int kept = Profile(p, "BOSS", "Kept");
    // Two temporary profiles, so closing one window can be seen to delete only its own profile.
    const int temp1 = Profile(p, "ADMIN", name1), temp2 = Profile(p, "ADMIN", name2);
    Open();
    Run(kept, "Kept");
    Run(temp1, name1);
    Run(temp2, name2);
    ASSERT_EQ(Windows(), 3);
    EXPECT_EQ(Window(1)->Caption(), "06/03/2026 9:00:00");

    // Close acts on the active child, so the second window is activated first.
    main->Frame->SetActiveChild(Window(1));
    // A No answer keeps all three windows. This box defaults to Yes, unlike the exit box below.
    responder.ExpectBox(ui::mrNo).WithText("Do you want to close this report?").WithCaption("Confirm your action");
    main->ActionReportCloseExecute();
    EXPECT_EQ(responder.Boxes().back().Box.DefaultButton, ui::mrYes);
    EXPECT_EQ(responder.Boxes().back().Box.Type, ui::mtConfirmation);
    EXPECT_EQ(Windows(), 3);
    responder.ExpectBox(ui::mrYes).WithText("Do you want to close this report?");
    main->ActionReportCloseExecute();
    EXPECT_EQ(Windows(), 2);
    // Closing the window of a temporary profile deletes that profile, which GetProfileName shows
    // as an empty name. The other temporary profile stays, and so does its registration.
    EXPECT_EQ(GetProfileName(Running(), temp1), "");
    EXPECT_NE(GetProfileName(Running(), temp2), "");
    EXPECT_EQ(program->reports.Count(), 2);

    // The main window asks, No by default; Yes deletes the temporary profiles left.
    responder.ExpectBox(ui::mrNo).WithText("Do you want to exit from Time Distribution Report now?");
    // Answering No keeps the main window visible and deletes nothing.
    main->Close();
    EXPECT_EQ(responder.Boxes().back().Box.DefaultButton, ui::mrNo);
    EXPECT_TRUE(main->isVisible());
    responder.ExpectBox(ui::mrYes).WithText("Do you want to exit from Time Distribution Report now?");
    main->Close();
    // Exiting deletes the remaining temporary profile but not Kept, a normal profile of another
    // owner.
    EXPECT_EQ(GetProfileName(Running(), temp2), "");
    EXPECT_EQ(GetProfileName(Running(), kept), "Kept");
}

TEST_F(Vm6600WindowTest, AProfileGoneMeanwhileOrAMissingDefinitionLeaveNoWindow) {
    const int repId = Days(1, "Cards");
    Open();
    responder.ExpectBox(ui::mrOk).WithText("The report profile no longer exists.");
    // 999 has no profile here. Once the box is answered, no window, registration or command change
    // is left.
    Run(999, "Gone");
    EXPECT_EQ(Windows(), 0);
    EXPECT_EQ(program->reports.Count(), 0);
    EXPECT_EQ(Commands(), "NO--");

    // The engine refuses the definition: the window goes and the program ends through its error handler.
    fs::remove(win::MapPath("C:\\APPS\\HORALIS\\VM6600.rpt"));
    // The two boxes come in this order: the report window's error first, then the box that ends
    // the program.
    responder.ExpectBox(ui::mrOk)
        .WithText(TFormMDIChildReport::kDisplayError)
        .WithCaption("Time Distribution Report")
        .WithType(ui::mtError);
    responder.ExpectBox(ui::mrOk)
        .WithText("Sorry, Time Distribution Report can not run!")
        .WithCaption("Critial run time error")
        .WithType(ui::mtError);
    // RegisterReport gives a non-negative index on success. Open is enabled by hand and the
    // explorer is answered with OK, so the registered id is opened without using the list.
    ASSERT_TRUE(program->reports.RegisterReport(repId, "Cards") >= 0);
    main->ActionReportOpen->setEnabled(true);
    responder.AnswerModal("TDlgReportExplore", ui::mrOk);
    main->ActionReportOpen->trigger();
    EXPECT_EQ(Windows(), 0);
    // The program is marked terminated, yet the profile stays, because it is a normal profile and
    // not a temporary one.
    EXPECT_TRUE(ui::Application().Terminated());
    EXPECT_NE(GetProfileName(Running(), repId), "");
}

// A table file is gone from the data directory after the start: the run or the engine's data pass fails, the
// report window goes, the error and the closing box are shown and the program ends.
TEST_F(Vm6600WindowTest, AFailedRunOrEngineJobEndsTheProgramWithNoWindowLeft) {
    struct Case {
        const char* file;
        std::string error;
        bool engine;  // the run went well and the engine failed
    };
    // One file missing makes the run itself fail; the other lets the run finish and fails the
    // engine's data pass.
    const Case cases[] = {
        {"f_syscfg.btr",
         "Btrieve Status 12 - The record manager cannot find the specified file [C:\\APPS\\HORALIS\\f_syscfg.btr]",
         false},
        {"custflds.btr", TFormMDIChildReport::kDisplayError, true},
    };
    const int repId = Days(1, "Cards");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case starts a fresh program, and the end of the loop resets the application and the
        // program so the next case starts clean.
        Open();
        const std::string path = win::MapPath(std::string("C:\\APPS\\HORALIS\\") + c.file);
        // The file is copied aside before it is removed, so the rename at the end of the loop
        // brings it back for the next case and the tests after.
        fs::copy_file(path, path + ".kept");
        ASSERT_TRUE(fs::remove(path));
        responder.ExpectBox(ui::mrOk).WithText(c.error).WithCaption("Time Distribution Report");
        responder.ExpectBox(ui::mrOk).WithText("Sorry, Time Distribution Report can not run!");
        bool engineRan = false;
        // Called after Open, so the hook attaches to this case's main window.
        FollowProgress([&](TFormMDIChildReport& w) {
            // Once the engine step has been seen, engineRan stays true.
            engineRan = engineRan || w.Indicator->LabelEmpNo->text() == "Creating Report";
        });
        ui::Guard([&] { Run(repId, "Cards"); });
        // The run-failure case ends before "Creating Report" is shown; the engine case ends only
        // after it.
        EXPECT_EQ(engineRan, c.engine);
        EXPECT_EQ(Windows(), 0);
        EXPECT_EQ(program->reports.Count(), 0);
        EXPECT_TRUE(ui::Application().Terminated());
        // The failure path leaves no application-wide override cursor set.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        ui::Application().Reset();
        program.reset();
        fs::rename(path + ".kept", path);
    }
}

TEST_F(Vm6600WindowTest, EditReplacesTheWindowByANewOne) {
    const int repId = Days(1, "Weekly");
    Open();
    Run(repId, "Weekly");
    // QPointer becomes null when the old window is destroyed, which lets the replacement be
    // checked without a dangling pointer.
    QPointer<TFormMDIChildReport> old = Window(0);
    // Edit opens the wizard in properties mode for the open window's profile, and only the title
    // is changed.
    responder.AnswerModalAs<TDlgEditProp>("TDlgEditProp", [](TDlgEditProp& d) {
        EXPECT_FALSE(d.WizardMode());
        d.Model().data.title = "Weekly hours";
        d.ButtonOKClick();
        return d.ModalResult();
    });
    // The save prompt is answered Yes, so the new title is stored before the window is replaced.
    responder.ExpectBox(ui::mrYes).WithText("Do you want to save changes?");
    main->ActionReportEdit->trigger();
    // The old window is gone, and the single new window has the same caption, shows the new title
    // and is the one registered.
    EXPECT_TRUE(old.isNull());
    ASSERT_EQ(Windows(), 1);
    EXPECT_EQ(Window(0)->Caption(), "Weekly");
    EXPECT_EQ(Window(0)->Report().Title(), "Weekly hours");
    ASSERT_EQ(program->reports.Count(), 1);
    EXPECT_EQ(program->reports.ReportWindowAt(0), Window(0));
    EXPECT_EQ(Commands(), "NOEC");
}

TEST_F(Vm6600WindowTest, AStartThatIsNotInteractiveDisablesTheWindowCommands) {
    // Started with P and X. Besides the report commands, the window arrangement actions and Close
    // All are also off.
    Open({"P", "X"});
    EXPECT_EQ(Commands(), "NO--");
    for (QAction* action : {main->ActionWindowCascade, main->ActionWindowTileHorizontal, main->ActionWindowMinimizeAll,
                            main->ActionWindowArrangeIcons, main->ActionReportCloseAll})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
}

TEST_F(Vm6600WindowTest, TheSpeedBarsLayoutIsKeptInVM6600INI) {
    Open({"P", "X"});
    EXPECT_EQ(main->SpeedBarCommon->Sections(), (QStringList{"Application", "Profile", "Window"}));
    EXPECT_EQ(main->SpeedBarCommon->Items("Profile"), (QStringList{"New", "Open", "Edit", "Close", "Close All"}));
    EXPECT_FALSE(main->SpeedBarCommon->Item("Edit")->isEnabled());
    EXPECT_TRUE(main->SpeedBarCommon->Item("New")->isEnabled());
    // Hiding Edit and then closing the main window writes each item under FormMain as
    // "Section.Item", with "0" for hidden and "1" for shown.
    main->SpeedBarCommon->SetItemVisible("Edit", false);
    responder.ExpectBox(ui::mrYes).WithText("Do you want to exit from Time Distribution Report now?");
    main->Close();
    EXPECT_EQ(win::TIniFile("VM6600.INI").ReadString("FormMain", "Profile.Edit", ""), "0");
    EXPECT_EQ(win::TIniFile("VM6600.INI").ReadString("FormMain", "Profile.New", ""), "1");
    // After a reset and a second start with the same arguments, the stored layout is read back:
    // Edit stays hidden and Open shown.
    ui::Application().Reset();
    program.reset();
    Open({"P", "X"});
    EXPECT_FALSE(main->SpeedBarCommon->ItemVisible("Edit"));
    EXPECT_TRUE(main->SpeedBarCommon->ItemVisible("Open"));
}

TEST_F(Vm6600WindowTest, AboutBoxAndHelp) {
    Open({"P", "X"});
    // The expected caption starts with a space.
    EXPECT_EQ(about->Caption(), " About this program");
    EXPECT_EQ(about->LabelProgram->text(), "Time Distribution Report\n\nVM6600");
    EXPECT_EQ(about->lblProduct->text(), "HORALIS for Windows");
    EXPECT_EQ(about->lblVersion->text(), "Version 5.20");
    about->Show();
    ui::SaveScreenshot(*about, "VM6600 TAboutBox");
    about->Hide();
    // The box is answered before the action, because it opens modally.
    responder.AnswerModal("TAboutBox", ui::mrOk);
    main->ActionHelpAbout->trigger();
    EXPECT_EQ(responder.Modals().back().ClassName, "TAboutBox");

    // With the Version section erased from VM1000.ini, a new About box shows Version 4.5, so the
    // 5.20 shown earlier depended on that section.
    win::TIniFile("VM1000.ini").EraseSection("Version");
    auto fresh = ui::Create<TAboutBox>();
    EXPECT_EQ(fresh->lblVersion->text(), "Version 4.5");

    win::ClearHelpRequests();
    main->ActionHelpContents->trigger();
    ASSERT_EQ(win::HelpRequests().size(), 1u);
    // One help request is recorded: the help file, context mode and context 196, with an empty
    // last field.
    EXPECT_EQ(win::HelpRequests()[0], (win::HelpRequest{"VM1000.HLP", win::HELP_CONTEXT, 196, ""}));
}

TEST_F(Vm6600WindowTest, ExplorerOpensAnAdministratorsLabelUnderTheBareName) {
    Properties p = BaseProfile();
    p[prop::kInformationType] = {"1"};
    const int payroll = Profile(p, "ADMIN", "Payroll"), overtime = Profile(p, "BOSS", "Overtime");
    // A temporary profile is added; the two-label list below shows the explorer leaves it out.
    Profile(p, "ADMIN", "\n06/03/2026 8:00:00");
    Open();
    Run(payroll, "Payroll");
    QPointer<TFormMDIChildReport> open = Window(0);

    explorer->Show();
    // Each label carries its owner in brackets, in creation order.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Payroll [ADMIN]", "Overtime [BOSS]"}));
    // With nothing selected, Properties and Delete are off.
    EXPECT_FALSE(explorer->RxSpeedButtonProperties->isEnabled());
    EXPECT_FALSE(explorer->RxSpeedButtonDeleteReport->isEnabled());
    // The four view styles; the list and report styles looked at.
    const std::pair<QToolButton*, ui::ViewStyle> styles[] = {
        {explorer->RxSpeedButtonBigIcon, ui::ViewStyle::Icon},
        {explorer->RxSpeedButtonSmallIcon, ui::ViewStyle::SmallIcon},
        {explorer->RxSpeedButtonList, ui::ViewStyle::List},
        {explorer->RxSpeedButtonReport, ui::ViewStyle::Report}};
    // Each button switches the list's style without changing the two items; a screenshot is taken
    // in the List style only.
    for (const auto& [button, style] : styles) {
        button->click();
        EXPECT_EQ(explorer->ListViewReportsList->Style(), style);
        EXPECT_EQ(explorer->ListViewReportsList->ItemCount(), 2);
        if (style == ui::ViewStyle::List) ui::SaveScreenshot(*explorer, "TDlgReportExplore list");
    }
    // Selecting an item enables Properties and Delete.
    explorer->ListViewReportsList->SetItemIndex(0);
    EXPECT_TRUE(explorer->RxSpeedButtonProperties->isEnabled());
    EXPECT_TRUE(explorer->RxSpeedButtonDeleteReport->isEnabled());
    ui::SaveScreenshot(*explorer, "TDlgReportExplore report");

    // Properties: the selected profile in the wizard's properties mode; the list stays as it is.
    responder.AnswerModalAs<TDlgEditProp>("TDlgEditProp", [payroll](TDlgEditProp& d) {
        EXPECT_FALSE(d.WizardMode());
        EXPECT_EQ(d.ProfileId(), payroll);
        return ui::mrCancel;
    });
    explorer->RxSpeedButtonProperties->click();
    EXPECT_EQ(responder.Modals().back().ClassName, "TDlgEditProp");
    EXPECT_EQ(explorer->ListViewReportsList->ItemIndex(), 0);

    // OK: the open window of that name closes, the profile is registered under the bare name.
    explorer->ButtonOKClick();
    EXPECT_EQ(explorer->ModalResult(), ui::mrOk);
    EXPECT_TRUE(open.isNull());
    ASSERT_EQ(program->reports.Count(), 1);
    EXPECT_EQ(program->reports.ReportNameAt(0), "Payroll");
    EXPECT_EQ(program->reports.ReportRepIdAt(0), payroll);
    // A window created for that registration is captioned with the bare name.
    main->CreateReportWindow();
    EXPECT_EQ(Window(0)->Caption(), "Payroll");

    // Nothing selected: Cancel. A double click opens.
    explorer->ListViewReportsList->SetItemIndex(-1);
    explorer->ButtonOKClick();
    EXPECT_EQ(explorer->ModalResult(), ui::mrCancel);
    explorer->ListViewReportsList->SetItemIndex(1);
    // A double click acts like OK for the selected item. LastRegistered indexes the newest
    // registration, here the second profile with its own owner.
    explorer->ListViewReportsList->OnDblClick();
    EXPECT_EQ(explorer->ModalResult(), ui::mrOk);
    EXPECT_EQ(program->reports.ReportNameAt(program->reports.LastRegistered()), "Overtime");
    EXPECT_EQ(program->reports.ReportRepIdAt(program->reports.LastRegistered()), overtime);
    explorer->Hide();
}

TEST_F(Vm6600WindowTest, ExplorerRenamesInPlaceAndDeletesUnlessScheduled) {
    Properties p = BaseProfile();
    const int payroll = Profile(p, "ADMIN", "Payroll");
    const int weekly = Profile(p, "ADMIN", "Weekly");
    Open();
    Run(payroll, "Payroll");
    ASSERT_EQ(Windows(), 1);
    explorer->Show();
    ui::ListView& list = *explorer->ListViewReportsList;
    // F2 starts the in-place editor, which then holds focus. Its text is replaced, and Return
    // commits the new text; processEvents lets the selection and the commit be handled.
    const auto rename = [&](int index, const QString& typed) {
        list.setFocus();
        list.SetItemIndex(index);
        QApplication::processEvents();
        QTest::keyClick(&list, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    };
    struct Case {
        const char* typed;
        const char* name;  // stored and shown
    };
    // Three cases: an empty entry keeps "Weekly"; "New [X]" is stored as "New" with the bracket
    // part dropped; "Payroll" is accepted although another profile already has that name.
    for (const Case& c : {Case{"", "Weekly"}, Case{"New [X]", "New"}, Case{"Payroll", "Payroll"}}) {
        rename(1, c.typed);
        EXPECT_EQ(list.Caption(1).toStdString(), c.name) << c.typed;
        EXPECT_EQ(GetProfileName(Running(), weekly), c.name) << c.typed;
    }
    // The owner's part does not count; a name longer than the stored 40 characters is refused and the item
    // and the profile keep their name.
    const QString forty(40, 'L');
    // Forty characters plus " [ADMIN]" are accepted, because the owner part is dropped before the
    // length is checked.
    rename(1, forty + " [ADMIN]");
    EXPECT_EQ(list.Caption(1), forty);
    EXPECT_EQ(GetProfileName(Running(), weekly), forty.toStdString());
    responder.ExpectBox(ui::mrOk)
        .WithText("Profile name is too long - Use at most 40 characters")
        .WithCaption("Noncritical run time error")
        .WithType(ui::mtError);
    // Forty-one characters are refused with the box above, and both the caption and the stored
    // name stay at forty.
    rename(1, forty + "X");
    EXPECT_EQ(list.Caption(1), forty);
    EXPECT_EQ(GetProfileName(Running(), weekly), forty.toStdString());
    // The rename back to "Payroll" gives two profiles the same bare name; the deletions below rely
    // on that.
    rename(1, "Payroll");
    ASSERT_EQ(GetProfileName(Running(), weekly), "Payroll");

    // Delete asks, No by default.
    list.SetItemIndex(1);
    responder.ExpectBox(ui::mrNo)
        .WithText("Do you want to delete selected profile?")
        .WithCaption("Confirm your action");
    explorer->RxSpeedButtonDeleteReport->click();
    EXPECT_EQ(responder.Boxes().back().Box.DefaultButton, ui::mrNo);
    EXPECT_EQ(list.ItemCount(), 2);

    // A scheduled profile stays; the open window of its label ("Payroll", the other profile's window after
    // the rename) has been closed all the same.
    db::TtbTable& requests = Running().tbTablesch_rptsel;
    requests.Open();
    requests.Append();
    requests.FieldByName("StartWeek")->SetAsInteger(3);
    requests.FieldByName("StartTime")->SetAsFloat(600);
    requests.FieldByName("Program")->SetAsString("vm6600");
    requests.FieldByName("ReportFormat")->SetAsInteger(weekly);
    requests.Post();
    requests.Close();
    std::ofstream(win::MapPath(Running().WorkFilePath("f_schasl.btr")));
    responder.ExpectBox(ui::mrYes).WithText("Do you want to delete selected profile?");
    responder.ExpectBox(ui::mrOk)
        .WithText("Profile assigned to auto report and can not be deleted")
        .WithCaption("Noncritical run time error")
        .WithType(ui::mtError);
    // The scheduled profile keeps its name and item, but the window labelled "Payroll" was closed
    // and unregistered before the refusal.
    explorer->RxSpeedButtonDeleteReport->click();
    EXPECT_EQ(GetProfileName(Running(), weekly), "Payroll");
    EXPECT_EQ(list.ItemCount(), 2);
    EXPECT_EQ(Windows(), 0);
    EXPECT_EQ(program->reports.Count(), 0);

    // The administrator's label carries the owner: the open "Payroll" window is not found and stays.
    Run(payroll, "Payroll");
    list.SetItemIndex(0);
    EXPECT_EQ(list.Caption(0), "Payroll [ADMIN]");
    responder.ExpectBox(ui::mrYes).WithText("Do you want to delete selected profile?");
    explorer->RxSpeedButtonDeleteReport->click();
    EXPECT_EQ(GetProfileName(Running(), payroll), "");
    EXPECT_EQ(list.ItemCount(), 1);
    // Deleting the selected item leaves nothing selected, so Delete turns off.
    EXPECT_FALSE(explorer->RxSpeedButtonDeleteReport->isEnabled());
    EXPECT_EQ(Windows(), 1);
    explorer->Hide();
}

TEST_F(Vm6600WindowTest, OwnerDialogChoosesTheNewProfilesOwner) {
    Open();
    // The current user is BOSS, so "same user" shows BOSS and is checked, and the user list is
    // hidden.
    auto dialog = ui::Create<TOKRightDlg>(Running());
    dialog->SetCurrentUser("BOSS");
    dialog->Show();
    EXPECT_EQ(dialog->RadioButtonSameUser->text(), "BOSS");
    EXPECT_TRUE(dialog->RadioButtonSameUser->isChecked());
    EXPECT_FALSE(dialog->ComboBoxUsersList->isVisible());
    QStringList users;
    for (int i = 0; i < dialog->ComboBoxUsersList->count(); ++i) users << dialog->ComboBoxUsersList->itemText(i);
    // The list holds the users in name order.
    EXPECT_EQ(users, (QStringList{"ADMIN", "BOSS", "CLERK"}));
    EXPECT_EQ(dialog->ComboBoxUsersList->currentText(), "BOSS");
    dialog->RadioButtonOther->click();
    EXPECT_TRUE(dialog->ComboBoxUsersList->isVisible() && dialog->LabelSelectUser->isEnabled());
    ui::SaveScreenshot(*dialog, "TOKRightDlg");
    // Index 2 is CLERK in the list above. Switching back to "same user" gives BOSS again, whatever
    // the combo shows.
    dialog->ComboBoxUsersList->setCurrentIndex(2);
    EXPECT_EQ(dialog->ChosenUser(), "CLERK");
    dialog->RadioButtonSameUser->click();
    EXPECT_EQ(dialog->ChosenUser(), "BOSS");
    dialog->Hide();

    // A current id the list does not hold: its first entry.
    dialog->SetCurrentUser("GHOST");
    dialog->Show();
    dialog->RadioButtonOther->click();
    EXPECT_EQ(dialog->ChosenUser(), "ADMIN");
    dialog->Hide();

    // New in the explorer: the owner chosen, the wizard's profile saved, selected and opened.
    responder.AnswerModalAs<TOKRightDlg>("TOKRightDlg", [](TOKRightDlg& d) {
        EXPECT_EQ(d.ChosenUser(), "ADMIN");
        d.RadioButtonOther->click();
        d.ComboBoxUsersList->setCurrentIndex(d.ComboBoxUsersList->findText("BOSS"));
        return ui::mrOk;
    });
    AnswerWizardWithNew(TDlgEditProp::acSaveAndRun, "Mine");
    explorer->Show();
    // New saves the wizard's profile for BOSS, closes the explorer with OK and registers the new
    // profile under its bare name.
    explorer->RxSpeedButtonNewClick();
    const int mine = FindProfile(Running(), "Mine", "BOSS");
    ASSERT_GT(mine, 0);
    EXPECT_EQ(explorer->ModalResult(), ui::mrOk);
    EXPECT_EQ(program->reports.ReportRepIdAt(program->reports.LastRegistered()), mine);
    EXPECT_EQ(program->reports.ReportNameAt(program->reports.LastRegistered()), "Mine");
    explorer->Hide();

    // Cancel in the owner dialog ends the command.
    responder.AnswerModal("TOKRightDlg", ui::mrCancel);
    explorer->Show();
    const size_t modals = responder.Modals().size();
    explorer->RxSpeedButtonNewClick();
    EXPECT_EQ(responder.Modals().size(), modals + 1);
    explorer->Hide();

    // The main window's New, after a profile made for BOSS: the new profile is the logged-in user's.
    AnswerWizardWithNew(TDlgEditProp::acSave, "Mine too");
    main->ActionReportNew->trigger();
    EXPECT_GT(FindProfile(Running(), "Mine too", "ADMIN"), 0);
    EXPECT_LT(FindProfile(Running(), "Mine too", "BOSS"), 0);
}

TEST_F(Vm6600WindowTest, JustRunRegistersATemporaryNameThatIsNeverListed) {
    Open();
    // The owner dialog is answered OK with its default user, and the wizard runs without a name.
    responder.AnswerModal("TOKRightDlg", ui::mrOk);
    AnswerWizardWithNew(TDlgEditProp::acRunOnly);
    responder.ExpectBox(ui::mrYes).WithText("Do you want to run this profile without saving?");
    // The explorer is answered by its own New, so the wizard's run-only result opens a window
    // through Open.
    responder.AnswerModalAs<TDlgReportExplore>("TDlgReportExplore", [](TDlgReportExplore& e) {
        e.RxSpeedButtonNewClick();
        return e.ModalResult();
    });
    main->ActionReportOpen->trigger();
    ASSERT_EQ(Windows(), 1);
    // The temporary name is a newline, then the current date and time. The caption drops the
    // newline.
    const std::string name = "\n" + rtl::DateToStr(rtl::Now()) + " " + rtl::TimeToStr(rtl::Now());
    EXPECT_EQ(Window(0)->Caption(), name.substr(1));
    const int repId = Window(0)->RepId();
    EXPECT_EQ(GetProfileOwner(Running(), repId), "ADMIN");
    explorer->Show();
    // A run-only profile is never listed in the explorer.
    EXPECT_TRUE(Labels().empty());
    explorer->Hide();
    // Its window's close deletes it.
    responder.ExpectBox(ui::mrYes).WithText("Do you want to close this report?");
    // Closing its window deletes the temporary profile.
    main->ActionReportClose->trigger();
    EXPECT_EQ(GetProfileName(Running(), repId), "");
}

// The unattended run over a print system of the test's own: one answer of the print system serves the whole
// run (the profile's printer looked for, then printed on); a refusal of the document ends the run with status 2
// and one line with the print system's words, a silence with one line saying so.
TEST_F(Vm6600WindowTest, AScheduledPrintAsksThePrintSystemOnceAndEndsWithItsRefusal) {
    Properties p = BaseProfile();
    p[prop::kDestination] = {"0"};
    p[prop::kPrinterName] = {"Front desk"};
    // The 600 here is the same value passed on the command line to the run below.
    Request(600, Profile(p, "BOSS", "Refused Cards"));
    // The test's print system offers two printers, one of them the profile's.
    testsupport::TestPrintSystem system(root.Path(), {"Office", "Front desk"});
    const std::string stopped = "VM6600: the unattended report stopped by an error: ";
    const struct {
        const char* name;
        std::function<void()> answer;
        std::string line;
    } cases[] = {
        {"refused", [&] { system.refusal = "Destination \"Front desk\" is not accepting jobs."; },
         stopped + "Cannot print on \"Front desk\": The print system refused the document for the printer \"Front "
                   "desk\": Destination \"Front desk\" is not accepting jobs.\n"},
        {"silent", [&] { system.Silent(); },
         stopped + "Printer \"Ivalid printer\" cannot be looked for: the print system at \"/run/test.sock\" gave no "
                   "answer within 10 s (the profile's printer is \"Front desk\")\n"},
    };
    // One program object serves both cases, so the print system's count of questions grows by one
    // for each run.
    TReportProgram run(Running(), {"P", "A", "3", "600"});
    int asked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets the print system's answer first and captures stderr around the run, so
        // exactly one line is checked each time.
        c.answer();
        report::TCrpe crpe;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(run.RunUnattended(crpe), kExitFailed);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
        // Across the two runs asked goes 1 then 2: one question per run.
        EXPECT_EQ(system.asked, ++asked);
    }
    EXPECT_EQ(system.documents, 1);  // the silent print system was given none
}

}  // namespace
}  // namespace reports

namespace reports {
namespace {

// Two demo profiles in their report windows, cascaded: what a user sees after opening them.
TEST(Vm6600DemoTest, TwoReportWindowsCascadedOverTheDemo) {
    testsupport::TempRoot root;
    // The demo session's errors must be empty before anything is opened; the first one is printed
    // if not.
    testing::DemoSession demo(12, 14);
    ASSERT_TRUE(demo.errors.empty()) << demo.errors.front();
    TReportProgram program(*demo.dm, {"P", "X"});
    ui::TApplication& app = ui::Application();
    TFormMain* main = nullptr;
    // The main window is created through the application, and the size is fixed so the screenshot
    // is always the same size.
    app.CreateForm(main, program);
    main->resize(1000, 720);
    main->Show();
    // Each demo profile is registered under its stored name, and a window is created for it.
    for (int repId : {fixture::kReportTimeCards, fixture::kReportPayPeriod}) {
        ASSERT_GE(program.reports.RegisterReport(repId, GetProfileName(*demo.dm, repId)), 0);
        main->CreateReportWindow();
    }
    ASSERT_EQ(main->ReportWindowCount(), 2);
    EXPECT_TRUE(main->ActionWindowCascade->isEnabled());
    // Two windows are open, so Cascade is enabled and can be triggered.
    main->ActionWindowCascade->trigger();
    for (int i = 0; i < 2; ++i) {
        TFormMDIChildReport* w = main->ReportWindow(i);
        EXPECT_FALSE(w->Busy());
        // Each window has finished and holds an engine document with at least one page.
        ASSERT_NE(w->CrpeReport->Document(), nullptr);
        EXPECT_GT(w->CrpeReport->Document()->Pages().size(), 0u) << w->Caption();
    }
    EXPECT_EQ(main->ReportWindow(0)->Caption(), "Production Time Cards");
    // Pending events are handled before the screenshot so the cascade layout is drawn.
    QApplication::processEvents();
    ui::SaveScreenshot(*main, "TFormMain two report windows");
    // The application is reset so later tests start without these windows.
    app.Reset();
}

// The program's page and the README show the command lines the program takes, as it takes them.
TEST(Vm6600CommandLinesTest, TheDocsShowEachCommandLineItTakes) {
    // Compares the forms the program's command-line parser accepts with the command lines shown in
    // vm6600.md.
    testsupport::ExpectCommandLinesDocumented("VM6600", reports::CommandLines().Forms(), "vm6600.md");
}

}  // namespace
}  // namespace reports
