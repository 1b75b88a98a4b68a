// Test helper for the concurrent-writer tests: forks `writers` processes, each running write(w) and ending
// with status 0, or 1 when it raised, then expects every one of them to have ended with status 0.
// Call it under ASSERT_NO_FATAL_FAILURE so that a failed fork or wait ends the test.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace wintest {

inline void RunForkedWriters(int writers, const std::function<void(int)>& write) {
    std::vector<pid_t> children;
    for (int w = 0; w < writers; ++w) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int status = 0;
            try {
                write(w);
            } catch (...) {
                status = 1;
            }
            _exit(status);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

}  // namespace wintest
