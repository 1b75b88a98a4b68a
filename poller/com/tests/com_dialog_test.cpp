// The communications dialog run as the main window runs it, modally, with the clock driven by the test and
// fake drivers behind the factory: its life cycle, status lines, dispatch, error trap, logs, printing, the
// punch storage run and the download data.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMetaObject>
#include <QProcess>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/rtl/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/Printer.h"
#include "platform/ui/Screenshot.h"
#include "poller/com/ComLifeCycle.h"
#include "poller/com/StatusLines.h"
#include "poller/com/tests/ComFixture.h"
#include "poller/data/Tdm.h"
#include "poller/records/TEmployeeList.h"
#include "tools/standins/RunLog.h"

namespace poller::testing {
namespace {

TEST(ComDialogRules, RunHeaderAndProgramFolderFiles) {
    // Hour 14 prints as 02 followed by pm, and the day keeps its leading zero, 05.
    EXPECT_EQ(RunHeader(rtl::EncodeDate(2001, 3, 5) + rtl::EncodeTime(14, 7, 33, 0)),
              "*** Monday March 05, 2001 02:07:33 pm ***");
    // Hour 0 prints as 12 followed by am.
    EXPECT_EQ(RunHeader(rtl::EncodeDate(2026, 12, 14) + rtl::EncodeTime(0, 5, 0, 0)),
              "*** Monday December 14, 2026 12:05:00 am ***");
    struct Case {
        const char* folder;
        const char* expected;
    };
    // A folder that ends in a separator is joined as it is. A folder without one gets the
    // separator it already uses: a backslash for the drive-letter form and a slash for the other.
    for (const Case& c : {Case{"C:\\APPS\\HORALIS\\PROGRAMS\\", "C:\\APPS\\HORALIS\\PROGRAMS\\FKEY.TXT"},
                          Case{"/srv/horalis/programs/", "/srv/horalis/programs/FKEY.TXT"},
                          Case{"C:\\APPS\\HORALIS\\PROGRAMS", "C:\\APPS\\HORALIS\\PROGRAMS\\FKEY.TXT"},
                          Case{"/srv/horalis/programs", "/srv/horalis/programs/FKEY.TXT"}})
        EXPECT_EQ(JoinProgramDirFile(c.folder, "FKEY.TXT"), c.expected) << c.folder;
}

TEST(ComDialogRules, DriverFamiliesByTheTypesLowSevenBits) {
    // Only the low seven bits pick the family, so 0x84 masks to 4 and is CMI like type 4.
    const std::pair<int, TDriverFamily> cases[] = {
        {0, TDriverFamily::HandPunch}, {5, TDriverFamily::HandPunch}, {6, TDriverFamily::HandPunch},
        {7, TDriverFamily::HandPunch}, {8, TDriverFamily::HandPunch}, {2, TDriverFamily::Kronos},
        {3, TDriverFamily::Kronos},    {4, TDriverFamily::Cmi},       {0x84, TDriverFamily::Cmi},
    };
    for (const auto& [type, family] : cases) EXPECT_EQ(DriverFamilyOf(type), family) << type;
    // Types 1, 9 and 0x7F (127 once masked) belong to no family and must throw with exactly this
    // message.
    for (int type : {1, 9, 0x7F}) {
        try {
            DriverFamilyOf(type);
            // Reached only if DriverFamilyOf returned instead of throwing.
            ADD_FAILURE() << type;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), "Invalid terminal type");
        }
    }
}

