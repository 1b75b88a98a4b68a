// Which hand readers owe the poller an event. A data-log read that fails after its first call may have taken
// an event off the reader (the reader sent it, the line lost it); the reader keeps that answer for the repeat
// flag. So the next read of that reader starts with the repeat flag and the event comes back once. The memory
// is a file of the program folder ("rsirepeat.ini", section "Owed Events", one key per reader of a location),
// so that it outlives the process: the next poll may be the next unattended run.
#pragma once

#include <cstdint>
#include <string>

namespace poller {

inline constexpr const char* kRsiRepeatFile = "rsirepeat.ini";

class TRsiRepeatReads {
public:
    // `file`: the memory's path as the program gives it (the program folder and kRsiRepeatFile).
    explicit TRsiRepeatReads(std::string file) : file_(std::move(file)) {}

    bool Owed(int32_t locId, int address) const;
    // Raises win::EIniFileException when the memory cannot be written.
    void SetOwed(int32_t locId, int address, bool owed);

private:
    std::string file_;
};

}  // namespace poller
