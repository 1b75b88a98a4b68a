// The main window on a small installation: the Polling and Download pages with their lists, options and
// boxes, the idle update, the read-only mark at activation, page changes, the log commands and the About box;
// and the settings' clean-up and program folder without the window.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>

#include "platform/db/TtbTable.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/win/Help.h"
#include "platform/win/Paths.h"
#include "platform/win/PrivateProfile.h"
#include "platform/win/Processes.h"
#include "platform/win/RegIniFile.h"
#include "platform/win/Registry.h"
#include "platform/win/TopLevelWindows.h"
#include "poller/app/TfrmVM4400.h"
#include "poller/app/tests/Vm4400WindowFixture.h"
#include "poller/data/Tdm.h"
#include "poller/records/TLocation.h"
#include "poller/records/TLocationList.h"
#include "poller/records/TTerminal.h"
#include "poller/schedule/TfrmSchedTerms.h"
#include "poller/schedule/TfrmSchedule.h"
#include "shared/about/TfrmAbout.h"

namespace poller::testing {
namespace {

// Drives the main window on a fixture installation with the North and South locations, checking
// its Polling and Download pages, the idle update's enabling, the read-only caption mark, page
// changes, the log commands, the schedule and About dialogs and the help requests; the last tests
// check the program folder and the settings clean-up without a window. Each test builds the form
// with CreateForm on a starting page and calls Idle() wherever enabling must be recomputed, since
// buttons and menus only follow the state at the idle update. Message boxes and modal dialogs are
// answered by the fixture's responder, which must be primed with ExpectBox or AnswerModalAs before
// the action that raises them. ReadAll returns a file's raw bytes so the log's line endings can be
// compared exactly.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test starts with full rights and the North and South locations already in place, before any
// form exists.
class Vm4400FormTest : public Vm4400WindowTest {
protected:
    // Rights are cleared before the locations are added, so every test starts editable; the tests
    // that need read-only rights switch them later with SetRights and Activate.
    void SetUp() override {
        Vm4400WindowTest::SetUp();
        SetReadOnly(false);
        AddNorthAndSouth();
    }

    // A new settings object on each call, opened on the key the form reads and writes, so a test
    // can read back what Close stored or change the log's save options between commands.
    static win::TRegIniFile Settings() { return win::TRegIniFile(kSettingsKey); }