// The cycle is driven by its tag: tag 2 while the operation runs and tag 3 once it is done.
TEST(ComDialogRules, LifeCycleByTag) {
    TComLifeCycle cycle;
    EXPECT_EQ(cycle.Tick(1, 0), TComTickAction::None);  // created: nothing to do
    EXPECT_TRUE(cycle.Show());
    // The first tick after Show asks for the operation.
    EXPECT_EQ(cycle.Tick(1, 0), TComTickAction::Execute);
    cycle.SetTag(2);
    EXPECT_FALSE(cycle.Show());  // running: a second show changes nothing
    EXPECT_EQ(cycle.Tag(), 2);
    cycle.SetTag(3);
    // Tag 3 makes the next tick close an ordinary cycle.
    EXPECT_EQ(cycle.Tick(1, 0), TComTickAction::Close);

    TComLifeCycle info;
    info.Show();
    // With 3 as the second argument, a done cycle waits one more tick. Its three ticks after Show
    // are Execute, Continue and Close, which is why TickCount reads 3.
    EXPECT_EQ(info.Tick(9, 3), TComTickAction::Execute);
    info.SetTag(3);
    EXPECT_EQ(info.Tick(9, 3), TComTickAction::Continue);
    EXPECT_EQ(info.Tick(9, 3), TComTickAction::Close);
    EXPECT_EQ(info.TickCount(), 3);
}

// With no locations, the run logs only its header line, leaves the total at zero, marks the memo
// modified and reports nothing to the responder.
TEST_F(ComTest, EmptyLocationListLogsTheHeaderAndClosesOnTheNextTick) {
    TLocationList& list = Locations();
    auto form = ui::Create<TfrmCom>(host);
    form->Setup(1, &list, &memo);
    EXPECT_EQ(form->ShowModal(), ui::mrOk);
    EXPECT_EQ(MemoLines(), std::vector<std::string>{"*** Monday March 05, 2001 02:07:33 pm ***"});
    EXPECT_EQ(form->GetTotalCount(), 0);
    EXPECT_FALSE(form->Halted());
    EXPECT_EQ(Elapsed(), 2000u);  // the operation at the first tick, the close at the second
    EXPECT_EQ(form->Caption(), "Communications");
    EXPECT_TRUE(memo.document()->isModified());
    EXPECT_TRUE(responder.Failures().empty());
}

TEST_F(ComTest, RunsUnattendedAsWell) {
    AddLocation(1, "North", 2);
    TLocationList& list = Locations();
    // The flag is cleared before any expectation, so a failing check cannot leave later tests
    // unattended.
    ui::Application().SetUnattended(true);
    auto form = ui::Create<TfrmCom>(host);
    form->Setup(1, &list, &memo);
    const ui::TModalResult result = form->ShowModal();
    ui::Application().SetUnattended(false);
    EXPECT_EQ(result, ui::mrOk);
    ASSERT_EQ(runs.size(), 1u);
    // Type 2 reaches the Kronos fake driver.
    EXPECT_EQ(runs[0].family, "KRONOS");
}

TEST_F(ComTest, InformationClosesAtItsThirdTickOrAtOk) {
    {
        auto form = ui::Create<TfrmCom>(host);
        form->SetupInfo(3, "Polling is done.");
        EXPECT_EQ(form->ShowModal(), ui::mrOk);
        EXPECT_EQ(Elapsed(), 3000u);
        EXPECT_EQ(form->Caption(), "Information");
        EXPECT_EQ(form->StatusLines().Line(1), "Polling is done.");
        EXPECT_TRUE(form->btnOK->isVisibleTo(form.get()));
        EXPECT_FALSE(form->btnCancel->isVisibleTo(form.get()));
    }
    // OK at one and a half seconds closes it at once.
    startTick_ = clock.TickCount();
    auto form = ui::Create<TfrmCom>(host);
    form->SetupInfo(3, "Polling is done.");
    // The timer fires at 1500 ms, between the dialog's first and second ticks. It disables itself
    // so that it clicks only once.
    ui::Timer press;
    press.SetInterval(1500);
    press.OnTimer = [&] {
        press.SetEnabled(false);
        form->btnOK->click();
    };
    EXPECT_EQ(form->ShowModal(), ui::mrOk);
    // 1500 rather than 2000 shows that OK closes the dialog without waiting for the next tick.
    EXPECT_EQ(Elapsed(), 1500u);
}

