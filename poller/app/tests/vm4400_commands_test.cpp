// The poll and download commands with the real communications dialog on the test clock and fake drivers
// through its factory: punch storage only after records, the commit warnings only with records and the
// commit-error flag, and a download that polls the same terminals first.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/testing/PdfPages.h"
#include "platform/ui/Application.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/Printer.h"
#include "platform/ui/controls/Timer.h"
#include "platform/win/RegIniFile.h"
#include "poller/app/TfrmVM4400.h"
#include "poller/app/tests/Vm4400WindowFixture.h"
#include "poller/com/DriverFactory.h"
#include "poller/com/fCom.h"
#include "poller/data/Tdm.h"
#include "poller/punch/TVmpoll.h"
#include "poller/records/TLocation.h"
#include "tools/standins/RunLog.h"

namespace poller::testing {
namespace {

// Each test drives the real polling form while every driver family it can pick builds a
// FakeDriver. The fields below are the settings a test chooses before a click, plus the record of
// what each driver run saw.
class Vm4400CommandsTest : public Vm4400WindowTest {
protected:
    void SetUp() override {
        Vm4400WindowTest::SetUp();
        // Saved before the move into the data folder, so TearDown can return the process to where
        // it started.
        folder_ = std::filesystem::current_path();
        std::filesystem::create_directories(root.File("data"));
        // From here on, relative names used by the fake and the tests, such as the punch file and
        // the batch marker, resolve inside root's data folder.
        std::filesystem::current_path(root.File("data"));
        // Form timers then advance with the manual clock declared below rather than with real
        // time; TearDown switches this back off.
        ui::Timer::SetDrivenByClock(true);
        // RegisterDriver hands back the maker it replaces. The makers are pushed in the order
        // HandPunch, Kronos, Cmi, which is the order TearDown indexes them by.
        for (TDriverFamily family : {TDriverFamily::HandPunch, TDriverFamily::Kronos, TDriverFamily::Cmi})
            previous_.push_back(RegisterDriver(family, [this](TfrmCom& owner, TLocation& location) {
                // The fake is given the fixture itself, so its runs land in runs and it reads
                // records, commitError, cancel and leaveMarker as they stand at the moment of each
                // run.
                return std::unique_ptr<TComDriver>(new FakeDriver(*this, owner, location));
            }));
        // Rows can be added only once the fixture is not read-only; Commit makes the location and
        // its two terminals visible before the form opens on the Polling page.
        SetReadOnly(false);
        AddLocation(1, "North", 3);
        AddTerminal(1, 1, "01", "Front Door");
        AddTerminal(2, 1, "02", "Dock");
        Commit();
        OpenForm(pgPolling);
        Activate();
    }
    void TearDown() override {
        // The form is closed before the drivers' makers are swapped back, so no fake can be built
        // for a form that is going away.
        CloseForm();
        // Indexes 0, 1 and 2 match the registration order in SetUp; changing one list without the
        // other restores the wrong maker to a family.
        RegisterDriver(TDriverFamily::HandPunch, previous_[0]);
        RegisterDriver(TDriverFamily::Kronos, previous_[1]);
        RegisterDriver(TDriverFamily::Cmi, previous_[2]);
        ui::Timer::SetDrivenByClock(false);
        std::filesystem::current_path(folder_);
    }
    // Runs of the punch storage stand-in so far, from the outside programs' run log.
    static int PunchStorageRuns() {
        // A run log that does not exist yet opens as a failed stream, so the loop reads nothing
        // and the count is zero.
        std::ifstream in(standins::RunLogPath());
        int count = 0;
        // Each line naming vm5500 counts once; a test that polls more than once compares against a
        // count taken before its poll.
        for (std::string line; std::getline(in, line);)
            if (line.find("vm5500") != std::string::npos) ++count;
        return count;
    }
    // The polling page's log, where the form and the fake both write.
    std::string Log() const { return form->mmoPoll->toPlainText().toStdString(); }

    // One entry per FakeDriver::Execute, in the order the form ran the drivers.
    struct Run {
        // The owner's Operation() value; these tests see 1 for a poll, 2 for uploading maps, 3 for
        // downloading maps, 4 for setting time, 5 for a download and 6 for clearing.
        int operation;
        std::string location;
        int selected;
        int employees;  // of the selected terminals
    };
    std::vector<Run> runs;
    // How many times each run calls IncCount; zero leaves the run with no records.
    int records = 0;
    bool commitError = false;
    bool cancel = false;  // the driver's run ends with the user's Cancel
    bool leaveMarker = false;  // the driver's punch file writer leaves its marker (a take-back not made)

