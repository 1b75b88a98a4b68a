// Painting the table grid costs what the window shows, not what the grid holds: one full repaint
// of a 500 x 78 grid scrolled to its far corner against one of a grid that just fills the window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/ui/controls/Canvas.h"
#include "platform/ui/controls/TableGrid.h"

namespace {

// Shared by the Google Benchmark case and the ratio printed from main: the constructor builds the
// whole grid, and Paint renders it once. Draws counts each owner-draw call across every paint made
// with this setup.
struct GridSetup {
    ui::TableGrid grid;
    ui::TableCell cell;
    long draws = 0;

    GridSetup(int rows, int cols) {
        grid.resize(1000, 700);
        grid.SetRowCount(rows);
        grid.SetColCount(cols);
        grid.SetLockedRows(1);
        // The locked column count is the smaller of 16 and cols - 1. With 78 columns that gives
        // 16, and with 26 columns it also gives 16.
        grid.SetLockedCols(std::min(16, cols - 1));
        grid.SetDefaultColWidth(110);
        grid.SetDefaultRowHeight(40);
        // Columns 1 to 15 of the locked block are hidden, so only locked column 0 takes width. For
        // example, with cols 78 the loop runs c = 1 to 15.
        for (int c = 1; c < std::min(16, cols - 1); ++c) grid.SetColHidden(c, true);
        grid.OnGetCellData = [](int row, int col, std::any& data) { data = row * 1000 + col; };
        // Every cell the grid paints through this handler adds one to draws. It fills the cell,
        // writes two lines of text and sets done.
        cell.OnOwnerDraw = [this](ui::TableGrid&, ui::Canvas& canvas, const QRect& rect, int, int,
                                  const ui::CellAttributes& attributes, const std::any& data, bool& done) {
            ++draws;
            canvas.BrushColor = attributes.Color;
            canvas.FillRect(rect);
            canvas.TextOut(rect.x() + 4, rect.y() + 4, "07:00 - 15:30");
            // The any_cast needs OnGetCellData to have stored an int. Row 3, column 5 yields 3005.
            canvas.TextOut(rect.x() + 4, rect.y() + 20, QString::number(std::any_cast<int>(data)));
            done = true;
        };
        for (int c = 0; c < cols; ++c) grid.SetColumnCell(c, &cell);
        // Top row and left column are set to the counts themselves, one past the last index, which
        // asks for the far corner that the header says is measured.
        grid.SetTopRow(rows);
        grid.SetLeftCol(cols);
    }

    void Paint() {
        // A new image the size of the grid is made on each call, so every Paint is a full repaint
        // of the 1000 x 700 window.
        QImage image(grid.size(), QImage::Format_ARGB32);
        grid.render(&image);
    }
};

void BM_PaintScheduleGrid(benchmark::State& state) {
    GridSetup setup(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) setup.Paint();
    // The constructor does not paint, so draws holds only the timed paints. Dividing by the
    // iterations gives the cells drawn per repaint.
    state.counters["cells_per_paint"] = static_cast<double>(setup.draws) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PaintScheduleGrid)->Args({500, 78})->Args({18, 26})->Unit(benchmark::kMillisecond);

double SecondsPerPaint(int rows, int cols) {
    GridSetup setup(rows, cols);
    // One untimed paint goes before the 30 timed rounds, and their mean is returned in seconds.
    setup.Paint();
    const auto start = std::chrono::steady_clock::now();
    constexpr int kRounds = 30;
    for (int i = 0; i < kRounds; ++i) setup.Paint();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRounds;
}

}  // namespace

int main(int argc, char** argv) {
    // The last argument 0 keeps any QT_QPA_PLATFORM already set. This must run before QApplication
    // is constructed to take effect.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const double big = SecondsPerPaint(500, 78);
    const double small = SecondsPerPaint(18, 26);
    // A ratio near 1 means the large grid costs about what the small one does.
    std::printf("paint 500x78 / paint 18x26 (same window): %.2f\n", big / small);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
