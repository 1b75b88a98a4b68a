// The engine's data pass over 10,000 driving rows with one group and one lookup, against a raw walk of
// the same rows through the data-access layer in the same run. Each side is measured 5 times, the
// repetitions of all sides interleaved in a random order so that a change in the machine's load falls on
// both alike; the ratio of the medians (processor time) is printed against the target of at most 4,
// with "met" or "missed". The page cache is warm for both sides: the tables are written just before and
// every table is walked once before any timing. Then the layout of that report into pages and the
// painting of every page to PDF, each as a ratio to the data pass.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/TtbTable.h"
#include "platform/report/BandSequence.h"
#include "platform/report/DataPass.h"
#include "platform/report/Grouping.h"
#include "platform/report/Painter.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/TCrpe.h"
#include "platform/report/tests/ReportFixture.h"
#include "platform/testing/TempRoot.h"
#include "platform/ui/Application.h"

namespace {

constexpr int kRows = 10000;
constexpr double kTarget = 4.0;

const char* const kDefinition = R"(parameter Report number
table emp "rttempl.btr" driving where emp.RepId = ?Report
table em "EMP_MASTER" lookup on EmpNo = emp.EmpNo
group em.DptNo
band groupheader 1
    field em.DptNo at 0 0 width 100
band detail
    field emp.EmpNo at 0 0 width 60
    field trim(em.LstName) & ", " & em.FstName at 60 0 width 200
band groupfooter 1
    field count() at 0 0 width 100
)";

std::string EmpNo(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "E%05d", i);
    return text;
}

struct Data {
    testsupport::TempRoot root;
    std::string definition;
    Data() {
        auto installation = report::testing::MakeInstallation();
        auto& master = installation->Table("EMP_MASTER");
        auto& empl = installation->Table("RPT_TIMECARD_EMPL");
        for (int i = 0; i < kRows; ++i) {
            master.Text("EmpNo", EmpNo(i))
                .Text("LstName", "Last" + std::to_string(i % 97))
                .Text("FstName", "First")
                .Text("DptNo", "D" + std::to_string(i % 20))
                .Post();
            empl.Integer("RepId", 1).Text("EmpNo", EmpNo(i)).Post();
        }
        empl.Integer("RepId", 2).Text("EmpNo", EmpNo(0)).Post();
        installation->Commit();
        definition = report::testing::WriteDefinition("BENCH.rpt", kDefinition);
        for (const char* table : {"rttempl.btr", "EMP_MASTER"}) WalkOnce(table);
    }
    // Reads every row of `table` once (the warm-up of the page cache).
    static void WalkOnce(const char* table) {
        db::TtbTable walk;
        walk.SetDatabaseName("Time & Attendance");
        walk.SetTableName(table);
        walk.SetReadOnly(true);
        walk.Open();
        for (walk.First(); !walk.Eof(); walk.Next()) {
        }
    }
};

Data& TheData() {
    static Data data;
    return data;
}

// A walk through the data-access layer over the rows of one run in `table`, reading one text field.
void Walk(benchmark::State& state, const char* table, const char* field, bool range) {
    TheData();
    for (auto _ : state) {
        db::TtbTable walk;
        walk.SetDatabaseName("Time & Attendance");
        walk.SetTableName(table);
        walk.SetReadOnly(true);
        walk.Open();
        if (range) walk.SetRange({1}, {1});
        int rows = 0;
        for (walk.First(); !walk.Eof(); walk.Next()) {
            benchmark::DoNotOptimize(walk.FieldByName(field)->AsString());
            ++rows;
        }
        if (rows != kRows) state.SkipWithError("wrong row count");
    }
}

// The driving rows, as a program would walk them.
void RawWalk(benchmark::State& state) { Walk(state, "rttempl.btr", "EmpNo", true); }
// The lookup table's rows (wide employee records), which the data pass reads once; for comparison.
void LookupTableWalk(benchmark::State& state) { Walk(state, "EMP_MASTER", "LstName", false); }