    // Every clock read in a test sees this fixed instant.
    rtl::ManualClock clock{rtl::EncodeDate(2001, 3, 5) + rtl::EncodeTime(14, 7, 32, 0), 0};
    // Declared after clock because members are built in declaration order and the override needs
    // the clock already built.
    rtl::ClockOverride useClock{clock};

private:
    // A driver that talks to no terminal: it reports what it was asked to do and plays back the
    // outcome the test chose.
    class FakeDriver : public TComDriver {
    public:
        FakeDriver(Vm4400CommandsTest& test, TfrmCom& owner, TLocation& location)
            : test_(test), owner_(owner), location_(location) {}
        void Execute() override {
            // Counts employees on the selected terminals only: one selected terminal holding one
            // employee gives 1, and none selected gives 0.
            int employees = 0;
            for (int i = 0; i < location_.TerminalCount(); ++i)
                if (location_.Terminals(i).Selected()) employees += location_.Terminals(i).EmployeeCount();
            test_.runs.push_back({owner_.Operation(), location_.Name(), location_.SelectedTerminalCount(), employees});
            owner_.AddLogLine("FAKE OPERATION " + std::to_string(owner_.Operation()) + " AT " + location_.Name());
            // With records = 2 the run calls IncCount twice, which is what lets the form treat the
            // run as having brought records back.
            for (int i = 0; i < test_.records; ++i) owner_.IncCount();
            if (test_.commitError) owner_.SetCommitError(true);
            if (test_.cancel) owner_.OnCancel();
            // The two-line marker is written to the current folder, the data folder set in SetUp;
            // a test removes it itself to stand for the next poll's repair.
            if (test_.leaveMarker) std::ofstream(kBatchMarkerName) << "0 0 batch 1\nNorth TERMINAL 01\n";
        }

    private:
        // These are references, not copies: the fake must not outlive the fixture, the
        // communications form or the location it was built for.
        Vm4400CommandsTest& test_;
        TfrmCom& owner_;
        TLocation& location_;
    };

    std::filesystem::path folder_;
    // The makers replaced in SetUp, indexed 0 HandPunch, 1 Kronos, 2 Cmi.
    std::vector<TDriverMaker> previous_;
};

TEST_F(Vm4400CommandsTest, PollWithoutRecordsRunsNoPunchStorage) {
    form->lstTermListPoll->SetSelected(1, true);
    form->OnPollClick();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].operation, 1);
    EXPECT_EQ(runs[0].selected, 1);
    EXPECT_NE(Log().find("FAKE OPERATION 1 AT North"), std::string::npos) << Log();
    // With no records, the log never mentions the VMPOLL.BAT step and the storage program does not
    // run.
    EXPECT_EQ(Log().find("VMPOLL.BAT"), std::string::npos);
    EXPECT_EQ(PunchStorageRuns(), 0);
}

TEST_F(Vm4400CommandsTest, CommitWarningsNeedRecordsAndTheFlag) {
    struct Case {
        int records;
        bool commitError, warnings, storage;
    };
    // Each case is records, commitError, then the warnings and storage run expected: 0 records
    // with the flag give neither, 2 without it give storage only, and 2 with it give both.
    for (const Case& c : {Case{0, true, false, false}, Case{2, false, false, true}, Case{2, true, true, true}}) {
        // The cases share one form and one run log, so each case counts only the storage runs its
        // own poll added.
        const int before = PunchStorageRuns();
        records = c.records;
        commitError = c.commitError;
        form->rgpPollingOpt->SetItemIndex(loAllTerminals);
        form->OnPollClick();
        EXPECT_EQ(Log().find("ONE OR MORE OF THE TERMINALS ENCOUNTERED ERRORS AFTER COMMITTING TRANSACTIONS TO "
                             "VMPOLL.BAT") != std::string::npos,
                  c.warnings)
            << Log();
        EXPECT_EQ(Log().find("YOU SHOULD CONTACT TECHNICAL SUPPORT AS DUPLICATE PUNCHES MAY BE ENCOUNTERED") !=
                      std::string::npos,
                  c.warnings);
        EXPECT_EQ(PunchStorageRuns() - before, c.storage ? 1 : 0) << c.records;
    }
}

