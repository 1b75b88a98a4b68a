/*
 * Builds the byte strings the host sends to CMI terminals and checks the frames it receives.
 * DataFrame places the address character and the frame check around the data. AcceptedMessage
 * reverses this on a receive buffer and returns the text between GS and the check. VisibleText
 * prepares messages for log lines.
 */
#include "poller/cmi/CmiFrames.h"

#include "platform/rtl/Exception.h"

namespace poller::cmi {

char AddressChar(int address) {
    if (address < 0 || address > 31) throw rtl::Exception("Invalid terminal address.");
    // For example, 10 gives ':', since the characters after '9' follow in code order.
    return static_cast<char>('0' + address);
}

char FrameCheck(const std::string& bytes) {
    unsigned char check = 0;
    for (const char c : bytes) check ^= static_cast<unsigned char>(c);
    // Setting 0x40 keeps the check byte out of the control range; for example, an XOR of 0x05
    // becomes 0x45, 'E'.
    return static_cast<char>(check | 0x40);
}

std::string SelectFrame(char address) { return std::string{EOT, '0', address, 'S', ETX}; }

std::string PollFrame(char address) { return std::string{EOT, '0', address, 'P', ETX}; }

std::string DataFrame(char address, const std::string& data) {
    // The address appears twice, after "0" and after "\J". The check covers everything from SOH up
    // to the last data byte and is added before ETX.
    std::string frame{SOH, '0', address, STX, '\\', 'J', address};
    frame += data;
    frame += FrameCheck(frame);
    frame += ETX;
    return frame;
}

std::string CommandData(const std::string& command) { return GS + command + RS; }

size_t NoiseBeforeFrame(const std::string& buffer) {
    const size_t soh = buffer.find(SOH);
    return soh == std::string::npos ? 0 : soh;
}

std::optional<std::string> AcceptedMessage(const std::string& buffer) {
    // The frame starts at SOH: what stands before it is noise and takes no part in the check.
    const size_t soh = buffer.find(SOH);
    if (soh == std::string::npos || buffer.find(STX, soh) == std::string::npos) return std::nullopt;
    const size_t etx = buffer.find(ETX, soh);
    if (etx == std::string::npos || etx == soh) return std::nullopt;
    const size_t checkAt = etx - 1;
    // The check byte is the one just before the first ETX after SOH, and it is compared with the
    // check of the bytes from SOH up to it.
    if (buffer[checkAt] != FrameCheck(buffer.substr(soh, checkAt - soh))) return std::nullopt;
    const size_t gs = buffer.find(GS, soh);
    // A checked frame without data after GS is still accepted and yields an empty message rather
    // than nullopt.
    if (gs == std::string::npos || gs >= checkAt) return std::string();
    return buffer.substr(gs + 1, checkAt - gs - 1);
}

std::string VisibleText(const std::string& message) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == RS)
            text += "<RS>";
        else if (c == US)
            text += "<US>";
        else if (c == GS)
            text += "<GS>";
        else if (byte < 0x20 || byte == 0x7F)
            text += std::string("<") + digits[byte >> 4] + digits[byte & 0x0F] + ">";
        else
            text += c;
    }
    return text;
}

}  // namespace poller::cmi
