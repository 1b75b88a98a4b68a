// The report program's windows in one process over a small installation: the main window, the wizard, the
// Profiles Explorer and the About box created as the program creates them, the boxes and modal forms
// answered by the scripted responder, the clock at 09:00 on the fixture's day.
#pragma once

#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Clock.h"
#include "platform/ui/GTestResponder.h"
#include "reports/app/ReportProgram.h"
#include "reports/core/tests/RunFixture.h"

namespace reports {

class TAboutBox;
class TDlgEditProp;
class TDlgReportExplore;
class TFormMain;
class TFormMDIChildReport;

namespace testing {

// Calls a function on every pass of the event loop (a zero timer), so that a test sees a long run's
// progress each time the run serves its messages.
class EveryPass {
public:
    explicit EveryPass(std::function<void()> action);
    ~EveryPass();

private:
    QTimer timer_;
};

class Vm6600Test : public RunTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the windows of a start with these parameters ("P" alone: the interactive program); the main
    // window is shown and the explorer it opens is answered with Cancel.
    void Open(std::vector<std::string> parameters = {"P"});
    // A profile of BOSS over `days` days from the fixture's day.
    int Days(int days, const std::string& name);
    // Registers the profile under name and creates its report window as Open's OK does.
    void Run(int repId, const std::string& name);
    TFormMDIChildReport* Window(int index) const;
    int Windows() const;
    // The enabled state of New, Open, Edit and Close, as "NOEC" with "-" for a disabled one.
    std::string Commands() const;
    int DailyRows(int repId);

    rtl::ManualClock clock{day + rtl::EncodeTime(9, 0, 0, 0)};
    rtl::ClockOverride useClock{clock};
    ui::TGTestResponder responder;
    std::unique_ptr<TReportProgram> program;
    TFormMain* main = nullptr;
    TAboutBox* about = nullptr;
    TDlgEditProp* wizard = nullptr;
    TDlgReportExplore* explorer = nullptr;
};

}  // namespace testing
}  // namespace reports
