/*
 * Turns CmiSettings into the text records of a terminal application and reads such records back
 * into the settings. BuildApplication writes, in order: fixed header records, the validation
 * tables some enabled prompt uses, display settings, the fixed prompts, one prompt chain per
 * enabled key, the main prompt, and the option records. ReadApplication passes each record from
 * RecordTexts to ParseRecord, which picks the option, setting, prompt or table parser by the first
 * character. Each parser changes only what its record carries and returns false for a record it
 * cannot read.
 */
#include "shared/cmi/CmiApplication.h"

#include <algorithm>
#include <cstdint>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/StringUtils.h"
#include "shared/cmi/CmiRecordText.h"

namespace cmi {

namespace {

// Placed between a message text and its number in the message records; 30 is the ASCII
// record-separator code.
constexpr char kRecordSeparator = 30;

// The number in text, or fallback when it is none.
int Number(const std::string& text, int fallback) {
    int value = fallback;
    rtl::TryStrToInt(text, value);
    return value;
}

std::string ZeroPadded(int64_t value, size_t width) {
    std::string digits = std::to_string(value);
    // This only pads: a number wider than width, such as 123456 at width 5, keeps all six digits.
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

// A double quote would end the record and a control character would split its line: both become blanks.
std::string RecordSafe(const std::string& text) {
    // Replaces characters one for one, so the text keeps its length and its place in a fixed-width
    // record.
    std::string safe = text;
    for (char& c : safe)
        if (c == '"' || static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
    return safe;
}

// An entry length in a prompt: the field's number (9 when it is none), with a leading zero below 10.
std::string PromptLength(const std::string& text) {
    const int length = Number(text, 9);
    // Example: "5" gives "05", "12" gives "12", and text with no number gives "09".
    return length < 10 ? "0" + rtl::IntToStr(length) : rtl::IntToStr(length);
}

// A prompt record: number, text, entry length, entry type, source, next prompt, key digit, mark and
// validation table (blank when empty).
std::string PromptRecord(int number, const std::string& text, const std::string& length, char type, char source,
                         int next, char key, char mark, const std::string& validation) {
    // The fields take 2+3+16+2+1+1+3+1+1+2+1 characters, 33 in all when the text fits in 16 and
    // the length has two characters. ParsePrompt reads them back at these offsets and needs more
    // than 32 characters.
    return "8C" + ZeroPadded(number, 3) + PadRight(RecordSafe(text), 16) + length + type + source +
           ZeroPadded(next, 3) + key + mark + (validation.empty() ? std::string("  ") : validation) + " ";
}

// A validation table record: the entry length limited to 1..maxLength, the count to 1..99999 and the
// size (entry length, plus 3 for employees, times count) to 1..99999.
std::string TableRecord(const char* table, const std::string& lengthText, int maxLength, const std::string& countText,
                        bool employees) {
    // Text with no number gives -1, which the clamp raises to 1. Example: jobs of length 9 and
    // count 200 give size 1800; employees with badge length 9 and count 100 give size 12 * 100 =
    // 1200.
    const int length = std::clamp(Number(lengthText, -1), 1, maxLength);
    const int count = std::clamp(Number(countText, -1), 1, 99999);
    // The product is taken in 64 bits so it cannot overflow before the clamp. A size cut to 99999
    // no longer divides back to the count: 12 * 10000 reads back as 8333.
    const int64_t size = std::clamp<int64_t>(static_cast<int64_t>(employees ? length + 3 : length) * count, 1, 99999);
    return std::string("9B") + table + ZeroPadded(size, 5) + ZeroPadded(length, 2) + "00050 ";
}

// A prompt counts only while its key is enabled; at() throws std::out_of_range when the key has
// fewer prompts.
bool Uses(const CmiKey& key, int prompt) { return key.enabled && key.prompts.at(prompt).validate; }

// The date and time mode: 0 nothing, 1/2 time in 12/24-hour form, 3/4 date and 12/24-hour time.
char DisplayMode(const CmiSettings& s) {
    // A date without a time counts as 0, so ParseSetting reads such a setting back with both
    // turned off.
    if (s.date && s.time) return s.hour24 ? '4' : '3';
    if (s.time) return s.hour24 ? '2' : '1';
    return '0';
}

void AppendKey(std::vector<std::string>& records, const CmiSettings& s, int n) {
    const CmiKey& key = s.keys[n];
    const char digit = static_cast<char>('0' + n);
    const std::string badge = PromptLength(s.badgeLen);
    auto source = [&](const CmiPrompt& prompt) { return SourceCode(prompt.source, s.magstripe); };
    auto validation = [](const CmiPrompt& prompt, const char* table) {
        return prompt.validate ? std::string(table) : std::string();
    };
    const CmiPrompt& first = key.prompts.at(0);
    // F0 has only its badge prompt, which goes on to the fixed prompt 059.
    if (n == 0) {
        records.push_back(
            PromptRecord(0, first.label, badge, 'B', source(first), 59, '0', 'Y', validation(first, "32")));
        records.push_back("1C000004");
        return;
    }
    // A key's later prompts are numbered 100 + 10 * n + place, starting at place 1, so F4 starts
    // at 141. A supervisor prompt takes the first number and shifts the rest up by one;
    // ParsePrompt recognises it by its text, not its number.
    int counter = 100 + 10 * n + 1;
    records.push_back(
        PromptRecord(n, first.label, badge, 'B', source(first), counter, digit, ' ', validation(first, "32")));
    if (key.restricted) {
        records.push_back(PromptRecord(counter, s.supervisor.label, badge, 'B', source(s.supervisor), counter + 1, 'S',
                                       ' ', validation(s.supervisor, "31")));
        ++counter;
    }
    const std::vector<CmiPrompt>& p = key.prompts;
    switch (n) {
        case 1:
        case 2:
        case 3: {
            // F1, F2 and F3 add one prompt each, for job, department and cost center respectively.
            // That prompt goes on to the idle prompt 051, as the last prompt of every chain except
            // F0's does.
            const std::string& length = n == 1 ? s.jobLen : n == 2 ? s.deptLen : s.ccLen;
            const char* table = n == 1 ? "01" : n == 2 ? "02" : "03";
            records.push_back(PromptRecord(counter, p[1].label, PromptLength(length), 'B', source(p[1]), 51, digit, ' ',
                                           validation(p[1], table)));
            // Written only for an unrestricted key under lock-in; for example, F2 gives
            // "1C002002".
            if (s.lockin && !key.restricted) records.push_back("1C00" + std::string(1, digit) + "002");
            break;
        }
        case 4:
            // F4 asks for cost center, department and job in that order, against tables 03, 02 and
            // 01. This is why BuildApplication's table conditions pair tables 01, 02 and 03 with
            // F4's prompts 3, 2 and 1.
            records.push_back(PromptRecord(counter, p[1].label, PromptLength(s.ccLen), 'B', source(p[1]), counter + 1,
                                           digit, ' ', validation(p[1], "03")));
            records.push_back(PromptRecord(counter + 1, p[2].label, PromptLength(s.deptLen), 'B', source(p[2]),
                                           counter + 2, digit, ' ', validation(p[2], "02")));
            records.push_back(PromptRecord(counter + 2, p[3].label, PromptLength(s.jobLen), 'B', source(p[3]), 51,
                                           digit, ' ', validation(p[3], "01")));
            if (s.lockin && !key.restricted) records.push_back("1C004002");
            break;
        case 5:
            // F5's two prompts have fixed lengths, type '2', keyboard source and no table.
            records.push_back(PromptRecord(counter, p[1].label, "06", '2', '0', counter + 1, digit, ' ', ""));
            records.push_back(PromptRecord(counter + 1, p[2].label, "04", '2', '0', 51, digit, ' ', ""));
            break;
        case 6:
            // F6 takes a three-character pay code checked against table 04, then two fixed entries
            // like F5's.
            records.push_back(PromptRecord(counter, p[1].label, "03", 'B', source(p[1]), counter + 1, digit, ' ',
                                           validation(p[1], "04")));
            records.push_back(PromptRecord(counter + 1, p[2].label, "06", '2', '0', counter + 2, digit, ' ', ""));
            records.push_back(PromptRecord(counter + 2, p[3].label, "04", '2', '0', 51, digit, ' ', ""));
            break;
    }
}

// The main prompt and the keys F0 to F6, which the key conditions of the tables run over.
template <class Test>
bool AnyKey(const CmiSettings& s, Test test) {
    // The main prompt counts as a key here, so validating it on its own is enough to bring in the
    // employees' table.
    return test(s.main) || std::any_of(s.keys.begin(), s.keys.end(), test);
}

// Codes 1 and 2 both mean a badge and differ only in magstripe, which is a single setting for the
// whole application, so the last badge prompt read decides it for all. An unknown code, such as
// the main prompt's D, leaves the prompt unchanged.
void ApplySource(char code, CmiPrompt& prompt, CmiSettings& s) {
    switch (code) {
        case '0':
            prompt.source = PromptSource::Keyboard;
            break;
        case '1':
            prompt.source = PromptSource::Badge;
            s.magstripe = false;
            break;
        case '2':
            prompt.source = PromptSource::Badge;
            s.magstripe = true;
            break;
        case '9':
            prompt.source = PromptSource::Both;
            break;
        default:
            break;
    }
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

bool ParseOption(const std::string& r, CmiSettings& s) {
    if (Contains(r, "2E")) return true;
    if (r.size() < 6) return false;
    int number = 0;
    // The offsets given to rtl::Copy count from 1 and match the layouts BuildApplication writes;
    // characters 3 to 5 hold the option number after "2C".
    if (!rtl::TryStrToInt(rtl::Copy(r, 3, 3), number)) return false;
    // "2C002LO01" sets lockin; any other text at characters 6 and 7 clears it.
    if (number == 2) s.lockin = rtl::Copy(r, 6, 2) == "LO";
    // The access value is stored times 100 from character 11 on, so "2C008DO01A1500" reads back as
    // 15.
    if (number == 8 && Contains(r, "DO01")) s.mainAccess = rtl::IntToStr(Number(rtl::Copy(r, 11), 0) / 100);
    return true;
}

bool ParseSetting(const std::string& r, CmiSettings& s) {
    const char kind = r.size() > 1 ? r[1] : '\0';
    // Kinds A, D, E and F are accepted without reading; of kind C, only subtypes 02 and 08 change
    // settings.
    if (kind == 'A' || kind == 'D' || kind == 'E' || kind == 'F') return true;
    if (kind != 'C' || r.size() < 4) return false;
    int subtype = 0;
    if (!rtl::TryStrToInt(rtl::Copy(r, 3, 2), subtype)) return false;
    if (subtype == 1 || (subtype >= 3 && subtype <= 7) || (subtype >= 9 && subtype <= 13)) return true;
    if (subtype == 8) {
        if (r.size() < 5) return false;
        // The label is everything from character 5 on, including any padding written with it.
        s.dwnLabel = rtl::Copy(r, 5);
        return true;
    }
    if (subtype != 2 || r.size() < 6) return false;
    switch (r[5]) {
        case '0':
            s.date = false;
            s.time = false;
            break;
        case '1':
        case '2':
            s.date = false;
            s.time = true;
            s.hour24 = r[5] == '2';
            break;
        case '3':
        case '4':
            s.date = true;
            s.time = true;
            s.hour24 = r[5] == '4';
            break;
        default:
            return false;
    }
    // The hour choice is offered only while a time is shown.
    s.hourChoiceEnabled = s.time;
    return true;
}

bool ParsePrompt(const std::string& r, CmiSettings& s) {
    if (r == "8E") return true;  // clears the prompts before the file's own
    // A full prompt record has 33 characters; a shorter one cannot hold the validation field at
    // characters 31 and 32.
    if (r.size() <= 32) return false;
    int number = 0;
    if (!rtl::TryStrToInt(rtl::Copy(r, 3, 3), number)) return false;
    const std::string text = rtl::Copy(r, 6, 16);
    int length = 0;
    // A length that cannot be read leaves the length settings as they were, but the rest of the
    // prompt is still read.
    const bool lengthRead = rtl::TryStrToInt(rtl::Copy(r, 22, 2), length);
    // A negative length would be written back as "0-5", breaking the prompt layout.
    if (lengthRead && (length < 0 || length > 99)) return false;
    const char source = r[24];
    // Any non-blank character at 31 marks the prompt validated; the table number itself is kept
    // only for the main prompt.
    const bool validate = r[30] != ' ';
    auto apply = [&](CmiPrompt& prompt) {
        ApplySource(source, prompt, s);
        prompt.validate = validate;
    };
    auto setLength = [&](std::string& field) {
        if (lengthRead) field = rtl::IntToStr(length);
    };

    // Numbers 0 to kKeyCount - 1 are the keys' first prompts, and reading one enables its key.
    // Nothing here disables a key, so a key the file leaves out keeps the enabled state it already
    // had.
    if (number >= 0 && number < kKeyCount) {
        s.keys[number].enabled = true;
        apply(s.keys[number].prompts.at(0));
        return true;
    }
    if (number == 50) {
        // The file's own main prompt text (the company name it was written with, or blanks for the poller
        // to fill in at download) replaces the proposed one.
        s.main.prompts.at(0).label = text;
        setLength(s.badgeLen);
        ApplySource(source, s.main.prompts.at(0), s);
        s.main.prompts.at(0).validate = rtl::Copy(r, 31, 2) == "32";
        return true;
    }
    // The fixed prompts: the idle prompt 051, the prompt after an F0 entry 059 and the access prompt 090 carry
    // nothing of their own (the access time stands in its option record).
    if (number == 51 || number == 59 || number == 90) return true;

    // Example: 132 gives n 3 and place 2, while 120 (place 0) and 171 (n 7) are refused. The tests
    // run left to right, so kKeyPrompts is indexed only with n from 1 to 6.
    const int n = (number - 100) / 10;
    const int place = number - 100 - 10 * n;  // 1 for the prompt after the first one
    if (number < 111 || n > 6 || place < 1 || place > kKeyPrompts[n]) return false;
    CmiKey& key = s.keys[n];
    // A text containing "Supervisor" marks the key restricted and sets the shared supervisor
    // prompt, whatever the record's number.
    if (Contains(text, "Supervisor")) {
        key.restricted = true;
        apply(s.supervisor);
        return true;
    }
    switch (n) {
        case 1:
        case 2:
        case 3:
            setLength(n == 1 ? s.jobLen : n == 2 ? s.deptLen : s.ccLen);
            apply(key.prompts.at(1));
            return true;
        case 4: {
            bool known = false;
            // F4's prompts are told apart by their text, not their place; a text naming none of
            // the three words is unreadable.
            if (Contains(text, "CostCenter")) {
                setLength(s.ccLen);
                apply(key.prompts.at(1));
                known = true;
            }
            if (Contains(text, "Department")) {
                setLength(s.deptLen);
                apply(key.prompts.at(2));
                known = true;
            }
            if (Contains(text, "Job")) {
                setLength(s.jobLen);
                apply(key.prompts.at(3));
                known = true;
            }
            return known;
        }
        case 5:
            // F5's prompts carry no settings and are only recognised by their text.
            return Contains(text, "Date") || Contains(text, "Time");
        default:
            if (Contains(text, "Pay Code")) {
                // The pay-code prompt always takes three characters; the pay-code length stands in its table.
                apply(key.prompts.at(1));
                return true;
            }
            // Only F6 reaches this case, because n is 1 to 6 here.
            return Contains(text, "Date") || Contains(text, "Hours");
    }
}

// The validation tables a file can hold: the entry length an unreadable one counts as, and the settings a
// table record sets (the supervisors' table sets no length: the supervisor is badged in).
struct TableFields {
    int number;
    int defaultLength;
    // Member pointers to the settings that a table's count and entry length are written into.
    std::string CmiSettings::*count;
    std::string CmiSettings::*length;
};
constexpr TableFields kTables[] = {
    {1, 9, &CmiSettings::maxJobs, &CmiSettings::jobLen},
    {2, 10, &CmiSettings::maxDepts, &CmiSettings::deptLen},
    {3, 9, &CmiSettings::maxCCs, &CmiSettings::ccLen},
    {4, 3, &CmiSettings::maxPayCodes, &CmiSettings::payCodeLen},
    {31, 3, &CmiSettings::maxSuper, nullptr},
    {32, 3, &CmiSettings::maxEmps, &CmiSettings::badgeLen},
};

bool ParseTable(const std::string& r, CmiSettings& s) {
    const char kind = r.size() > 1 ? r[1] : '\0';
    if (kind < 'A' || kind > 'F') return false;
    if (kind != 'B') return true;
    if (r.size() < 4) return false;
    int number = 0;
    if (!rtl::TryStrToInt(rtl::Copy(r, 3, 2), number)) return false;
    const auto* table = std::find_if(std::begin(kTables), std::end(kTables),
                                     [number](const TableFields& fields) { return fields.number == number; });
    if (table == std::end(kTables)) return false;
    // A known table record too short to hold size and length is accepted and changes nothing.
    if (r.size() < 12) return true;
    const int length = Number(rtl::Copy(r, 10, 2), table->defaultLength);
    // A length of 0 cannot divide the size; a negative one cannot stand in a prompt.
    if (length < 1 || length > 99) return false;
    // An employee's entry holds three characters more than the badge.
    const int divisor = number == 32 ? length + 3 : length;
    // A size that cannot be read falls back to twice the divisor, so the count reads as 2.
    // Example: table 32 with size 1200 and length 9 divides by 12 and gives count 100.
    const int size = Number(rtl::Copy(r, 5, 5), 2 * divisor);
    s.*table->count = rtl::IntToStr(size / divisor);
    // Table 31 has no length member, so its length is used only to divide the size.
    if (table->length) s.*table->length = rtl::IntToStr(length);
    return true;
}

}  // namespace

// The inverse of ApplySource: a badge source writes 2 or 1 according to the shared magstripe
// setting.
char SourceCode(PromptSource source, bool magstripe) {
    switch (source) {
        case PromptSource::Keyboard:
            return '0';
        case PromptSource::Both:
            return '9';
        default:
            return magstripe ? '2' : '1';
    }
}

std::vector<std::string> BuildApplication(const CmiSettings& s) {
    // These header records and the E records after them are fixed; ParseRecord accepts each of
    // them without reading it.
    std::vector<std::string> records{"L", "S05", "D00Program Mode    "};
    for (const char* e : {"0E", "9E", "8E", "7E", "6E", "5E", "4E", "3E", "2E", "1E"}) records.emplace_back(e);
    records.emplace_back("7B001");

    const CmiKey* k = s.keys.data();
    // A table is written only when some enabled key validates the prompt that uses it.
    if (Uses(k[1], 1) || Uses(k[4], 3)) records.push_back(TableRecord("01", s.jobLen, 9, s.maxJobs, false));
    if (Uses(k[2], 1) || Uses(k[4], 2)) records.push_back(TableRecord("02", s.deptLen, 10, s.maxDepts, false));
    if (Uses(k[3], 1) || Uses(k[4], 1)) records.push_back(TableRecord("03", s.ccLen, 9, s.maxCCs, false));
    if (Uses(k[6], 1)) records.push_back(TableRecord("04", s.payCodeLen, 3, s.maxPayCodes, false));
    // The supervisors' table takes the badge length and is needed only while some enabled key, the
    // main prompt included, is restricted.
    if (s.supervisor.validate && AnyKey(s, [](const CmiKey& key) { return key.enabled && key.restricted; }))
        records.push_back(TableRecord("31", s.badgeLen, 9, s.maxSuper, false));
    if (AnyKey(s, [](const CmiKey& key) { return Uses(key, 0); }))
        records.push_back(TableRecord("32", s.badgeLen, 9, s.maxEmps, true));

    // The mode is written both in the display setting and in F0's option record below.
    const char mode = DisplayMode(s);
    records.emplace_back("6C01205020500101050");
    records.push_back(std::string("6C022") + mode);
    records.emplace_back("6C061110");
    records.push_back("6C08" + PadRight(RecordSafe(s.dwnLabel), 5));
    records.emplace_back("6C100 ");
    records.emplace_back("6C09A0321A1321A3321B0321B1321");
    records.emplace_back("6C0720001000000");
    records.emplace_back("6C110");

    records.push_back(std::string("7C100ID ACCEPTED     ") + kRecordSeparator + "01");
    if (s.lockin) records.push_back(std::string("7C024LOCKOUT         ") + kRecordSeparator + "02");

    // The fixed prompts 051 and 059 both go back to the main prompt 050; ParsePrompt skips them.
    records.push_back(PromptRecord(51, "", "00", '3', ' ', 50, 'I', 'Z', ""));
    records.emplace_back("1C051001");
    records.push_back(PromptRecord(59, "", "00", '3', ' ', 50, 'I', 'Y', ""));

    // The access prompt 090 is written only for a value from 1 to 60; otherwise, including when
    // the value cannot be read, the main prompt goes straight to 051.
    const int access = Number(s.mainAccess, -1);
    const bool accessOn = access >= 1 && access <= 60;
    if (accessOn) {
        records.push_back(PromptRecord(90, "", "00", '3', ' ', 51, 'I', ' ', ""));
        records.emplace_back("1C090008");
    }

    // Keys are written in number order, and disabled keys leave no records.
    for (int n = 0; n < kKeyCount; ++n)
        if (s.keys[n].enabled) AppendKey(records, s, n);

    const CmiPrompt& mainPrompt = s.main.prompts.at(0);
    // The main prompt is always written with source code D and with table 32 only while it
    // validates; ParsePrompt reads it back from number 50.
    records.push_back(PromptRecord(50, mainPrompt.label, PromptLength(s.badgeLen), 'B', 'D', accessOn ? 90 : 51, 'I',
                                   ' ', mainPrompt.validate ? "32" : ""));
    if (s.lockin) records.emplace_back("1C050002");

    records.emplace_back("2C001DM012100");
    if (s.lockin) records.emplace_back("2C002LO01");
    if (s.keys[0].enabled) records.push_back(std::string("2C004LR01") + mode);
    // Example: access 15 writes "2C008DO01A1500".
    if (accessOn) records.push_back("2C008DO01A" + (access * 100 > 9999 ? "0000" : ZeroPadded(access * 100, 4)));

    records.emplace_back("T");
    records.emplace_back("O050");
    records.emplace_back("S05");
    return records;
}

bool ParseRecord(const std::string& record, CmiSettings& settings) {
    if (record.empty()) return false;
    // The first character picks the parser; the characters listed first are accepted without
    // reading, and any other unlisted character makes the record unreadable.
    switch (record[0]) {
        case '0':
        case '1':
        case '3':
        case '4':
        case '5':
        case '7':
        case 'B':
        case 'D':
        case 'L':
        case 'O':
        case 'S':
        case 'T':
            return true;
        case '2':
            return ParseOption(record, settings);
        case '6':
            return ParseSetting(record, settings);
        case '8':
            return ParsePrompt(record, settings);
        case '9':
            return ParseTable(record, settings);
        default:
            return false;
    }
}

bool ReadApplication(const std::vector<std::string>& lines, CmiSettings& settings) {
    // Settings are updated in place without a reset, and reading continues past an unreadable
    // record, so the result tells only whether every record was read.
    bool all = true;
    for (const std::string& record : RecordTexts(lines))
        if (!ParseRecord(record, settings)) all = false;
    return all;
}

}  // namespace cmi