    // The form names its log inside the program folder; MapPath turns that name into the path the
    // filesystem calls in these tests can check.
    std::string LogPath() const { return win::MapPath(form->GetLogFile()); }
};

TEST_F(Vm4400FormTest, PollingPageListsTheLocationsTerminalsAndFollowsItsOption) {
    CreateForm(pgPolling);
    EXPECT_EQ(form->Caption(), "Non-VBK Terminals");
    // Each line is the terminal's address, blanks, then its name; the Download page's list carries
    // the same lines.
    ASSERT_EQ(form->lstTermListPoll->Count(), 2);
    EXPECT_EQ(form->lstTermListPoll->Items(0).toStdString(), "01      Front Door");
    EXPECT_EQ(form->lstTermListDownload->ItemsText(), form->lstTermListPoll->ItemsText());
    // Option "Selected" with nothing selected: no Poll.
    EXPECT_FALSE(form->btnPoll->isEnabled());
    // Selecting a line does not enable Poll by itself: the button only follows at the idle update.
    form->lstTermListPoll->SetSelected(1, true);
    Idle();
    EXPECT_TRUE(form->btnPoll->isEnabled());
    // "All Terminals": every line selected at the next idle; a click on the list returns to "Selected".
    form->rgpPollingOpt->Button(loAllTerminals)->click();
    Idle();
    EXPECT_EQ(form->lstTermListPoll->SelCount(), 2);
    // Calling the list's click handler directly acts as the user's click and switches the option
    // back to Selected.
    form->lstTermListPoll->OnClick();
    EXPECT_EQ(form->rgpPollingOpt->ItemIndex(), loSelected);
    // The page's own command is off; the record and browse commands are off on this page.
    EXPECT_FALSE(form->mniPages[pgPolling]->Enabled());
    EXPECT_TRUE(form->mniPages[pgDownload]->Enabled());
    for (ui::MenuItem* item : {form->mniNew, form->mniModify, form->mniSave, form->mniEditFirst, form->mniEditLast})
        EXPECT_FALSE(item->Enabled()) << item->Caption().toStdString();
    // Schedule is on because locations and terminals exist, the two things the rules require for
    // it.
    EXPECT_TRUE(form->mniSchedule->Enabled());
    EXPECT_FALSE(form->mniPrint->Enabled());  // the log is empty
    ui::SaveScreenshot(*form, "vm4400_polling");
}

TEST_F(Vm4400FormTest, DownloadPageOffersTheBoxesOfTheLocationsType) {
    CreateForm(pgDownload);
    // North is a type-7 reader: everything but Pay Codes and Supervisors.
    for (int i = 0; i < dbCount; ++i) {
        const bool offered = i != dbPayCodes && i != dbSupervisors;
        EXPECT_EQ(form->chkDownload[i]->isEnabled(), offered) << i;
    }
    // Nothing is selected yet, so Download stays off whatever the boxes hold.
    EXPECT_FALSE(form->btnDownload->isEnabled());
    form->lstTermListDownload->SetSelected(0, true);
    // A click goes through the box rules, unlike setting the check state directly, so Employees
    // gets ticked along with Messages.
    form->chkDwnMessages->click();  // the user's click: Messages ticks Employees too
    EXPECT_TRUE(form->chkDwnEmps->isChecked());
    Idle();
    EXPECT_TRUE(form->btnDownload->isEnabled());
    // Unticking Employees while Messages is ticked: the warning, and it stays ticked.
    responder.ExpectBox(ui::mrOk).WithText("Employees Required").WithType(ui::mtWarning);
    form->chkDwnEmps->click();
    EXPECT_TRUE(form->chkDwnEmps->isChecked());
    ui::SaveScreenshot(*form, "vm4400_download_type7");
}

TEST_F(Vm4400FormTest, BoxesReadFromTheSettingsRunTheirRulesWithoutAWarning) {
    auto settings = Settings();
    settings.WriteBool("Download", "Employees", false);
    settings.WriteBool("Download", "Messages", true);
    // Seven is past the last option; ClampOption(7, 2) gives 2, which is All Locations.
    settings.WriteInteger("Download", "Download Option", 7);  // clamped to "All Locations"
    CreateForm(pgDownload);
    // Employees is stored as false, but Messages is applied after it and ticks it back; no warning
    // comes because Employees is unticked while none of the four boxes is ticked yet.
    EXPECT_TRUE(form->chkDwnEmps->isChecked());
    EXPECT_TRUE(form->chkDwnMessages->isChecked());
    EXPECT_EQ(form->rgpDownloadOpt->ItemIndex(), loAllLocations);
    // Closing stores the options, and only what changed.
    form->Close();
    EXPECT_EQ(Settings().ReadString("Download", "Employees", ""), "1");
    EXPECT_EQ(Settings().ReadString("Download", "Download Option", ""), "2");
    EXPECT_EQ(Settings().ReadString("Download", "Benefit", "unwritten"), "unwritten");
}

TEST_F(Vm4400FormTest, ReadOnlyRightsMarkTheCaptionAtEveryActivation) {
    CreateForm(pgPolling);
    // Rights take effect at activation; the caption is marked there and the buttons follow at the
    // next Idle.
    SetRights(true);
    Activate();
    Idle();
    EXPECT_EQ(form->Caption(), "Non-VBK Terminals (Read Only)");
    // All Locations needs no selection, so only the read-only rights keep Poll off here.
    form->rgpPollingOpt->Button(loAllLocations)->click();
    Idle();
    EXPECT_FALSE(form->btnPoll->isEnabled());
    EXPECT_FALSE(form->btnPollLogSave->isEnabled());
    EXPECT_FALSE(form->btnPollLogConfig->isEnabled());
    ui::SaveScreenshot(*form, "vm4400_read_only");
    // Two rounds of flipping rights check that the mark is neither doubled nor leaves a trailing
    // blank.
    for (int round = 0; round < 2; ++round) {
        SetRights(false);
        Activate();
        Idle();
        EXPECT_EQ(form->Caption(), "Non-VBK Terminals");
        EXPECT_TRUE(form->btnPoll->isEnabled());
        SetRights(true);
        Activate();
        // No Idle before this check: the caption changes at activation itself.
        EXPECT_EQ(form->Caption(), "Non-VBK Terminals (Read Only)");
    }
}

TEST_F(Vm4400FormTest, ADisabledNotebookDisablesTheTopMenusAndToolButtonsOnly) {
    CreateForm(pgPolling);
    // Only the notebook is disabled; the idle update then turns off the top menus and tool buttons
    // and leaves the other commands as they were.
    form->nbk->setEnabled(false);
    Idle();
    for (ui::MenuItem* top : {form->mniFile, form->mniEdit, form->mniRecord, form->mniOptions, form->mniHelp})
        EXPECT_FALSE(top->Enabled());
    for (ui::ToolButton* b :
         {form->btnNew, form->navFirst, form->btnPrint, form->btnHand, form->btnPollSched, form->btnHelp})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(form->mniPages[pgPolling]->Enabled());  // untouched since the last update
}

TEST_F(Vm4400FormTest, AVetoedPageChangeLeavesThePageAndItsDataSourcesAsTheyWere) {
    CreateForm(pgLocations);
    // Editing a location puts its table in edit, so leaving the page asks whether to save.
    form->OnEditClick();
    ASSERT_EQ(dm->tblLocations.State(), db::TDataSetState::dsEdit);
    // The data sources of the table pages; their enabled states are recorded to check that a
    // vetoed change restores each one.
    db::TDataSource* const sources[] = {&dm->dtsLocations, &dm->dtsTerminals, &dm->dtsRelays, &dm->dtsRelayDet};
    std::vector<bool> before;
    for (db::TDataSource* source : sources) before.push_back(source->Enabled());
    ASSERT_TRUE(before[0]);
    // Cancel vetoes the change: the page, the four sources and the edit all stay as they were.
    responder.ExpectBox(ui::mrCancel).WithText("Would you like to save the changes to the current record?");
    form->mniPages[pgPolling]->Click();
    EXPECT_EQ(form->nbk->ActivePageIndex(), pgLocations);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(sources[i]->Enabled(), before[i]) << i;
    EXPECT_EQ(dm->tblLocations.State(), db::TDataSetState::dsEdit);
    // Allowed (the edit dropped), the page changes and only the locations' source comes back.
    responder.ExpectBox(ui::mrNo).WithText("Would you like to save the changes to the current record?");
    form->mniPages[pgPolling]->Click();
    EXPECT_EQ(form->nbk->ActivePageIndex(), pgPolling);
    EXPECT_TRUE(dm->dtsLocations.Enabled());
    EXPECT_FALSE(dm->dtsTerminals.Enabled());
}

TEST_F(Vm4400FormTest, AnUnknownPageIsAnError) {
    CreateForm(pgPolling);
    try {
        // An index outside the form's pages raises rtl::Exception whose message names the handler.
        form->OnPageChanged(6);
        FAIL();
    } catch (const rtl::Exception& error) {
        EXPECT_STREQ(error.what(), "Invalid Page Index in TfrmVM4400.OnPageChanged");
    }
}

TEST_F(Vm4400FormTest, LogIsAppendedOrOverwrittenAndLoaded) {
    CreateForm(pgPolling);
    // Nothing modified: nothing written.
    form->mmoPoll->document()->setModified(false);
    form->OnLogSaveClick();
    EXPECT_FALSE(std::filesystem::exists(LogPath()));

    form->mmoPoll->setPlainText("LINE 1\nLINE 2");
    form->mmoPoll->document()->setModified(true);
    // The Download page's memo shows the same text as the Polling memo.
    EXPECT_EQ(form->mmoDown->toPlainText(), form->mmoPoll->toPlainText());
    // No Save Option has been written, and this first save appends, as the file contents checked
    // below show.
    form->OnLogSaveClick();
    const auto addLine = [this](const char* line) {
        form->mmoPoll->appendPlainText(line);
        form->mmoPoll->document()->setModified(true);
    };
    // "Save Option" 1 appends the lines the file does not hold yet: saved again, the lines already there are
    // not written twice.
    addLine("LINE 3");
    form->OnLogSaveClick();
    // Marked modified without new text: the second save must not write the three lines again, so
    // the file keeps one copy, each line ending in CR LF.
    form->mmoPoll->document()->setModified(true);
    form->OnLogSaveClick();
    EXPECT_EQ(ReadAll(LogPath()), "LINE 1\r\nLINE 2\r\nLINE 3\r\n");

    // Load takes the file back, not modified; the lines added to it afterwards are appended alone.
    form->mmoPoll->clear();
    form->OnLogLoadClick();
    EXPECT_EQ(form->mmoPoll->toPlainText().toStdString(), "LINE 1\nLINE 2\nLINE 3");
    EXPECT_FALSE(form->LogModified());
    addLine("LINE 4");
    form->OnLogSaveClick();
    EXPECT_EQ(ReadAll(LogPath()), "LINE 1\r\nLINE 2\r\nLINE 3\r\nLINE 4\r\n");
    // After a clear the new lines are a new run's, appended whole.
    form->OnLogClearClick();
    addLine("LINE 5");
    form->OnLogSaveClick();
    EXPECT_EQ(ReadAll(LogPath()), "LINE 1\r\nLINE 2\r\nLINE 3\r\nLINE 4\r\nLINE 5\r\n");

    // Overwrite: a cleared log then saved leaves an empty file.
    Settings().WriteInteger("Log File", "Save Option", 0);
    form->OnLogClearClick();
    form->OnLogSaveClick();
    EXPECT_TRUE(std::filesystem::exists(LogPath()));
    EXPECT_EQ(ReadAll(LogPath()), "");

    // Load of a missing file leaves the memo.
    std::filesystem::remove(LogPath());
    form->mmoPoll->setPlainText("KEPT");
    // With no file to load, the memo keeps its text.
    form->OnLogLoadClick();
    EXPECT_EQ(form->mmoPoll->toPlainText().toStdString(), "KEPT");
}

TEST_F(Vm4400FormTest, ALogThatCannotBeWrittenIsReportedAndStaysModified) {
    CreateForm(pgPolling);
    // A folder where the log should be: neither appending nor replacing can write it.
    std::filesystem::create_directories(LogPath());
    form->mmoPoll->setPlainText("KEPT");
    form->mmoPoll->document()->setModified(true);
    // Each save option must report the error and keep the memo modified, so the log is not taken
    // as saved.
    for (int option : {1, 0}) {
        Settings().WriteInteger("Log File", "Save Option", option);
        // The message names the form's own log path, not the mapped one.
        responder.ExpectBox(ui::mrOk).WithText("Unable to save log file: " + form->GetLogFile()).WithType(ui::mtError);
        form->OnLogSaveClick();
        EXPECT_TRUE(form->LogModified()) << option;
    }
    EXPECT_TRUE(std::filesystem::is_directory(LogPath()));
}

TEST_F(Vm4400FormTest, ClearAsksAboutAnUnsavedLogWhenAutoSaveIsOff) {
    CreateForm(pgPolling);
    // With Auto Save off, clearing a modified log asks first.
    Settings().WriteBool("Log File", "Auto Save", false);
    form->mmoPoll->setPlainText("UNSAVED");
    form->mmoPoll->document()->setModified(true);
    // Cancel makes OnLogClearClick return false and leaves the memo untouched.
    responder.ExpectBox(ui::mrCancel).WithText("Log file not saved. \nWould you like to save the log?");
    EXPECT_FALSE(form->OnLogClearClick());
    EXPECT_EQ(form->mmoPoll->toPlainText().toStdString(), "UNSAVED");
    // Yes saves the log, then clears it, and the handler returns true.
    responder.ExpectBox(ui::mrYes).WithText("Log file not saved. \nWould you like to save the log?");
    EXPECT_TRUE(form->OnLogClearClick());
    EXPECT_EQ(ReadAll(LogPath()), "UNSAVED\r\n");
    EXPECT_TRUE(form->mmoPoll->toPlainText().isEmpty());
}

TEST_F(Vm4400FormTest, TheAboutBoxShowsTheSuiteVersion) {
    // The version comes from the shared ini file; the About box's label joins it to the program's
    // name.
    win::WritePrivateProfileString("Version", "Ver", "5.20", "VM1000.ini");
    CreateForm(pgPolling);
    // The modal About box is answered by this handler, which checks the caption and label, saves a
    // screenshot and closes it with OK.
    responder.AnswerModalAs<shared::TfrmAbout>("TfrmAbout", [](shared::TfrmAbout& box) {
        EXPECT_EQ(box.Caption(), "About Non-VBK Terminals");
        EXPECT_EQ(box.lblVersion->text().toStdString(), "VM4400 Horalis Version 5.20");
        ui::SaveScreenshot(box, "vm4400_about");
        return ui::mrOk;
    });
    form->mniAbout->Click();
}

TEST_F(Vm4400FormTest, TheScheduleDialogFollowsTheRightsAndItsClosingIsBroadcast) {
    // One schedule row, so the dialog has a record to offer Delete on.
    Table("BIO_AUTO_SCHEDULE").Integer("Schedule ID", 5).Text("Schedule Name", "Nightly").Post();
    CreateForm(pgPolling);
    // Another program's published window sees the broadcast.
    auto watcher = win::Process::Create(win::ProgramStart{WIN_TEST_CHILD, {"window", "TApplication", "Watcher"}, ""});
    ASSERT_TRUE(watcher);
    // Waits up to ten seconds for the helper's window to appear.
    ASSERT_TRUE(QTest::qWaitFor([] { return win::FindWindow(nullptr, "Watcher") != 0; }, 10000));

    // Disabled beforehand to show that the idle update leaves the window's menus alone while the
    // dialog is open.
    form->mniSchedule->SetEnabled(false);
    responder.AnswerModalAs<TfrmSchedule>("TfrmSchedule", [&](TfrmSchedule& d) {
        // ScheduleDialog points at the open dialog; the idle update reaches the dialog through it.
        EXPECT_EQ(form->ScheduleDialog(), &d);
        Idle();
        EXPECT_FALSE(form->mniSchedule->Enabled());  // the window is left alone while the dialog is open
        EXPECT_TRUE(d.btnAdd->isEnabled());
        EXPECT_TRUE(d.btnDelete->isEnabled());
        EXPECT_FALSE(d.btnUpdate->isEnabled());
        // Read-only rights set while the dialog is open reach it through activation and Idle: Add,
        // Edit and Delete go off, Terminals stays on.
        SetRights(true);
        Activate();
        Idle();
        EXPECT_FALSE(d.btnAdd->isEnabled());
        EXPECT_FALSE(d.btnEdit->isEnabled());
        EXPECT_FALSE(d.btnDelete->isEnabled());
        EXPECT_TRUE(d.btnTerminals->isEnabled());
        // The nested terminals dialog is primed before the Terminals click; inside it, rights
        // flipped back to full enable Add All again.
        responder.AnswerModalAs<TfrmSchedTerms>("TfrmSchedTerms", [&](TfrmSchedTerms& t) {
            Idle();
            EXPECT_FALSE(t.btnAddAll->isEnabled());
            SetRights(false);
            Activate();
            Idle();
            EXPECT_TRUE(t.btnAddAll->isEnabled());
            return ui::mrCancel;
        });
        d.btnTerminals->click();
        Idle();
        // Add puts the dialog in edit: Update and Cancel on, Terminals off until Cancel.
        d.btnAdd->click();
        Idle();
        EXPECT_TRUE(d.btnUpdate->isEnabled());
        EXPECT_TRUE(d.btnCancel->isEnabled());
        EXPECT_FALSE(d.btnTerminals->isEnabled());
        d.btnCancel->click();
        return ui::mrOk;
    });
    ASSERT_TRUE(form->btnPollSched->isEnabled());
    form->btnPollSched->click();
    // The broadcast sent on closing reaches the helper's window, whose title changes to the one
    // awaited here.
    EXPECT_TRUE(QTest::qWaitFor([] { return win::FindWindow(nullptr, "Watcher 1074") != 0; }, 10000));
    // Closed, the dialog no longer takes the idle update.
    EXPECT_EQ(form->ScheduleDialog(), nullptr);
    Idle();
    EXPECT_TRUE(form->mniSchedule->Enabled());
    // Closing the helper's window ends it with exit code 0.
    win::PostMessage(win::FindWindow(nullptr, "Watcher 1074"), win::WM_CLOSE, 0, 0);
    EXPECT_EQ(watcher->Wait(), 0);
}

TEST_F(Vm4400FormTest, ScheduleLocationsGroupTheRowsOfEachLocation) {
    // Yard is added to South so the schedule 5 row for location 2 has a terminal to select.
    AddTerminal(4, 2, "06", "Yard");
    Table("BIO_AUTO_SCHEDULE").Integer("Schedule ID", 5).Text("Schedule Name", "Nightly").Post();
    Table("BIO_AUTO_SCHEDULE").Integer("Schedule ID", 6).Text("Schedule Name", "Noon").Post();
    // Rows are posted out of order; the loaded list still groups them by location, North first.
    for (auto [schedule, loc, seq] :
         {std::tuple{5, 2, 4}, std::tuple{5, 1, 2}, std::tuple{6, 1, 1}, std::tuple{5, 1, 1}})
        Table("BIO_AUTO_SCHDET")
            .Integer("Schedule ID", schedule)
            .Integer("Loc ID", loc)
            .Integer("TermSeqNo", seq)
            .Post();
    CreateForm(pgPolling);
    EXPECT_EQ(form->FindScheduleId("Nightly"), 5);
    // A name with no schedule gives 0.
    EXPECT_EQ(form->FindScheduleId("Unknown"), 0);

    auto selected = [](const TLocation& location) {
        std::vector<std::string> names;
        for (int i = 0; i < location.TerminalCount(); ++i)
            if (location.Terminals(i).Selected()) names.push_back(location.Terminals(i).TermName());
        return names;
    };
    // The same list is reused: each load replaces its content, so the count drops to 1 and then to
    // 0 for schedule 7, which has no rows.
    TLocationList list;
    form->LoadScheduleLocations(5, list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0)->Name(), "North");
    EXPECT_EQ(selected(*list.Items(0)), (std::vector<std::string>{"Front Door", "Dock"}));
    EXPECT_EQ(list.Items(1)->Name(), "South");
    EXPECT_EQ(selected(*list.Items(1)), (std::vector<std::string>{"Yard"}));  // Gate is not in the schedule
    form->LoadScheduleLocations(6, list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(selected(*list.Items(0)), (std::vector<std::string>{"Front Door"}));
    form->LoadScheduleLocations(7, list);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(Vm4400FormTest, ScheduleDownloadOptionsSetTheBoxesThroughTheirRules) {
    // Posts one row of options, keyed by SEQ_NO, that a schedule sequence loads into the boxes.
    auto options = [this](int seqNo, bool poll, bool employee, bool message, bool relay) {
        Table("BIO_AUTO_SCHEDULE2")
            .Integer("SEQ_NO", seqNo)
            .Boolean("POLL", poll)
            .Boolean("EMPLOYEE", employee)
            .Boolean("MESSAGE", message)
            .Boolean("RELAY", relay)
            .Post();
    };
    options(1, false, true, false, true);
    options(2, false, false, false, false);
    options(3, true, false, true, false);
    CreateForm(pgDownload);
    // No row: poll only, the boxes as they were.
    form->SetDownloadBox(dbDepartments, true);
    // No row for 9: the call returns true for poll only and leaves Departments ticked.
    EXPECT_TRUE(form->LoadScheduleDownloadOptions(9));
    EXPECT_TRUE(form->chkDwnDept->isChecked());

    // Row 1 has POLL false, so the call returns false; its row replaces the boxes, ticking
    // Employees and Relay and clearing Departments.
    EXPECT_FALSE(form->LoadScheduleDownloadOptions(1));
    EXPECT_TRUE(form->chkDwnEmps->isChecked());
    EXPECT_TRUE(form->chkRelayDownload->isChecked());
    EXPECT_FALSE(form->chkDwnDept->isChecked());

    // EMPLOYEE false while Messages is ticked: the warning, and Employees ends ticked.
    form->SetDownloadBox(dbMessages, true);
    responder.ExpectBox(ui::mrOk).WithText("Employees Required");
    EXPECT_FALSE(form->LoadScheduleDownloadOptions(2));
    EXPECT_TRUE(form->chkDwnEmps->isChecked());
    EXPECT_FALSE(form->chkDwnMessages->isChecked());

    // From a clear state, Messages alone ticks Employees without a warning.
    form->SetDownloadBox(dbEmployees, false);
    EXPECT_TRUE(form->LoadScheduleDownloadOptions(3));
    EXPECT_TRUE(form->chkDwnEmps->isChecked());
    EXPECT_TRUE(form->chkDwnMessages->isChecked());
}

TEST_F(Vm4400FormTest, HelpCommandsAskTheSuitesHelpFiles) {
    CreateForm(pgPolling);
    // The application's help file is set so the requests that use it name it.
    ui::Application().HelpFile = "VM1000.HLP";
    win::ClearHelpRequests();
    // The first seven Help items are clicked in order; each records one help request, compared in
    // that order below.
    for (int i = 0; i < 7; ++i) form->mniHelp->Items(i)->Click();
    const std::vector<win::HelpRequest> expected = {
        {"VM1000.HLP", win::HELP_CONTEXT, 6001, ""}, {"VM1000.HLP", win::HELP_CONTENTS, 0, ""},
        {"VM1000.HLP", win::HELP_PARTIALKEY, 0, ""}, {"winhelp.hlp", win::HELP_CONTENTS, 0, ""},
        {"VM1000.HLP", win::HELP_CONTEXT, 16, ""},   {"horgloss.hlp", win::HELP_CONTENTS, 0, ""},
        {"VM1000.HLP", win::HELP_CONTEXT, 4, ""}};
    EXPECT_EQ(win::HelpRequests(), expected);
}

TEST_F(Vm4400FormTest, DownloadAssignmentsFollowTheBoxesAndType5GetsNoRelaySchedule) {
    // Location 4 is of type 5, the type that takes no relay schedule.
    AddLocation(4, "Readers", 5);
    Table("BIO_TERMINAL")
        .Integer("SEQ_ID", 9)
        .Integer("LOC_ID", 4)
        .Text("TERM_ADDR", "07")
        .Text("TERM_NAME", "Hand")
        .Integer("TERM_USAGE", 1)
        .Integer("RELAY_SCHED_ID", 3)
        .Post();
    Table("BIO_TERMINAL")
        .Integer("SEQ_ID", 10)
        .Integer("LOC_ID", 2)
        .Text("TERM_ADDR", "08")
        .Text("TERM_NAME", "Clock")
        .Integer("TERM_USAGE", 1)
        .Integer("RELAY_SCHED_ID", 3)
        .Post();
    Table("BIO_RELAY_SCHED").Integer("SCHED_ID", 3).Text("SCHED_NAME", "Bells").Post();
    // Employee 100 is assigned to both new terminals, one at Readers and one at South.
    Table("EMP_MASTER").Text("EmpNo", "100").Text("BagId", "000100").Text("LstName", "Smith").Post();
    for (int seq : {9, 10}) Table("BIO_EMP_TERMASSIGN").Integer("TERM_SEQ_NO", seq).Text("EMPNO", "100").Post();
    CreateForm(pgDownload);

    // Builds the location list, selects every terminal, then lets the form fill each terminal from
    // the boxes currently ticked.
    auto load = [this](TLocationList& list) {
        dm->BuildLocationList(list);
        for (int i = 0; i < list.Count(); ++i) list.Items(i)->SelectAllTerminals();
        form->LoadDownloadAssignments(list);
    };
    // Returns the last terminal of the named location, the one added in this test.
    auto terminal = [](TLocationList& list, const std::string& location) -> TTerminal& {
        for (int i = 0; i < list.Count(); ++i)
            if (list.Items(i)->Name() == location) return list.Items(i)->Terminals(list.Items(i)->TerminalCount() - 1);
        throw std::runtime_error("no location " + location);
    };
    // Relay Schedule alone: relay schedules are loaded but no employees.
    form->SetDownloadBox(dbRelaySchedule, true);
    TLocationList list;
    load(list);
    EXPECT_EQ(terminal(list, "South").RelaySchedule().SchedId, 3);
    EXPECT_EQ(terminal(list, "Readers").RelaySchedule().SchedId, 0);  // type 5 takes no relay schedule
    EXPECT_EQ(terminal(list, "South").EmployeeCount(), 0);

    // Hours Worked needs the employees (and ticks Employees on the way).
    form->SetDownloadBox(dbRelaySchedule, false);
    form->SetDownloadBox(dbHoursWorked, true);
    TLocationList again;
    load(again);
    EXPECT_EQ(terminal(again, "South").EmployeeCount(), 1);
    EXPECT_EQ(terminal(again, "Readers").EmployeeCount(), 1);
    EXPECT_EQ(terminal(again, "South").RelaySchedule().SchedId, 0);
}

TEST_F(Vm4400FormTest, PathsLieInTheProgramFolder) {
    CreateForm(pgPolling);
    // The fixture's program folder with a trailing backslash, which every path below starts with.
    const std::string folder = std::string(fixture::kProgramsDirectory) + "\\";
    EXPECT_EQ(form->GetProgramDir(), folder);
    EXPECT_EQ(form->GetPunchStoragePath(), folder + "vm5500.exe");
    EXPECT_EQ(form->GetParserPath(), folder + "VM5590.EXE");
    EXPECT_EQ(form->GetCmiDeskPath(), folder + "CmiDesk.Exe");
    EXPECT_EQ(form->GetLogFile(), folder + "commmsg.log");
    EXPECT_TRUE(form->ClearKronosFifo());
}

TEST_F(Vm4400FormTest, ProgramFolderFallsBackToDefaultDirThenTheCurrentFolder) {
    Commit();
    // An empty DataDirectory2 makes the lookup fall back to DefaultDir.
    win::WritePrivateProfileString("Time & Attendance", "DataDirectory2", "", "ODBC.INI");
    win::WritePrivateProfileString("Time & Attendance", "DefaultDir", "C:\\APPS\\HORALIS", "ODBC.INI");
    EXPECT_EQ(FindProgramDir(), "C:\\APPS\\HORALIS\\");
    // A DefaultDir that does not exist, or an empty one, falls back to the current folder with a
    // trailing '/'.
    win::WritePrivateProfileString("Time & Attendance", "DefaultDir", "C:\\NOWHERE", "ODBC.INI");
    const std::string current = std::filesystem::current_path().string() + "/";
    EXPECT_EQ(FindProgramDir(), current);
    win::WritePrivateProfileString("Time & Attendance", "DefaultDir", "", "ODBC.INI");
    EXPECT_EQ(FindProgramDir(), current);
    // A Linux-form folder never yields a mixed separator.
    EXPECT_EQ(JoinProgramDirFile(current, "FKEY.TXT"), current + "FKEY.TXT");
}

TEST_F(Vm4400FormTest, OlderSettingsAreCleanedUp) {
    // Writes settings in an older layout: a Notes subkey, Application's top and Location, and two
    // Misc values.
    win::TRegistry reg;
    reg.OpenKey("vm4400\\Notes", true);
    reg.WriteString("x", "y");
    reg.OpenKey("\\vm4400\\Application", true);
    reg.WriteInteger("top", 10);
    reg.WriteString("Location", "North");
    reg.OpenKey("\\vm4400\\Misc", true);
    reg.WriteString("Hand Term Data", "1");
    reg.WriteString("Bio Msg Log", "1");
    reg.CloseKey();
    // Afterwards Notes and top are gone, Location stays, both older Misc values are gone and Log
    // Raw Messages reads "1".
    CleanUpSettings();
    EXPECT_FALSE(reg.KeyExists("vm4400\\Notes"));
    auto settings = Settings();
    EXPECT_EQ(settings.ReadString("Application", "top", "gone"), "gone");
    EXPECT_EQ(settings.ReadString("Application", "Location", ""), "North");
    EXPECT_EQ(settings.ReadString("Misc", "Log Raw Messages", ""), "1");
    EXPECT_EQ(settings.ReadString("Misc", "Hand Term Data", "gone"), "gone");
    EXPECT_EQ(settings.ReadString("Misc", "Bio Msg Log", "gone"), "gone");
}

}  // namespace
}  // namespace poller::testing
