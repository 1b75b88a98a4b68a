// The calculation window's "&Recalculate" against the unattended run on the same data. A demo installation (60
// employees by default, or the first argument; a year of hours, the three demo policies and so all three
// engines), copied afresh before each side of each repeat (3 by default, or the second argument):
// - unattended: the driver as "VM8800 P RECALC" runs it (the main window hidden, "&Update Accruals To Today"),
//   timed around the driver's loop;
// - window: the program started as from the suite menu, its main window shown (offscreen), "&Recalculate"
//   clicked and the calculation window's "&OK" clicked, timed around that click (the window shown the whole
//   run, its status panel, progress bar and date box following it, messages served as the engines ask).
// Both on a clock whose date stands on the day after the demo's last day and whose tick count runs with real
// time, so that every time-based pace of the window (its date box, its elapsed-time timer) runs as for a user.
// Prints the medians of wall and processor time and the ratio window / unattended against 1.5.
#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "accruals/app/AccrualProgram.h"
#include "accruals/app/TfrmAccruals.h"
#include "accruals/app/TfrmAcrlCalc.h"
#include "accruals/app/bench/BenchFigures.h"
#include "accruals/app/bench/UnattendedRecalc.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/testing/TempRoot.h"
#include "platform/ui/Application.h"
#include "platform/ui/Responder.h"
#include "tools/fixture/DemoData.h"
#include "tools/fixture/Installation.h"

namespace {

using accruals::bench::Median;
using accruals::bench::ProcessorSeconds;

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

constexpr double kRatioGoal = 1.5;

// The demo's "today" that moves on with real time, and the system's tick count.
class RunningDayClock : public rtl::Clock {
public:
    explicit RunningDayClock(rtl::TDateTime start) : start_(start), startedAt_(SteadyClock::now()) {}
    rtl::TDateTime Now() override {
        return start_ + std::chrono::duration<double>(SteadyClock::now() - startedAt_).count() / 86400.0;
    }
    uint32_t TickCount() override { return system_.TickCount(); }
    void Sleep(uint32_t milliseconds) override { system_.Sleep(milliseconds); }

private:
    rtl::TDateTime start_;
    SteadyClock::time_point startedAt_;
    rtl::SystemClock system_;
};

struct Measure {
    double wall = 0, processor = 0;
    int calculated = 0;
    std::string failure;
};

template <class Work>
void Time(Measure& m, Work work) {
    const auto start = SteadyClock::now();
    const double processorStart = ProcessorSeconds();
    try {
        work();
    } catch (const std::exception& error) {
        m.failure = error.what();
    }
    m.wall = std::chrono::duration<double>(SteadyClock::now() - start).count();
    m.processor = ProcessorSeconds() - processorStart;
}

int Calculated() {
    db::TtbTable previous;
    previous.SetDatabaseName("Time & Attendance");
    previous.SetTableName("ACCRUAL_PREVIOUS");
    previous.Open();
    int rows = 0;
    for (previous.First(); !previous.Eof(); previous.Next()) ++rows;
    previous.Close();
    return rows;
}

Measure Unattended() {
    Measure m;
    accruals::bench::RecalculateUnattended([&m](const std::function<void()>& loop) { Time(m, [&loop] { loop(); }); });
    m.calculated = Calculated();
    return m;
}

Measure Window() {
    Measure m;
    ui::TScriptedResponder responder([&m](const std::string& message) {
        if (m.failure.empty()) m.failure = message;
    });
    {
        ui::Application().SetCommandLine({"VM8800", "P"});
        accruals::AccrualProgram program;
        auto frame = ui::Create<accruals::TfrmAccruals>(program);
        frame->ShowAsMainForm();
        responder.AnswerModalAs<accruals::TfrmAcrlCalc>("TfrmAcrlCalc", [&](accruals::TfrmAcrlCalc& window) {
            responder.ExpectBox(ui::mrOk);  // "Finished accrual calculations."
            // The click arrives from a running event loop, as a user's click in the modal window does: the
            // messages the engines serve meanwhile are those of that loop.
            QEventLoop loop;
            QTimer::singleShot(0, &loop, [&] {
                Time(m, [&window] { window.btnGo->click(); });
                loop.quit();
            });
            loop.exec();
            return ui::mrOk;
        });
        frame->btnRecalculate->click();
        frame.reset();
    }
    ui::Application().OnActivate = nullptr;
    ui::Application().OnException = nullptr;
    ui::Application().SetCommandLine({});
    m.calculated = Calculated();
    return m;
}

// Puts the data folder back as the copy holds it.
void Restore(const fs::path& copy, const fs::path& data) {
    fs::remove_all(data);
    fs::copy(copy, data, fs::copy_options::recursive);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const int employees = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    testsupport::TempRoot root;
    {
        fixture::InstallationOptions options;
        options.loginUser = fixture::kDemoAdmin;
        fixture::Installation installation(options);
        fixture::WriteDemoData(installation, {employees, 365});
    }
    RunningDayClock clock(rtl::EncodeDate(2026, 12, 12) + 0.4);  // the day after the demo's last day
    rtl::ClockOverride clockOverride(clock);
    const fs::path data = root.File("drive_c/APPS/HORALIS");
    const fs::path copy = root.File("data.copy");
    fs::copy(data, copy, fs::copy_options::recursive);

    std::vector<double> unattendedWall, unattendedCpu, windowWall, windowCpu;
    int unattendedCalculated = 0, windowCalculated = 0;
    std::string failure;
    for (int r = 0; r < repeats && failure.empty(); ++r) {
        Restore(copy, data);
        const Measure u = Unattended();
        Restore(copy, data);
        const Measure w = Window();
        unattendedWall.push_back(u.wall);
        unattendedCpu.push_back(u.processor);
        windowWall.push_back(w.wall);
        windowCpu.push_back(w.processor);
        unattendedCalculated = u.calculated;
        windowCalculated = w.calculated;
        if (!u.failure.empty()) failure = "unattended: " + u.failure;
        if (!w.failure.empty()) failure = "window: " + w.failure;
    }
    const double uWall = Median(unattendedWall), wWall = Median(windowWall);
    const double uCpu = Median(unattendedCpu), wCpu = Median(windowCpu);
    std::printf("demo installation: %d employees, 365 days of hours, %d repeats (medians)\n", employees, repeats);
    std::printf("unattended run: %.3f s wall, %.3f s processor, %d employees calculated\n", uWall, uCpu,
                unattendedCalculated);
    std::printf("window's run:   %.3f s wall, %.3f s processor, %d employees calculated\n", wWall, wCpu,
                windowCalculated);
    if (uWall > 0 && uCpu > 0) {
        const double ratio = wWall / uWall;
        std::printf("ratio window / unattended: %.2f wall (goal: within %.1f: %s), %.2f processor\n", ratio, kRatioGoal,
                    ratio <= kRatioGoal ? "met" : "missed", wCpu / uCpu);
    }
    if (!failure.empty()) std::printf("the run failed: %s\n", failure.c_str());
    return failure.empty() && unattendedCalculated == windowCalculated && windowCalculated > 0 ? 0 : 1;
}