// The action runs inside the first location's operation, where the tag is already 2.
TEST_F(ComTest, CancelStopsAfterTheCurrentLocation) {
    AddLocation(1, "North", 0);
    AddLocation(2, "South", 4);
    TLocationList& list = Locations();
    recordsPerLocation = 2;
    auto form = ui::Create<TfrmCom>(host);
    driverAction = [&](TfrmCom& owner, TLocation&) {
        // A second show while the operation runs changes nothing.
        EXPECT_EQ(owner.LifeCycle().Tag(), 2);
        owner.DoShow();
        EXPECT_EQ(owner.LifeCycle().Tag(), 2);
        // Cancel only sets the flag. North still finishes and its two records count, but South
        // never starts, and the result becomes mrCancel.
        owner.btnCancel->click();
        EXPECT_TRUE(owner.Cancelled());
    };
    form->Setup(1, &list, &memo);
    EXPECT_EQ(form->ShowModal(), ui::mrCancel);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].location, "North");
    EXPECT_EQ(form->GetTotalCount(), 2);
}

// Five lines reach the memo: the header, the location line, the fake driver's line and the two
// added here.
TEST_F(ComTest, StatusLinesShowTheLastFourAndTheMemoAll) {
    AddLocation(1, "North", 0);
    TLocationList& list = Locations();
    auto form = ui::Create<TfrmCom>(host);
    driverAction = [&](TfrmCom& owner, TLocation&) {
        owner.AddLogLine("LINE 4");
        owner.AddLogLine("LINE 5");
        // The counter text only feeds the screenshot taken next.
        owner.lblCounter->setText("17");
        ui::SaveScreenshot(owner, "poller_fCom_running");
    };
    form->Setup(1, &list, &memo);
    EXPECT_EQ(form->ShowModal(), ui::mrOk);
    const std::vector<std::string> all = {"*** Monday March 05, 2001 02:07:33 pm ***", "LOCATION: North",
                                          "HANDPUNCH DRIVER AT North", "LINE 4", "LINE 5"};
    EXPECT_EQ(MemoLines(), all);
    // The four labels hold the last four logged lines, so the header, as the oldest of five, is
    // left only in the memo.
    EXPECT_EQ(form->lbl1->text().toStdString(), all[1]);
    EXPECT_EQ(form->lbl2->text().toStdString(), all[2]);
    EXPECT_EQ(form->lbl3->text().toStdString(), all[3]);
    EXPECT_EQ(form->lbl4->text().toStdString(), all[4]);
    // Status text alone does not reach the memo.
    form->ShowStatus("STATUS ONLY");
    EXPECT_EQ(form->lbl4->text().toStdString(), "STATUS ONLY");
    EXPECT_EQ(MemoLines().size(), 5u);
}

TEST_F(ComTest, EachFamilyReachesItsDriverAndCountsAddUp) {
    // Every valid type is here once, in order, so each run can be matched to its expected family
    // by index.
    const std::pair<int, const char*> types[] = {{0, "HANDPUNCH"}, {2, "KRONOS"},    {3, "KRONOS"},
                                                 {4, "CMI"},       {5, "HANDPUNCH"}, {6, "HANDPUNCH"},
                                                 {7, "HANDPUNCH"}, {8, "HANDPUNCH"}};
    int id = 1;
    for (const auto& [type, family] : types) AddLocation(id++, "L" + std::to_string(type), type);
    TLocationList& list = Locations();
    recordsPerLocation = 3;
    auto form = ui::Create<TfrmCom>(host);
    std::vector<int> counts;
    // The action reads the count at each location, so every entry shows what that location alone
    // added.
    driverAction = [&](TfrmCom& owner, TLocation&) { counts.push_back(owner.GetCount()); };
    form->Setup(1, &list, &memo);
    EXPECT_EQ(form->ShowModal(), ui::mrOk);
    ASSERT_EQ(runs.size(), std::size(types));
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].family, types[i].second) << types[i].first;
        EXPECT_EQ(counts[i], 3) << "the count starts again at each location";
    }
    // Eight locations of three records each total 24.
    EXPECT_EQ(form->GetTotalCount(), 3 * static_cast<int>(std::size(types)));
}

