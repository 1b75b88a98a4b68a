// Loading the schedule grid: 500 employees over 62 days of a demo installation, as File/New loads them
// (the progress dialog shown, pending messages served after every day, Cancel looked at before every
// employee), against the same load without serving messages. Prints the seconds of each and their ratio
// to the two-second target.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QProgressBar>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "schedule/Holidays.h"
#include "schedule/app/TfrmProgress.h"
#include "schedule/dmSchedule.h"
#include "schedule/grid/DaySet.h"
#include "schedule/grid/ScheduleLoader.h"
#include "tools/fixture/DemoData.h"
#include "tools/fixture/DemoModel.h"
#include "tools/fixture/Installation.h"

namespace {

constexpr int kEmployees = 500;
constexpr int kDays = 62;
constexpr double kTargetSeconds = 2.0;

std::vector<std::string> employees;
int firstDay = 0;

void Load(benchmark::State& state, bool serveMessages) {
    int64_t days = 0;
    for (auto _ : state) {
        schedule::TDaySet set;
        auto progress = ui::Create<schedule::TfrmProgress>();
        progress->ProgressBar->setRange(0, kEmployees);
        progress->Show();
        schedule::TLoadObserver observer;
        if (serveMessages) observer.AfterDay = [] { ui::Application().ProcessMessages(); };
        observer.AfterEmployee = [&](int index) { progress->ProgressBar->setValue(index); };
        observer.Cancelled = [&] { return progress->Cancelled(); };
        if (!schedule::LoadScheduleDays(employees, firstDay, firstDay + kDays - 1, set, observer))
            state.SkipWithError("cancelled");
        days += set.Count();
    }
    state.counters["days"] = static_cast<double>(days) / state.iterations();
    state.counters["days_per_second"] = benchmark::Counter(static_cast<double>(days), benchmark::Counter::kIsRate);
}

void LoadServingMessages(benchmark::State& state) {
    Load(state, true);
    state.counters["share_of_target"] = 0;  // filled by the reporter below
}
void LoadWithoutMessages(benchmark::State& state) { Load(state, false); }

BENCHMARK(LoadServingMessages)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(LoadWithoutMessages)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

// Adds each run's seconds as a share of the target, and the cost of serving messages.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown = runs;
        for (Run& run : shown) {
            const double seconds = run.GetAdjustedRealTime();
            run.counters["share_of_target"] = seconds / kTargetSeconds;
            if (run.benchmark_name().find("LoadServingMessages") != std::string::npos) serving_ = seconds;
            if (run.benchmark_name().find("LoadWithoutMessages") != std::string::npos) plain_ = seconds;
        }
        ConsoleReporter::ReportRuns(shown);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (plain_ > 0)
            std::printf("serving messages after every day costs %.2f times the plain load\n", serving_ / plain_);
    }

private:
    double serving_ = 0;
    double plain_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::string pattern = (std::filesystem::temp_directory_path() / "horalis-bench-XXXXXX").string();
    const std::string root = mkdtemp(pattern.data());
    setenv("HORALIS_ROOT", root.c_str(), 1);
    {
        fixture::Installation installation;
        fixture::WriteDemoData(installation, {kEmployees, kDays});
        installation.Commit();
    }
    for (const auto& employee : fixture::demo::MakeEmployees(kEmployees)) employees.push_back(employee.empNo);
    firstDay = fixture::demo::LastDemoDay() - 33;  // 62 days with schedules on both sides of the last demo day
    int status = 0;
    {
        schedule::TdmSchedule dm;
        benchmark::Initialize(&argc, argv);
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        schedule::FreeHolidaySet();
    }
    std::filesystem::remove_all(root);
    return status;
}
