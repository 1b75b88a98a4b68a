#include "reports/app/tests/Vm6600Fixture.h"

#include <QAction>
#include <QApplication>

#include "platform/rtl/DayNumbers.h"
#include "platform/ui/Application.h"
#include "platform/ui/controls/MdiFrame.h"
#include "reports/app/About.h"
#include "reports/app/ChildWin.h"
#include "reports/app/Main.h"
#include "reports/app/ReportDialog.h"
#include "reports/core/IProperties.h"
#include "reports/wizard/DlgEditProp.h"
#include "shared/UserIdScramble.h"

namespace reports::testing {

EveryPass::EveryPass(std::function<void()> action) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, std::move(action));
    timer_.start();
}

EveryPass::~EveryPass() = default;

void Vm6600Test::SetUp() {
    RunTest::SetUp();
    Install().Table("SYS_ACCESS").Text("UserId", shared::ToAngou("ADMIN")).Integer("AcsLevel", 9).Post();
    // Two employees with punches on three days.
    for (const char* empNo : {"1001", "1002"}) {
        emp = empNo;
        Member(empNo);
        for (int d = 0; d < 3; ++d) {
            Punch(1, 480, "", 0, 0, "", day + d);
            Punch(2, 960, "", 0, 0, "", day + d);
        }
    }
    emp = kEmp;
}

void Vm6600Test::TearDown() {
    ui::TApplication& app = ui::Application();
    app.OnException = nullptr;
    app.Reset();
    program.reset();
    QApplication::processEvents();
    RunTest::TearDown();
}

void Vm6600Test::Open(std::vector<std::string> parameters) {
    TDM& module = Running();
    program = std::make_unique<TReportProgram>(module, std::move(parameters));
    program->printers = [] { return std::vector<std::string>{"Office"}; };
    ui::TApplication& app = ui::Application();
    app.SetTitle(kProgramTitle);
    app.CreateForm(main, *program);
    app.CreateForm(about, main);
    main->AboutBox = about;
    if (!program->Interactive()) return;
    app.OnException = [this](const std::exception& error) { main->AppEventsException(error); };
    app.CreateForm(wizard, module, main, program->printers);
    program->wizard = wizard;
    app.CreateForm(explorer, *program, main);
    program->explorer = explorer;
    responder.AnswerModal("TDlgReportExplore", ui::mrCancel);
    main->Show();
    QApplication::processEvents();
}

int Vm6600Test::Days(int days, const std::string& name) {
    Properties p = BaseProfile();
    p[prop::kIntervalLast] = {std::to_string(rtl::DateTimeToDayNumber(day + days - 1))};
    p[prop::kTitle] = {name};
    p[prop::kInformationType] = {"1"};
    return Profile(p, "BOSS", name);
}

void Vm6600Test::Run(int repId, const std::string& name) {
    ASSERT_GE(program->reports.RegisterReport(repId, name), 0) << name;
    main->CreateReportWindow();
}

TFormMDIChildReport* Vm6600Test::Window(int index) const { return main->ReportWindow(index); }

int Vm6600Test::Windows() const { return main->ReportWindowCount(); }

std::string Vm6600Test::Commands() const {
    std::string state;
    const std::pair<QAction*, char> actions[] = {{main->ActionReportNew, 'N'},
                                                 {main->ActionReportOpen, 'O'},
                                                 {main->ActionReportEdit, 'E'},
                                                 {main->ActionReportClose, 'C'}};
    for (const auto& [action, letter] : actions) state += action->isEnabled() ? letter : '-';
    return state;
}

int Vm6600Test::DailyRows(int repId) { return Count(Running().tbTableRPT_TIMECARD_DAILY, repId); }

}  // namespace reports::testing
