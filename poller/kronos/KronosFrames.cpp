/*
 * Builds and checks the clock frames laid out in KronosFrames.h, finds where the last frame of a
 * receive buffer begins, shortens employee commands to fit a frame's data, and maps a clock's
 * error text to a code and a message. BuildFrame and CheckFrame share Check, so a frame built here
 * with at most 99 data characters passes CheckFrame.
 */
#include "poller/kronos/KronosFrames.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/StringUtils.h"

namespace poller::kronos {
namespace {

// Worked: for the body "B010" the bytes sum to 66+48+49+48 = 211, so the check is 48+13 and 48+3,
// the characters '=' and '3'. Digit values 10 to 15 become ':' to '?'.
std::string Check(const std::string& summed) {
    unsigned sum = 0;
    for (unsigned char c : summed) sum += c;
    sum %= 256;
    return {static_cast<char>(48 + sum / 16), static_cast<char>(48 + sum % 16)};
}

}  // namespace

std::string BuildFrame(char function, const std::string& data) {
    // Taken modulo 100 to fit two digits, so 105 data characters would be sent as length 05.
    const size_t length = data.size() % 100;
    std::string body(1, function);
    body += static_cast<char>('0' + length / 10);
    body += static_cast<char>('0' + length % 10);
    body += data;
    return STX + body + Check(body) + ETX;
}

bool CheckFrame(const std::string& frame) {
    std::string text = frame;
    if (!text.empty() && text.front() == STX) text.erase(0, 1);
    if (!text.empty() && text.back() == ETX) text.pop_back();
    // Function, two length digits, the data they count, two check characters.
    if (text.size() < 5 || text[1] < '0' || text[1] > '9' || text[2] < '0' || text[2] > '9') return false;
    if (text.size() != 5 + static_cast<size_t>((text[1] - '0') * 10 + (text[2] - '0'))) return false;
    const std::string check = text.substr(text.size() - 2);
    return Check(text.substr(0, text.size() - 2)) == check;
}

size_t LastFrameStart(const std::string& buffer) {
    const size_t etx = buffer.rfind(ETX);
    if (etx == std::string::npos) return 0;
    const size_t stx = buffer.rfind(STX, etx);
    return stx == std::string::npos ? 0 : stx;
}

std::string EmployeeCommand(const std::string& employeeLine, size_t& nameKept) {
    nameKept = std::string::npos;
    std::string command = "11#" + employeeLine;
    if (command.size() <= kMaxFrameData) return command;
    // Without a '#' after the badge, find returns npos, and adding one wraps to 0, which the next
    // test catches.
    const size_t nameAt = command.find('#', 3) + 1;
    const size_t nameEnd = command.find('#', nameAt);
    if (nameAt == 0 || nameEnd == std::string::npos) return command;
    const size_t over = command.size() - kMaxFrameData;
    const size_t nameLength = nameEnd - nameAt;
    // Example: a 110-character command is 11 over, so a 20-character name keeps 9. A name no
    // longer than the excess is removed whole, and the command stays over the limit.
    nameKept = nameLength > over ? nameLength - over : 0;
    command.erase(nameAt + nameKept, nameLength - nameKept);
    return command;
}

void KronosError(const std::string& errorText, int& code, std::string& message) {
    code = 0;
    const size_t at = errorText.find("ERROR");
    if (at != std::string::npos)
        code = rtl::StrToIntDef(rtl::Trim(errorText.size() > 5 ? errorText.substr(5) : std::string()), 0);
    switch (code) {
        case 18:
            message = "WRONG MODE";
            break;
        case 19:
            message = "EMPLOYEE FILE FULL";
            break;
        case 22:
            message = "LIST FULL";
            break;
        case 23:
            message = "LIST SIZE=0";
            break;
        case 99:
            message = "ILLEGAL COMMAND";
            break;
        default:
            message = "UNDEFINED ERROR";
            break;
    }
}

}  // namespace poller::kronos
