// The report engine's Execute of the largest demo report profile (every employee, the demo's last 31 days,
// punches, labour distribution and reasons, exported as a Word file) over the demo company (200 employees by
// default, or the first argument), against the run that filled its work tables, measured in the same
// program. The export is timed once more on its own, so that the data pass and layout show apart from it.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/report/ReportDocument.h"
#include "platform/report/TCrpe.h"
#include "platform/rtl/Clock.h"
#include "platform/testing/TempRoot.h"
#include "reports/core/DataModule.h"
#include "reports/core/Report.h"
#include "reports/core/tests/DemoMonth.h"
#include "tools/fixture/DemoModel.h"
#include "tools/fixture/DemoReports.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const int employees = argc > 1 ? std::atoi(argv[1]) : 200;
    testsupport::TempRoot root;
    reports::testing::DemoSession demo(employees, 31);
    for (const std::string& error : demo.errors) std::fprintf(stderr, "%s\n", error.c_str());
    if (!demo.errors.empty()) return 1;
    reports::TDM& dm = *demo.dm;

    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    try {
        reports::TReport report(dm);
        if (!report.Load(fixture::kReportLabourMonth)) return 1;
        auto start = Clock::now();
        report.Run();
        const double run = seconds(Clock::now() - start);

        report::TCrpe crpe;
        report.SetupCrystal(crpe);
        crpe.ExportOptions.FileName = root.Path() + "/labour.doc";
        start = Clock::now();
        crpe.Execute();
        const double execute = seconds(Clock::now() - start);

        report::TCrpeExportOptions again = crpe.ExportOptions;
        again.FileName = root.Path() + "/again.doc";
        start = Clock::now();
        crpe.ExportDocument(again);
        const double exportOnly = seconds(Clock::now() - start);

        std::printf("report run: %.3f s\n", run);
        std::printf("Execute (data pass, layout of %d pages, Word export): %.3f s\n",
                    static_cast<int>(crpe.Document()->Pages().size()), execute);
        std::printf("the Word export alone: %.3f s\n", exportOnly);
        std::printf("ratio of Execute to the run: %.2f\n", execute / run);
        std::printf("ratio of the data pass and layout to the run: %.2f\n", (execute - exportOnly) / run);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