// A poll whose take-back could not cut the punch files back leaves the marker: the punch storage waits for the
// next poll's repair, the log says why, and no storage failure is reported. Once repaired, the punches that
// waited are stored.
TEST_F(Vm4400CommandsTest, NoPunchStorageWhileThePunchFilesWaitForTheirRepair) {
    // A non-empty punch file in the data folder, so there are punches waiting for storage.
    std::ofstream(kPunchFileName, std::ios::binary) << std::string(64, ' ') + "\r\n";
    records = 1;
    leaveMarker = true;
    form->rgpPollingOpt->SetItemIndex(loAllTerminals);
    form->OnPollClick();
    EXPECT_EQ(PunchStorageRuns(), 0);
    EXPECT_NE(Log().find("THE PUNCH FILES WERE NOT CUT BACK: THE NEXT POLL CUTS THEM BACK TO vmpoll.pnd BEFORE THE "
                         "PUNCH STORAGE RUNS"),
              std::string::npos)
        << Log();
    EXPECT_EQ(Log().find("PUNCH STORAGE FAILED"), std::string::npos) << Log();

    std::filesystem::remove(kBatchMarkerName);  // the next poll's repair
    // The second poll brings no records of its own, yet storage runs once, for the punches the
    // first poll left waiting.
    records = 0;
    leaveMarker = false;
    form->OnPollClick();
    EXPECT_EQ(PunchStorageRuns(), 1);
    EXPECT_EQ(Log().find("NOT CUT BACK"), std::string::npos) << Log();
}

TEST_F(Vm4400CommandsTest, DownloadPollsTheSameTerminalsFirst) {
    form->SetDownloadBox(dbEmployees, true);
    form->lstTermListDownload->SetSelected(0, true);
    form->OnDownloadClick();
    ASSERT_EQ(runs.size(), 2u);
    // The first run is a poll over the same single terminal, and the poll list is left with that
    // terminal selected.
    EXPECT_EQ(runs[0].operation, 1);
    EXPECT_EQ(runs[0].selected, 1);
    EXPECT_TRUE(form->lstTermListPoll->Selected(0));
    EXPECT_EQ(runs[1].operation, 5);
    EXPECT_EQ(runs[1].selected, 1);
    EXPECT_NE(Log().find("FAKE OPERATION 5 AT North"), std::string::npos) << Log();
}

TEST_F(Vm4400CommandsTest, CancelEndsWithTheAbortedMessage) {
    form->rgpPollingOpt->SetItemIndex(loAllTerminals);
    form->OnPollClick();
    // The first message, with cancel still false, is the baseline the cancelled run is compared
    // with.
    EXPECT_EQ(form->LastFinishedMessage(), "Communications have finished.");
    cancel = true;
    form->OnPollClick();
    EXPECT_EQ(form->LastFinishedMessage(), "Communications have finished. Aborted by user.");
}

TEST_F(Vm4400CommandsTest, TerminalCommandsRunOverTheTerminalsPagesSelection) {
    Table("EMP_MASTER").Text("EmpNo", "100").Text("BagId", "000100").Text("LstName", "Smith").Post();
    Table("BIO_EMP_TERMASSIGN").Integer("TERM_SEQ_NO", 2).Text("EMPNO", "100").Post();
    Commit();
    form->lstTermList->SetSelected(1, true);
    form->OnUploadBioMaps();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].operation, 2);
    EXPECT_EQ(runs[0].selected, 1);
    EXPECT_EQ(runs[0].employees, 1);
    EXPECT_EQ(form->LastFinishedMessage(), "Communications have finished.");

    const std::string downloadQuestion =
        "This operation will first clear all user records from the selected terminal(s).\n"
        "Are you sure you want to proceed?";
    // Answering No to the download question must run nothing; the Yes that follows runs operation
    // 3.
    responder.ExpectBox(ui::mrNo).WithText(downloadQuestion);
    form->btnMapDwnClick();
    responder.ExpectBox(ui::mrYes).WithText(downloadQuestion);
    form->btnMapDwnClick();
    const std::string clearQuestion = "Are you sure you want to delete all user records\nfrom the selected terminal(s)";
    responder.ExpectBox(ui::mrCancel).WithText(clearQuestion).WithButtons({ui::mrOk, ui::mrCancel});
    form->btnMapClearClick();
    responder.ExpectBox(ui::mrOk).WithText(clearQuestion);
    form->btnMapClearClick();
    // Three runs in all: the upload, one map download and one clear. The No and Cancel answers
    // added none.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].operation, 3);
    EXPECT_EQ(runs[1].employees, 1);
    EXPECT_EQ(runs[2].operation, 6);
    EXPECT_EQ(runs[2].employees, 0);
    EXPECT_NE(Log().find("FAKE OPERATION 6 AT North"), std::string::npos);

    // Set time clears the log and runs nothing when the set-time dialog is not confirmed; confirmed, it sets
    // the clocks of the selected terminals.
    responder.AnswerModal("TfrmSetTime", ui::mrCancel);
    form->OnSetTimeClick();
    EXPECT_EQ(runs.size(), 3u);
    // Even unconfirmed, set time clears the log, which is why it is empty rather than still
    // holding the earlier runs' lines.
    EXPECT_TRUE(Log().empty());
    responder.AnswerModal("TfrmSetTime", ui::mrOk);
    form->OnSetTimeClick();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[3].operation, 4);
    EXPECT_EQ(runs[3].selected, 1);
}

