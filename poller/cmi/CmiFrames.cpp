#include "poller/cmi/CmiFrames.h"

#include "platform/rtl/Exception.h"

namespace poller::cmi {

char AddressChar(int address) {
    if (address < 0 || address > 31) throw rtl::Exception("Invalid terminal address.");
    return static_cast<char>('0' + address);
}

char FrameCheck(const std::string& bytes) {
    unsigned char check = 0;
    for (const char c : bytes) check ^= static_cast<unsigned char>(c);
    return static_cast<char>(check | 0x40);
}

std::string SelectFrame(char address) { return std::string{EOT, '0', address, 'S', ETX}; }

std::string PollFrame(char address) { return std::string{EOT, '0', address, 'P', ETX}; }

std::string DataFrame(char address, const std::string& data) {
    std::string frame{SOH, '0', address, STX, '\\', 'J', address};
    frame += data;
    frame += FrameCheck(frame);
    frame += ETX;
    return frame;
}

std::string CommandData(const std::string& command) { return GS + command + RS; }

std::optional<std::string> AcceptedMessage(const std::string& buffer) {
    if (buffer.find(SOH) == std::string::npos || buffer.find(STX) == std::string::npos) return std::nullopt;
    const size_t etx = buffer.find(ETX);
    if (etx == std::string::npos || etx == 0) return std::nullopt;
    const size_t checkAt = etx - 1;
    if (buffer[checkAt] != FrameCheck(buffer.substr(0, checkAt))) return std::nullopt;
    const size_t gs = buffer.find(GS);
    if (gs == std::string::npos || gs >= checkAt) return std::string();
    return buffer.substr(gs + 1, checkAt - gs - 1);
}

}  // namespace poller::cmi
