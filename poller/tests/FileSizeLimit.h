// A file system that fills: the test's body runs in a forked child under a file-size limit (RLIMIT_FSIZE),
// where a write past the limit is cut short or fails as on a full disk. The child meets the limit's signal
// (SIGXFSZ) either ignored by the test itself or as a program meets it: at its default until the program's
// start (ui::PreparePlatform) sets it up.
#pragma once

#include <sys/resource.h>

#include <functional>

namespace poller::testing {

enum class TFileSizeSignal {
    Ignored,       // the child ignores SIGXFSZ before the body runs
    ProgramStart,  // the child sets SIGXFSZ to its default and runs the programs' start
};

// Runs the body in a forked child under a limit of `bytes` per file; the answer is the body's exit code, 128 +
// the signal number when a signal ended the child, -1 when it could not be run.
int UnderFileSizeLimit(rlim_t bytes, TFileSizeSignal signal, const std::function<int()>& body);

// Inside the body: lifts the limit (the disk has room again).
void LiftFileSizeLimit();

}  // namespace poller::testing
