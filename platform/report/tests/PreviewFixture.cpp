#include "platform/report/tests/PreviewFixture.h"

#include <QCoreApplication>
#include <QEvent>

#include "platform/ui/Application.h"
#include "platform/ui/Printer.h"

namespace report::testing {

namespace {

// Run 7's daily rows with the page line and the detail band's height given.
std::string DailyPages(const std::string& page, int detailHeight) {
    return R"(title "Daily hours"
)" + page + R"(
font "Liberation Sans" size 9
parameter Report number
table d "rttdly.btr" driving where d.RepId = ?Report
band pageheader height 14
    field reporttitle at 0 0 width 100 bold
band detail height )" +
           std::to_string(detailHeight) + R"(
    field d.EmpNo at 0 0 width 50
    field d.Date at 50 0 width 70 format "mm/dd/yyyy"
    field d.Hours div 60 & ":" & formatfloat("00", d.Hours mod 60) at 120 0 width 40 align right
band pagefooter height 12
    field "Page " & pagenumber & " of " & pagecount at 0 0 width 180 align center
)";
}

const std::string portrait = DailyPages("page size 200 260 margins 10 10 10 10", 30);
const std::string landscape = DailyPages("page size 140 200 landscape margins 10 10 10 10", 12);

}  // namespace

const char* const kPortraitPages = portrait.c_str();
const char* const kLandscapePages = landscape.c_str();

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

}  // namespace report::testing
