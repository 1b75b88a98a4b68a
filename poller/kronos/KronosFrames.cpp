#include "poller/kronos/KronosFrames.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/StringUtils.h"

namespace poller::kronos {
namespace {

std::string Check(const std::string& summed) {
    unsigned sum = 0;
    for (unsigned char c : summed) sum += c;
    sum %= 256;
    return {static_cast<char>(48 + sum / 16), static_cast<char>(48 + sum % 16)};
}

}  // namespace

std::string BuildFrame(char function, const std::string& data) {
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
    if (text.size() < 2) return false;
    const std::string check = text.substr(text.size() - 2);
    return Check(text.substr(0, text.size() - 2)) == check;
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
