#include "platform/btrieve/BusyWait.h"

#include <chrono>
#include <cstdint>
#include <thread>

namespace btrieve {
namespace {

using Clock = std::chrono::steady_clock;

// The start of the wait under way: a connection is used by one thread at a time, and its handler's calls
// for one lock run one after another (count 0 starts them).
thread_local Clock::time_point waitStart;

int BusyHandler(void* timeout, int count) {
    const auto now = Clock::now();
    if (count == 0) waitStart = now;
    const auto limit = std::chrono::milliseconds(reinterpret_cast<intptr_t>(timeout));
    if (now - waitStart >= limit) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

}  // namespace

void SetBusyWait(sqlite3* db, int timeoutMs) {
    if (timeoutMs <= 0)
        sqlite3_busy_handler(db, nullptr, nullptr);
    else
        sqlite3_busy_handler(db, BusyHandler, reinterpret_cast<void*>(static_cast<intptr_t>(timeoutMs)));
}

}  // namespace btrieve
