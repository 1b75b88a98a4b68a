// The communications dialog over a small poller installation, under a manual clock with the timers driven by
// it: a fake main window, fake drivers of the three families that log, count and raise, and locations loaded
// from BIO_SYS_CONFIG rows.
#pragma once

#include <QPlainTextEdit>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/TField.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/testing/SuiteTable.h"
#include "platform/ui/controls/Timer.h"
#include "poller/com/ComHost.h"
#include "poller/com/DriverFactory.h"
#include "poller/com/fCom.h"
#include "poller/records/TLocation.h"
#include "poller/records/TLocationList.h"
#include "poller/tests/PollerFixture.h"

namespace poller::testing {

class FakeComHost : public TComHost {
public:
    std::string GetProgramDir() const override { return programDir; }
    std::string GetPunchStoragePath() const override { return punchStoragePath; }
    std::string GetRawMessageFile() const override { return rawMessageFile; }
    std::string GetDebugLogFile() const override { return debugLogFile; }
    std::string GetParserPath() const override { return parserPath; }
    bool LogRawMessages() const override { return logRawMessages; }
    bool DebugLogOn() const override { return debugLogOn; }
    bool RefreshBioTemplates() const override { return refreshBioTemplates; }
    bool TracingOn() const override { return false; }
    bool LoggingOn() const override { return false; }
    int GetRsiTries() const override { return rsiTries; }
    bool ClearKronosFifo() const override { return clearKronosFifo; }
    std::string GetCompanyName() const override { return "Horalis Test"; }
    TDownloadBoxes DownloadBoxes() const override { return boxes; }
    bool Editable() const override { return true; }
    ui::TPrintJob PrintJob() const override { return {}; }

    std::string programDir = "C:\\APPS\\HORALIS\\PROGRAMS\\";
    std::string punchStoragePath;
    std::string rawMessageFile;
    std::string debugLogFile;
    bool logRawMessages = false;
    bool debugLogOn = false;
    bool clearKronosFifo = true;
    bool refreshBioTemplates = false;
    std::string parserPath = "parser";
    int rsiTries = 3;
    TDownloadBoxes boxes;
};

// A fake driver: logs "<family> DRIVER AT <location>", counts `records` punch records and runs the test's
// action, which may raise.
struct FakeDriverRun {
    std::string family;
    std::string location;
};

class ComTest : public PollerTest {
protected:
    ComTest() : folder_(std::filesystem::current_path()) {
        std::filesystem::create_directories(root.File("data"));
        std::filesystem::current_path(root.File("data"));
        ui::Timer::SetDrivenByClock(true);
        for (auto [family, name] : {std::pair{TDriverFamily::HandPunch, "HANDPUNCH"},
                                    {TDriverFamily::Kronos, "KRONOS"},
                                    {TDriverFamily::Cmi, "CMI"}}) {
            previous_.push_back(RegisterDriver(family, [this, name](TfrmCom& owner, TLocation& location) {
                return std::unique_ptr<TComDriver>(new FakeDriver(*this, owner, location, name));
            }));
        }
    }
    ~ComTest() override {
        RegisterDriver(TDriverFamily::HandPunch, previous_[0]);
        RegisterDriver(TDriverFamily::Kronos, previous_[1]);
        RegisterDriver(TDriverFamily::Cmi, previous_[2]);
        ui::Timer::SetDrivenByClock(false);
        std::filesystem::current_path(folder_);
    }

    // Loads the locations written with AddLocation (opens the data module first).
    TLocationList& Locations() {
        if (!dm) Open();
        locations.Load();
        return locations;
    }

    std::vector<std::string> MemoLines() const {
        std::vector<std::string> lines;
        for (const QString& line : memo.toPlainText().split('\n'))
            if (!line.isEmpty()) lines.push_back(line.toStdString());
        return lines;
    }

    uint32_t Elapsed() { return clock.TickCount() - startTick_; }

    // Polls every terminal of every location in a new dialog, as the main window's Poll does; answers the
    // log's lines.
    std::vector<std::string> PollEveryTerminal(ui::FormPtr<TfrmCom>& form) {
        TLocationList& list = Locations();
        for (int i = 0; i < list.Count(); ++i) {
            list.Items(i)->LoadTerminals();
            list.Items(i)->SelectAllTerminals();
        }
        memo.clear();
        form.reset();
        form = ui::Create<TfrmCom>(host);
        form->Setup(1, &list, &memo);
        form->ShowModal();
        return MemoLines();
    }
    // The badges of the ACCESS_CONTROL rows, in the order written; `empty` empties the table afterwards.
    static std::vector<std::string> AccessRowBadges(bool empty = false) {
        const auto table = testsupport::OpenSuiteTable("ACCESS_CONTROL");
        std::vector<std::string> badges;
        for (table->First(); !table->Eof(); table->Next())
            badges.push_back(table->FieldByName("BadgeNumber")->AsString());
        if (empty) table->EmptyTable();
        return badges;
    }
    // The lines as one text, for a failure's message.
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }

    // The first tick comes a second after the show: at 14:07:33.
    rtl::ManualClock clock{rtl::EncodeDate(2001, 3, 5) + rtl::EncodeTime(14, 7, 32, 0), 0};
    rtl::ClockOverride useClock{clock};
    uint32_t startTick_ = 0;
    FakeComHost host;
    QPlainTextEdit memo;
    TLocationList locations;
    std::vector<FakeDriverRun> runs;
    int recordsPerLocation = 0;
    // Runs inside each driver's Execute.
    std::function<void(TfrmCom& owner, TLocation& location)> driverAction;

private:
    class FakeDriver : public TComDriver {
    public:
        FakeDriver(ComTest& test, TfrmCom& owner, TLocation& location, std::string family)
            : test_(test), owner_(owner), location_(location), family_(std::move(family)) {}
        void Execute() override {
            test_.runs.push_back({family_, location_.Name()});
            owner_.AddLogLine(family_ + " DRIVER AT " + location_.Name());
            for (int i = 0; i < test_.recordsPerLocation; ++i) owner_.IncCount();
            if (test_.driverAction) test_.driverAction(owner_, location_);
        }

    private:
        ComTest& test_;
        TfrmCom& owner_;
        TLocation& location_;
        std::string family_;
    };

    std::filesystem::path folder_;
    std::vector<TDriverMaker> previous_;
};

}  // namespace poller::testing
