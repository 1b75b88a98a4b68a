/*
 * The test body runs in a forked child with the soft RLIMIT_FSIZE lowered, and its end comes back
 * as an exit code. The hard limit is left as it was, so LiftFileSizeLimit can raise the soft limit
 * back to it inside the body.
 */
#include "poller/tests/FileSizeLimit.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "platform/ui/PlatformStart.h"

namespace poller::testing {

int UnderFileSizeLimit(rlim_t bytes, TFileSizeSignal signal, const std::function<int()>& body) {
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t pid = ::fork();
    if (pid == 0) {
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG and the process keeps
        // running.
        if (signal == TFileSizeSignal::Ignored) {
            std::signal(SIGXFSZ, SIG_IGN);
        } else {
            std::signal(SIGXFSZ, SIG_DFL);
            if (!ui::PreparePlatform("poller test", true)) ::_exit(91);
        }
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        // Exit codes 91 and 90 mark a failed program start and a failed limit change.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(90);
        const int code = body();
        // _exit skips the stdio flush, so the buffers are flushed here.
        std::fflush(nullptr);
        ::_exit(code);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    // For example, a child killed by signal 9 gives 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void LiftFileSizeLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace poller::testing
