/*
 * Turns terminal punch messages into 64-column text records ending in CR LF, and refuses messages
 * whose badge or date-time is not digits. It also adjusts outgoing commands for the terminal's
 * time and company name, reads the validation table widths from "9B" status records, and finds a
 * failed "AS05" status line. The Put helpers write into a fixed-size record and never go past
 * column 64.
 */
#include "poller/cmi/CmiRules.h"

#include <algorithm>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/FormatDateTime.h"
#include "poller/cmi/CmiFrames.h"
#include "poller/punch/TVmpoll.h"
#include "shared/cmi/CmiRecordText.h"

namespace poller::cmi {
namespace {

// Writes the text's characters from the position on, as far as the text reaches. The record is text: a
// control or non-ASCII character of the message is written as a blank.
void Put(std::string& record, size_t position, const std::string& text) {
    // Stopping at 64 keeps the CR LF at positions 64 and 65 intact.
    for (size_t i = 0; i < text.size() && position + i < 64; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        record[position + i] = c >= 0x20 && c < 0x7F ? text[i] : ' ';
    }
}

// A two-digit year as four: 19yy from 95, 20yy below; nothing unless both digits are there.
void PutYear(std::string& record, size_t position, const std::string& yy) {
    if (yy.size() < 2) return;
    // For example, "97" is written as "1997" and "05" as "2005"; text that does not parse counts
    // as 0 and gets "20".
    Put(record, position, (rtl::StrToIntDef(yy, 0) >= 95 ? "19" : "20") + yy.substr(0, 2));
}

// A yyMMdd value as yyyyMMdd.
void PutDate(std::string& record, size_t position, const std::string& value) {
    PutYear(record, position, value.substr(0, std::min<size_t>(2, value.size())));
    // The year fills four positions, and the next four characters of the value go right after it.
    if (value.size() > 2) Put(record, position + 4, value.substr(2, 4));
}

// A value without its leading zeros ("0" when nothing is left), right-aligned in 10; a longer one cut. A
// value the terminal did not send leaves the positions blank.
void PutValue(std::string& record, size_t position, const std::string& value) {
    if (value.empty()) return;
    size_t first = value.find_first_not_of('0');
    // For example, "000120" becomes seven blanks and "120", "0000" becomes "0", and a value with
    // more than 10 digits keeps its first 10.
    std::string digits = first == std::string::npos ? "0" : value.substr(first);
    if (digits.size() > 10) digits = digits.substr(0, 10);
    Put(record, position, std::string(10 - digits.size(), ' ') + digits);
}

}  // namespace

std::optional<std::string> RefusedPunch(const std::string& message) {
    // Only messages with 'P' as the second character are checked; any other message passes.
    if (message.size() < 2 || message[1] != 'P') return std::nullopt;
    const auto digits = [](const std::string& text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    };
    const std::string afterType = message.size() > 7 ? message.substr(7) : std::string();
    // The badge runs from the eighth character to the first RS and must be non-empty digits. An
    // empty date-time after US is refused too.
    if (!digits(afterType.substr(0, afterType.find(RS)))) return "BADGE IS NOT DIGITS";
    const size_t us = message.find(US);
    if (us != std::string::npos) {
        const size_t end = message.find(RS, us + 1);
        if (!digits(message.substr(us + 1, end == std::string::npos ? std::string::npos : end - us - 1)))
            return "DATE-TIME IS NOT DIGITS";
    }
    return std::nullopt;
}

// Returns nullopt for a message shorter than 7 characters or a type (characters 2 to 4) outside
// the switch. The record holds the record type at 0, the badge at 2, the year at 12, the rest of
// the date-time at 16, the transaction code at 24 and the values from 26.
std::optional<std::string> PunchRecord(const std::string& message, int termType, int termUsage, bool& accessRow) {
    accessRow = false;
    if (message.size() < 7) return std::nullopt;
    const int type = rtl::StrToIntDef(message.substr(2, 3), -1);
    const char* code = nullptr;
    switch (type) {
        case 1:
            code = "07";
            break;
        case 2:
            code = "06";
            break;
        case 3:
            code = "05";
            break;
        case 4:
            code = "01";
            break;
        case 5:
            code = "04";
            break;
        case 6:
            code = "03";
            break;
        case 50:
            code = "00";
            break;
        default:
            return std::nullopt;
    }

    std::string record(64, ' ');
    record += "\r\n";
    Put(record, 0, PunchRecordType(termType));

    const std::string afterType = message.size() > 7 ? message.substr(7) : std::string();
    const size_t badgeEnd = afterType.find(RS);
    std::string badge = afterType.substr(0, badgeEnd);
    // The badge is padded with zeros to 10 and only its last 10 characters are kept; for example,
    // "1234" becomes "0000001234".
    if (badge.size() < 10) badge = std::string(10 - badge.size(), '0') + badge;
    Put(record, 2, badge.substr(badge.size() - 10));

    // The date-time ends with its field: a short one leaves the rest of its positions blank.
    const size_t us = message.find(US);
    if (us != std::string::npos) {
        const size_t end = message.find(RS, us + 1);
        // At most 10 characters are taken: two for the year, and up to eight written from position
        // 16 through 23.
        const std::string when =
            message.substr(us + 1, std::min<size_t>(10, (end == std::string::npos ? message.size() : end) - us - 1));
        PutYear(record, 12, when.substr(0, std::min<size_t>(2, when.size())));
        if (when.size() > 2) Put(record, 16, when.substr(2));
    }

    std::string transaction = code;
    // For usage 0, the code's first character becomes '5'; for example, type 1 gives "57" instead
    // of "07".
    if (termUsage == 0) transaction[0] = '5';
    Put(record, 24, transaction);
    accessRow = termUsage == 0 && type == 50;

    // The fields after the badge, each a two-character tag and its value. The first field tagged "S…" (the
    // date-time) is no value field, wherever it stands; the others are numbered in order.
    const std::string rest = badgeEnd == std::string::npos ? std::string() : afterType.substr(badgeEnd);
    std::vector<std::string> fields;
    bool dateTimeSkipped = false;
    for (size_t at = rest.find(RS); at != std::string::npos;) {
        const size_t next = rest.find(RS, at + 1);
        const std::string field = rest.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        at = next;
        if (!dateTimeSkipped && !field.empty() && field[0] == 'S') {
            dateTimeSkipped = true;
            continue;
        }
        fields.push_back(field.size() > 2 ? field.substr(2) : std::string());
    }
    // Fields are numbered from 1; a field that is missing reads as empty, so PutValue leaves it
    // blank.
    auto field = [&fields](size_t n) { return n <= fields.size() ? fields[n - 1] : std::string(); };

    switch (type) {
        case 1:
        case 2:
        case 3:
            PutValue(record, 26, field(1));
            break;
        case 4:
            PutValue(record, 26, field(1));
            PutValue(record, 36, field(2));
            PutValue(record, 46, field(3));
            break;
        case 5:
            PutDate(record, 28, field(1));
            Put(record, 42, field(2).substr(0, 4));
            break;
        case 6:
            Put(record, 33, field(1).substr(0, 3));
            PutDate(record, 48, field(2));
            Put(record, 42, field(3).substr(0, 4));
            break;
        default:
            break;
    }
    return record;
}

// The offset is added, or subtracted when negative is set.
rtl::TDateTime ZoneTime(rtl::TDateTime now, double offset, bool negative) {
    return negative ? now - offset : now + offset;
}

std::optional<std::string> TerminalCommand(const std::string& command, const std::string& companyName,
                                           rtl::TDateTime terminalTime) {
    // A command whose first character is not in this set yields nullopt.
    if (command.empty() || std::string("0123456789BDLOST").find(command[0]) == std::string::npos) return std::nullopt;
    if (command == "T") return "T00" + rtl::FormatDateTime("yymmddhhnnss", terminalTime);
    // The company name goes only into an "8C050" command whose positions 5 to 20 are all blanks.
    // It is cut or padded to 16, so "ABC" is followed by 13 blanks.
    if (command.size() >= 21 && command.compare(0, 5, "8C050") == 0 && command.find_first_not_of(' ', 5) >= 21) {
        std::string name = companyName.substr(0, 16);
        name.resize(16, ' ');
        return command.substr(0, 5) + name + command.substr(21);
    }
    return command;
}

// Every table starts at -1. Each "9B" record longer than 10 characters gives the table number in
// characters 2 and 3 and the width in characters 9 and 10. Unknown table numbers are ignored, a
// later record for the same table overwrites an earlier one, and a width that does not parse
// becomes -1.
TValidationWidths ValidationWidths(const std::vector<std::string>& lines) {
    TValidationWidths widths;
    widths.fill(-1);
    for (const std::string& text : ::cmi::RecordTexts(lines)) {
        if (text.size() <= 10 || text.compare(0, 2, "9B") != 0) continue;
        int index = -1;
        switch (rtl::StrToIntDef(text.substr(2, 2), -1)) {
            case 1:
                index = vtJobs;
                break;
            case 2:
                index = vtDepartments;
                break;
            case 3:
                index = vtCostCenters;
                break;
            case 4:
                index = vtPayCodes;
                break;
            case 31:
                index = vtSupervisors;
                break;
            case 32:
                index = vtEmployees;
                break;
            default:
                break;
        }
        // Any negative width means the table is not supported, as -1 does.
        if (index >= 0) widths[static_cast<size_t>(index)] = std::max(rtl::StrToIntDef(text.substr(9, 2), -1), -1);
    }
    return widths;
}

bool IsBareFileName(const std::string& name) {
    // Rejects empty names, "." and "..", and any name containing a separator or a drive colon.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string::npos;
}

std::optional<std::string> FailedStatus(const std::vector<std::string>& statusLines) {
    for (const std::string& line : statusLines)
        if (line.compare(0, 4, "AS05") == 0 && (line.size() < 5 || line[4] != RS)) return line.substr(0, line.find(RS));
    return std::nullopt;
}

}  // namespace poller::cmi