// The data pass as Execute runs it, without the layout: tables opened, rows read and joined, grouped,
// the band sequence built, tables closed.
void DataPass(benchmark::State& state) {
    report::TCrpe crpe;
    crpe.SetReportName(TheData().definition);
    const report::ReportDefinition& def = *crpe.Definition();
    std::shared_ptr<const report::ReportDefinition> shared(&def, [](const report::ReportDefinition*) {});
    report::RunValues run;
    run.parameters.push_back(report::Value::Number(1));
    const std::vector<std::vector<std::string>> folders = {{"", ""}};
    for (auto _ : state) {
        report::BandSequence sequence(shared, run);
        report::DataPass pass(def, folders, run, [] {});
        pass.Open();
        sequence.Build(report::GroupRows(pass.MainRows(), def, {false}, run), pass, {false});
        pass.Close();
        if (sequence.Instances().size() != kRows + 40) state.SkipWithError("wrong band count");
    }
}

// Execute as a whole to the preview window: the data pass, the layout and the window shown (closed
// again when the engine goes).
void Execute(benchmark::State& state) {
    const std::string& definition = TheData().definition;
    for (auto _ : state) {
        {
            report::TCrpe crpe;
            crpe.SetReportName(definition);
            crpe.ParamFields()[0].SetValue("1");
            crpe.Execute();
            if (crpe.Sequence()->Instances().size() != kRows + 40) state.SkipWithError("wrong band count");
        }
        // The closed window is deleted from the event loop.
        ui::Application().ProcessMessages();
    }
}

// The engine holding the laid-out document of one run, made once; let go before the application
// ends, as its preview window needs the application to close.
std::unique_ptr<report::TCrpe>& LaidOutEngine() {
    static std::unique_ptr<report::TCrpe> crpe;
    return crpe;
}

report::TCrpe& LaidOut() {
    std::unique_ptr<report::TCrpe>& crpe = LaidOutEngine();
    if (!crpe) {
        crpe = std::make_unique<report::TCrpe>();
        crpe->SetReportName(TheData().definition);
        crpe->ParamFields()[0].SetValue("1");
        crpe->Execute();
    }
    return *crpe;
}

void Layout(benchmark::State& state) {
    report::TReportDocument& document = *LaidOut().Document();
    for (auto _ : state) {
        document.Layout(false);
        benchmark::DoNotOptimize(document.Pages().size());
    }
}

void PaintPdf(benchmark::State& state) {
    report::TReportDocument& document = *LaidOut().Document();
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QSizeF(document.PageWidth(), document.PageHeight()), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        report::PaintDocument(document, writer);
    }
}

// Keeps each benchmark's time: the median of its repetitions where it has several.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                seconds_[name] = run.GetAdjustedCPUTime();
            else if (run.run_type == Run::RT_Iteration && run.repetitions <= 1)
                seconds_[name] = run.GetAdjustedCPUTime();
        }
    }
    double Time(const std::string& name) const {
        auto it = seconds_.find(name);
        return it == seconds_.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace

constexpr int kRepetitions = 5;
BENCHMARK(RawWalk)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(kRepetitions);
BENCHMARK(LookupTableWalk)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(kRepetitions);
BENCHMARK(DataPass)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(kRepetitions);
BENCHMARK(Execute)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Layout)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(PaintPdf)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // The repetitions of the sides interleaved (a flag given on the command line still wins).
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double raw = reporter.Time("RawWalk"), pass = reporter.Time("DataPass");
    if (raw > 0 && pass > 0) {
        const double ratio = pass / raw;
        std::printf(
            "data pass of %d rows (one group, one lookup) / raw walk = %.2f, medians of %d (target at most %.2f: %s)\n",
            kRows, ratio, kRepetitions, kTarget, ratio <= kTarget ? "met" : "missed");
    }
    if (const double lookup = reporter.Time("LookupTableWalk"); raw > 0 && lookup > 0)
        std::printf("walk of the lookup table / raw walk = %.2f\n", lookup / raw);
    const double layout = reporter.Time("Layout"), paint = reporter.Time("PaintPdf");
    if (pass > 0 && layout > 0)
        std::printf("layout of %zu pages / data pass = %.2f\n", LaidOut().Document()->Pages().size(), layout / pass);
    if (pass > 0 && paint > 0) std::printf("painting every page to PDF / data pass = %.2f\n", paint / pass);
    LaidOutEngine().reset();
    ui::Application().ProcessMessages();
    benchmark::Shutdown();
    return 0;
}