TEST_F(ComTest, InvalidTypesAndDriverErrorsHaltTheOperation) {
    AddLocation(1, "First", 0);
    AddLocation(2, "Bad", 1);
    AddLocation(3, "Worse", 9);
    AddLocation(4, "Last", 0);
    // Pass 1 meets type 1 as the second location. Pass 2 deletes Bad so that type 9 is second.
    // Either way First runs and the bad type halts the loop before Last.
    for (int badType : {1, 9}) {
        SCOPED_TRACE(badType);
        // Clearing the runs and the memo keeps each pass's checks to its own output.
        runs.clear();
        memo.clear();
        TLocationList& list = Locations();
        if (badType == 9) list.Delete(1);  // First, Worse, Last
        // Restarting the measure makes Elapsed count this pass alone.
        startTick_ = clock.TickCount();
        auto form = ui::Create<TfrmCom>(host);
        form->Setup(1, &list, &memo);
        EXPECT_EQ(form->ShowModal(), ui::mrOk);
        EXPECT_TRUE(form->Halted());
        const std::vector<std::string> lines = MemoLines();
        ASSERT_GE(lines.size(), 2u);
        // The halt logs two lines: this fixed text, then REASON carrying the exception's message.
        EXPECT_EQ(lines[lines.size() - 2], "UNEXPECTED APPLICATION ERROR OCCURED. OPERATION HALTED. :");
        EXPECT_EQ(lines.back(), "REASON: Invalid terminal type");
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].location, "First");
        // The five-second pause, then the close a second later.
        EXPECT_EQ(Elapsed(), 1000u + 5000u + 1000u);
    }

    // An error raised by a driver halts the same way and names its reason.
    runs.clear();
    TLocationList& list = Locations();
    // The first location's driver throws, so no later location runs and the message becomes the
    // REASON line.
    driverAction = [](TfrmCom&, TLocation&) { throw rtl::Exception("FAILED TO OPEN vmpoll.dat"); };
    auto form = ui::Create<TfrmCom>(host);
    form->Setup(1, &list, &memo);
    EXPECT_EQ(form->ShowModal(), ui::mrOk);
    EXPECT_TRUE(form->Halted());
    EXPECT_EQ(MemoLines().back(), "REASON: FAILED TO OPEN vmpoll.dat");
    EXPECT_EQ(runs.size(), 1u);
}

TEST_F(ComTest, FirstLocationHeaderReachesTheRawAndDebugLogsOnlyWhenOn) {
    AddLocation(1, "North", 0);
    AddLocation(2, "South", 0);
    TLocationList& list = Locations();
    // Each pass deletes both files first, so an empty read proves the dialog did not write that
    // file.
    host.rawMessageFile = root.File("raw.log");
    host.debugLogFile = root.File("debug.log");
    const std::string header = "*** Monday March 05, 2001 02:07:33 pm ***\r\n";
    struct Case {
        bool raw, debug;
    };
    // Both locations are polled, yet each file expects the header once, and only when its flag is
    // on.
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        std::filesystem::remove(host.rawMessageFile);
        std::filesystem::remove(host.debugLogFile);
        host.logRawMessages = c.raw;
        host.debugLogOn = c.debug;
        // Resetting the clock gives every pass the same header. The header reads 14:07:33, one
        // second after this, because the run starts at the dialog's first tick.
        clock.SetNow(rtl::EncodeDate(2001, 3, 5) + rtl::EncodeTime(14, 7, 32, 0));
        auto form = ui::Create<TfrmCom>(host);
        form->Setup(1, &list, &memo);
        form->ShowModal();
        EXPECT_EQ(ReadFileBytes(host.rawMessageFile), c.raw ? header : "") << c.raw;
        EXPECT_EQ(ReadFileBytes(host.debugLogFile), c.debug ? header : "") << c.debug;
    }
}

