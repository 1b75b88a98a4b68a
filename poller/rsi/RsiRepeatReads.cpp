#include "poller/rsi/RsiRepeatReads.h"

#include "platform/win/IniFile.h"

namespace poller {

namespace {

constexpr const char* kSection = "Owed Events";

std::string Key(int32_t locId, int address) {
    return "Location " + std::to_string(locId) + " Reader " + std::to_string(address);
}

}  // namespace

bool TRsiRepeatReads::Owed(int32_t locId, int address) const {
    return win::TIniFile(file_).ReadBool(kSection, Key(locId, address), false);
}

void TRsiRepeatReads::SetOwed(int32_t locId, int address, bool owed) {
    win::TIniFile file(file_);
    if (owed)
        file.WriteBool(kSection, Key(locId, address), true);
    else if (file.ValueExists(kSection, Key(locId, address)))
        file.DeleteKey(kSection, Key(locId, address));
}

}  // namespace poller
