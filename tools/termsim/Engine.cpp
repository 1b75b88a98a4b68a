/*
 * Writes transcript lines and formats terminal addresses for every simulator.
 */
#include "tools/termsim/Engine.h"

#include "platform/comm/TraceLog.h"

namespace termsim {

void TEngine::Note(const char* direction, const std::string& address, const std::string& what,
                   std::string_view bytes) const {
    // Without a transcript sink nothing is formatted.
    if (!transcript_) return;
    std::string line = std::string(direction) + " " + address + " " + what;
    if (!bytes.empty()) line += " " + comm::TTraceLog::Printable(bytes);
    transcript_(line);
}

std::string TEngine::Address(int address) {
    // -1 gives "--", 7 gives "07" and 12 gives "12".
    if (address < 0) return "--";
    return (address < 10 ? "0" : "") + std::to_string(address);
}

}  // namespace termsim