TEST_F(ComTest, PrintLogPrintsTheMemoLinesToAPdf) {
    // Resetting the printer at both ends keeps the PDF folder setting out of other tests.
    ui::Printer().Reset();
    ui::Printer().SetPdfFolder(root.File("printouts"));
    const std::string pdf = root.File("printouts/Log.pdf");

    // An empty memo prints nothing.
    {
        auto form = ui::Create<TfrmCom>(host);
        // Mode 7 prints the memo and needs no location list.
        form->Setup(7, nullptr, &memo);
        EXPECT_EQ(form->ShowModal(), ui::mrOk);
        EXPECT_EQ(form->Caption(), "Print Log File");
        EXPECT_EQ(form->StatusLines().Line(1), "Printing Log");
        EXPECT_FALSE(std::filesystem::exists(pdf));
    }
    for (int i = 1; i <= 3; ++i) memo.appendPlainText(QString("LOG LINE %1").arg(i));
    // The PDF's text is pulled with pdftotext, waiting at most ten seconds for it.
    const auto pdfText = [&] {
        QProcess process;
        process.start("pdftotext", {QString::fromStdString(pdf), "-"});
        process.waitForFinished(10000);
        return process.readAllStandardOutput().toStdString();
    };
    {
        auto form = ui::Create<TfrmCom>(host);
        form->Setup(7, nullptr, &memo);
        EXPECT_EQ(form->ShowModal(), ui::mrOk);
        const std::string text = pdfText();
        for (const char* line : {"LOG LINE 1", "LOG LINE 2", "LOG LINE 3"})
            EXPECT_NE(text.find(line), std::string::npos);
    }
    // Cancel stops after the line being printed.
    {
        auto form = ui::Create<TfrmCom>(host);
        form->Setup(7, nullptr, &memo);
        // The queued click is served only once ShowModal's loop runs, and printing then stops
        // after the line in progress.
        QMetaObject::invokeMethod(form->btnCancel, "click", Qt::QueuedConnection);
        EXPECT_EQ(form->ShowModal(), ui::mrCancel);
        const std::string text = pdfText();
        EXPECT_NE(text.find("LOG LINE 1"), std::string::npos);
        EXPECT_EQ(text.find("LOG LINE 2"), std::string::npos);
    }
    ui::Printer().Reset();
}

TEST_F(ComTest, PunchStorageRunsAndIsWaitedForBeforeAnyMessage) {
    // The installation is committed first so the storage program finds it on disk.
    installation_->Commit();
    host.punchStoragePath = VM5500_STANDIN;
    // One record of 64 spaces and CRLF, 66 bytes. The run must leave the file empty.
    std::ofstream(root.File("data/vmpoll.dat"), std::ios::binary) << std::string(64, ' ') + "\r\n";
    // Created before the dialog's timer, this one fires first in the same tick and posts a message that the
    // dialog can only serve once the punch storage program has ended.
    std::string runLogAtMessage;
    ui::Timer poster;
    auto form = ui::Create<TfrmCom>(host);
    // Mode 8 runs the punch storage and needs neither a location list nor a memo.
    form->Setup(8, nullptr, nullptr);
    poster.SetInterval(1000);
    poster.OnTimer = [&] {
        poster.SetEnabled(false);
        QMetaObject::invokeMethod(
            form.get(), [&] { runLogAtMessage = ReadFileBytes(standins::RunLogPath()); }, Qt::QueuedConnection);
    };
    EXPECT_EQ(form->ShowModal(), ui::mrOk);
    EXPECT_EQ(form->Caption(), "Information");
    EXPECT_EQ(form->StatusLines().Line(1), "Punch Storage");
    // By the time the queued message is served, the run log already names vm5500, so the program
    // had ended first.
    EXPECT_NE(runLogAtMessage.find("vm5500"), std::string::npos) << runLogAtMessage;
    // The storage run must leave vmpoll.dat empty.
    EXPECT_EQ(ReadFileBytes(root.File("data/vmpoll.dat")), "");
}

