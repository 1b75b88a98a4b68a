// One unattended recalculation that dies at a commit, for the tests of what a killed run leaves:
//     acrl_recalc_child <root> <commit>
// Under installation root <root> it recalculates every employee up to today as the accrual manager's
// "&Update Accruals To Today" does (the calculation driver with its commit groups), and kills itself with
// SIGKILL when its <commit>-th group is about to commit: the group's rows are all written, none is committed.
// <commit> 0 never kills. A run that ends prints the number of commits it made and exits 0 (2 when an
// employee's calculation logged an error).
#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "accruals/app/AccrualProgram.h"
#include "accruals/app/AcrlCalcRun.h"
#include "accruals/app/TfrmAccruals.h"
#include "accruals/app/TfrmAcrlCalc.h"
#include "accruals/app/tests/UnattendedSetup.h"
#include "platform/ui/Application.h"
#include "platform/ui/PlatformStart.h"

namespace {

// The commit group asks the writer's lock right before each commit.
class KilledAtCommit : public accruals::TfrmAccruals {
public:
    KilledAtCommit(accruals::AccrualProgram& program, int killAt) : TfrmAccruals(program), killAt_(killAt) {}
    bool WriterLockHeld(std::string& why) override {
        if (++commits == killAt_) std::raise(SIGKILL);
        why.clear();
        return true;
    }
    int commits = 0;

private:
    int killAt_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 64;
    setenv("HORALIS_ROOT", argv[1], 1);
    const int killAt = std::atoi(argv[2]);
    if (!ui::PreparePlatform("acrl_recalc_child", true)) return 65;
    QApplication qapp(argc, argv);
    ui::Application().SetUnattended(true);
    try {
        accruals::AccrualProgram program;
        KilledAtCommit frame(program, killAt);
        accruals::testing::SetUpAsUnattended(program, frame);
        accruals::TfrmAcrlCalc::UpdateAccrualsToToday(program.CalcRun());
        std::printf("%d\n", frame.commits);
        return program.CalcRun().errors == 0 ? 0 : 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "acrl_recalc_child: %s\n", error.what());
        return 1;
    }
}
