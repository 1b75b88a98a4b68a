#include "platform/report/tests/PreviewFixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <cstdio>

#include "platform/ui/Application.h"
#include "platform/ui/Printer.h"

namespace report::testing {

const char* const kPortraitPages = R"(title "Daily hours"
page size 200 260 margins 10 10 10 10
font "Liberation Sans" size 9
parameter Report number
table d "rttdly.btr" driving where d.RepId = ?Report
band pageheader height 14
    field reporttitle at 0 0 width 100 bold
band detail height 30
    field d.EmpNo at 0 0 width 50
    field d.Date at 50 0 width 70 format "mm/dd/yyyy"
    field d.Hours div 60 & ":" & formatfloat("00", d.Hours mod 60) at 120 0 width 40 align right
band pagefooter height 12
    field "Page " & pagenumber & " of " & pagecount at 0 0 width 180 align center
)";

const char* const kLandscapePages = R"(title "Daily hours"
page size 140 200 landscape margins 10 10 10 10
font "Liberation Sans" size 9
parameter Report number
table d "rttdly.btr" driving where d.RepId = ?Report
band pageheader height 14
    field reporttitle at 0 0 width 100 bold
band detail height 12
    field d.EmpNo at 0 0 width 50
    field d.Date at 50 0 width 70 format "mm/dd/yyyy"
    field d.Hours div 60 & ":" & formatfloat("00", d.Hours mod 60) at 120 0 width 40 align right
band pagefooter height 12
    field "Page " & pagenumber & " of " & pagecount at 0 0 width 180 align center
)";

void PreviewTest::SetUp() {
    ui::Application().Reset();
    ui::Printer().Reset();
}

void PreviewTest::TearDown() {
    // Windows closed during the test are deleted before the next one starts.
    ui::Application().ProcessMessages();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui::Application().Reset();
    ui::Printer().Reset();
}

std::string RunTool(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    return out;
}

}  // namespace report::testing