TEST_F(ComTest, DownloadDataOnlyWhereTheTypesAndBoxesAskForIt) {
    AddEmployee("100", "1001");
    AddEmployee("200", "2002");
    AddLocation(1, "Plus", 7);
    AddLocation(2, "Classic", 0);
    AddLocation(3, "Kronos", 2);
    TLocationList& all = Locations();
    TLocationList kronosOnly;
    // Loading all three locations and deleting index 0 twice leaves only Kronos, type 2.
    kronosOnly.Load();
    kronosOnly.Delete(0);
    kronosOnly.Delete(0);

    struct Case {
        const char* name;
        TLocationList* list;
        TDownloadBoxes boxes;
        bool employees, benefits, lockIns;
    };
    // Each box set also ticks Employees, so the employee list is loaded wherever a location
    // qualifies.
    TDownloadBoxes hours;
    hours.HoursWorked = true;
    hours.Employees = true;
    TDownloadBoxes benefit;
    benefit.BenefitTime = true;
    benefit.Employees = true;
    TDownloadBoxes lockIn;
    lockIn.LockinSchedule = true;
    lockIn.Employees = true;
    const Case cases[] = {
        {"hours at a type 7", &all, hours, true, false, false},
        {"benefits at a type 7", &all, benefit, true, true, false},
        {"lock-ins at types 0 and 7", &all, lockIn, true, false, true},
        {"nothing for a Kronos clock", &kronosOnly, lockIn, false, false, false},
        {"no boxes", &all, TDownloadBoxes{}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.boxes = c.boxes;
        auto form = ui::Create<TfrmCom>(host);
        form->Setup(5, c.list, &memo);
        EXPECT_EQ(form->ShowModal(), ui::mrOk);
        // Both added employees must be loaded whenever the list is.
        EXPECT_EQ(form->Download().EmployeeList() != nullptr, c.employees);
        if (c.employees) {
            EXPECT_EQ(form->Download().EmployeeList()->Count(), 2);
        }
        EXPECT_EQ(form->Download().BenefitList() != nullptr, c.benefits);
        EXPECT_EQ(form->Download().LockInList() != nullptr, c.lockIns);
        // The two schedule tables are open only while lock-ins were loaded.
        EXPECT_EQ(dm->tblSchInd.Active(), c.lockIns);
        EXPECT_EQ(dm->tblSchAuto.Active(), c.lockIns);
        // Destroying the dialog must close the schedule tables it opened.
        form.reset();
        EXPECT_FALSE(dm->tblSchInd.Active());
        EXPECT_FALSE(dm->tblSchAuto.Active());
    }

    // A poll over a type-7 location opens the employees' messages, and the dialog's end closes them.
    auto form = ui::Create<TfrmCom>(host);
    form->Setup(1, &all, &memo);
    bool messagesOpen = false;
    // The action runs at every location and keeps only the last reading, taken at the Kronos one.
    // The table therefore has to stay open until the dialog ends.
    driverAction = [&](TfrmCom&, TLocation&) { messagesOpen = dm->tblBIO_EMP_MESSAGE.Active(); };
    form->ShowModal();
    EXPECT_TRUE(messagesOpen);
    form.reset();
    // Destroying the dialog closes the messages table.
    EXPECT_FALSE(dm->tblBIO_EMP_MESSAGE.Active());
}

}  // namespace
}  // namespace poller::testing