TEST_F(Vm4400CommandsTest, PrintAsksForThePrinterAndPrintsTheLog) {
    // The printer state is shared across tests, so it is reset here and again at the end.
    ui::Printer().Reset();
    ui::Printer().SetPdfFolder(root.File("printouts"));
    form->rgpPollingOpt->SetItemIndex(loAllTerminals);
    // A poll first puts lines in the log so there is something to print.
    form->OnPollClick();
    responder.AnswerModal("TPrintDialog", ui::mrCancel);
    form->btnPrintClick();
    EXPECT_FALSE(std::filesystem::exists(root.File("printouts/Log.pdf")));
    responder.AnswerModal("TPrintDialog", ui::mrOk);
    form->btnPrint->click();
    EXPECT_TRUE(std::filesystem::exists(root.File("printouts/Log.pdf")));
    // Cancelled while printing: the user is told.
    QMetaObject::invokeMethod(
        qApp,
        [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* com = dynamic_cast<TfrmCom*>(w); com && com->isVisible()) com->btnCancel->click();
        },
        Qt::QueuedConnection);
    responder.ExpectBox(ui::mrOk).WithText("Operation canceled by user.").WithType(ui::mtInformation);
    form->btnPrintClick();
    // "Print to File" in the dialog, after a printer was chosen there before: the log goes to the file typed.
    ui::Printer().SetPrinters({"Office"});
    std::filesystem::create_directories(root.File("mine"));
    responder.AnswerModalAs<ui::TPrintDialog>("TPrintDialog", [&](ui::TPrintDialog& dialog) {
        dialog.SetScriptedValue("Office");
        ui::Printer().SetPrintFile(root.File("mine/poll log.pdf"));
        return ui::mrOk;
    });
    // Removed so that its absence afterwards shows the output went to the typed file only.
    std::filesystem::remove(root.File("printouts/Log.pdf"));
    form->btnPrint->click();
    EXPECT_TRUE(std::filesystem::exists(root.File("mine/poll log.pdf")));
    EXPECT_FALSE(std::filesystem::exists(root.File("printouts/Log.pdf")));
    // Two copies asked for: the log twice.
    if (testsupport::PdfToolsInstalled()) {
        responder.AnswerModalAs<ui::TPrintDialog>("TPrintDialog", [&](ui::TPrintDialog& dialog) {
            ui::Printer().SetPrintFile(root.File("mine/two.pdf"));
            dialog.Copies = 2;
            return ui::mrOk;
        });
        form->btnPrint->click();
        const std::vector<int> once = testsupport::PdfPageNumbers(root.File("mine/poll log.pdf"));
        ASSERT_FALSE(once.empty());
        // The expected pages are the single copy's page numbers repeated once, e.g. {1} becomes
        // {1, 1}.
        std::vector<int> twice = once;
        twice.insert(twice.end(), once.begin(), once.end());
        EXPECT_EQ(testsupport::PdfPageNumbers(root.File("mine/two.pdf")), twice);
    }
    ui::Printer().Reset();
}

}  // namespace
}  // namespace poller::testing
