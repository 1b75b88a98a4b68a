/*
 * Stores and reloads a reader's owed-event memory as four INI values under one key per terminal:
 * the owed flag, the held elements, the last element and a pending punch write. Load reads each
 * value with its own parser, and it falls back to the older address-based key when the new key has
 * none of the four. Values that fail to parse are reported instead of used. Save serialises the
 * same four values, writing each one that is present and removing the rest, and it removes the
 * older key's values in the same batch. Binary data is stored as uppercase hexadecimal, 56 digits
 * per data-log element.
 */
#include "poller/rsi/RsiRepeatReads.h"

#include <algorithm>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "platform/win/IniFile.h"

namespace poller {

namespace {

constexpr const char* kSection = "Owed Events";
constexpr const char* kAccessRow = "ACCESS";

std::string Key(const TRsiReaderKey& reader) {
    // Example: location 3 with SEQ_ID 12 gives "Location 3 Terminal 12".
    return "Location " + std::to_string(reader.locId) + " Terminal " + std::to_string(reader.seqId);
}

// The key earlier pollers kept a reader's memory under: its number.
std::string OlderKey(const TRsiReaderKey& reader) {
    return "Location " + std::to_string(reader.locId) + " Reader " + std::to_string(reader.address);
}

// The suffixes of the four values; the empty suffix names the owed flag itself.
constexpr const char* kParts[] = {"", " Held", " Last", " Writing"};

std::string Hex(const uint8_t* bytes, size_t count) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        // The high nibble comes first, so the byte 0x3A becomes "3A".
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

int Nibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // Only uppercase digits are accepted, matching what Hex writes, so "3a" is rejected.
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes of hexadecimal text; nothing when the text is not whole bytes of hexadecimal digits.
std::optional<std::string> Bytes(const std::string& text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = Nibble(text[i]), low = Nibble(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high << 4 | low);
    }
    return bytes;
}

std::string ElementText(const TRsiDataLogRecord& element) { return Hex(element.data(), element.size()); }

// Data-log elements from their text, one after the other; nothing unless the text is whole elements.
std::optional<std::vector<TRsiDataLogRecord>> Elements(const std::string& text) {
    const auto bytes = Bytes(text);
    // Each element is 28 bytes: 56 digits give one element, while 84 digits (42 bytes) are not
    // whole elements and give nothing.
    if (!bytes || bytes->size() % sizeof(TRsiDataLogRecord) != 0) return std::nullopt;
    std::vector<TRsiDataLogRecord> elements(bytes->size() / sizeof(TRsiDataLogRecord));
    for (size_t i = 0; i < elements.size(); ++i)
        std::copy_n(bytes->begin() + static_cast<long>(i * sizeof(TRsiDataLogRecord)), sizeof(TRsiDataLogRecord),
                    elements[i].begin());
    return elements;
}

std::optional<long long> Size(const std::string& text) {
    try {
        size_t used = 0;
        // stoll throws invalid_argument or out_of_range, both derived from logic_error. Trailing
        // characters leave used short of the size, and -1 is kept because it marks a missing file.
        const long long value = std::stoll(text, &used);
        if (used == text.size() && value >= -1) return value;
    } catch (const std::logic_error&) {
    }
    return std::nullopt;
}

}  // namespace

TRsiReaderMemory TRsiRepeatReads::Load(const TRsiReaderKey& reader) const {
    const win::TIniFile file(file_);
    std::string key = Key(reader);
    // The older key is used only when every one of the four values under the new key is empty or
    // absent.
    if (std::none_of(std::begin(kParts), std::end(kParts),
                     [&](const char* part) { return !file.ReadString(kSection, key + part, "").empty(); }))
        key = OlderKey(reader);
    TRsiReaderMemory memory;
    // Each value: its text, and whether it was read; one that is there and not read is listed.
    const auto read = [&](const char* part, const std::function<bool(const std::string&)>& take) {
        const std::string text = file.ReadString(kSection, key + part, "");
        // An empty or absent value is simply missing; a non-empty value that its parser rejects is
        // listed as unreadable.
        if (!text.empty() && !take(text)) memory.unreadable.push_back({key + part, text});
    };
    read("", [&](const std::string& text) {
        // Any text other than "0" or "1" leaves owed false and is listed.
        memory.owed = text == "1";
        return text == "0" || text == "1";
    });
    read(" Held", [&](const std::string& text) {
        const auto held = Elements(text);
        if (held) memory.held = *held;
        return held.has_value();
    });
    read(" Last", [&](const std::string& text) {
        const auto last = Elements(text);
        // The last event must be exactly one element; two elements leave it empty and the value is
        // listed.
        if (last && last->size() == 1) memory.last = last->front();
        return memory.last.has_value();
    });
    // "<punch file size> <backup size> <element> <record>[ ACCESS[ <row>]]", the record's and the row's bytes
    // in hexadecimal; "ACCESS" when the record makes an access row.
    read(" Writing", [&](const std::string& text) {
        std::istringstream writing(text);
        std::string datSize, bakSize, element, record, access, row;
        // The first four fields are required; the ACCESS marker and the row are optional, so when
        // they are missing both strings stay empty.
        if (!(writing >> datSize >> bakSize >> element >> record)) return false;
        writing >> access >> row;
        const auto dat = Size(datSize), bak = Size(bakSize);
        const auto completing = Elements(element);
        const auto bytes = Bytes(record);
        if (!dat || !bak || !completing || completing->size() != 1 || !bytes) return false;
        memory.writing = TRsiRecordWrite{
            *bytes, *dat, *bak, completing->front(), access == kAccessRow, Bytes(row).value_or(std::string())};
        return true;
    });
    return memory;
}

void TRsiRepeatReads::Save(const TRsiReaderKey& reader, const TRsiReaderMemory& memory) {
    const std::string key = Key(reader);
    std::string held;
    // Elements are joined with no separator; Elements splits them back apart by size.
    for (const TRsiDataLogRecord& element : memory.held) held += ElementText(element);
    auto value = [](bool present, std::string text) {
        // An absent value becomes nullopt, which drops the key, as the older-key removals below
        // rely on.
        return present ? std::optional<std::string>(std::move(text)) : std::nullopt;
    };
    std::string writing;
    // Example: "120 -1 <56 digits> <record digits> ACCESS <row digits>". The row is written only
    // after the marker, and only when it is known.
    if (memory.writing)
        writing = std::to_string(memory.writing->punchFileSize) + " " + std::to_string(memory.writing->backupSize) +
                  " " + ElementText(memory.writing->element) + " " +
                  Hex(reinterpret_cast<const uint8_t*>(memory.writing->record.data()), memory.writing->record.size()) +
                  (memory.writing->accessRow ? std::string(" ") + kAccessRow : "") +
                  (memory.writing->accessRow && !memory.writing->owedRow.empty()
                       ? " " + Hex(reinterpret_cast<const uint8_t*>(memory.writing->owedRow.data()),
                                   memory.writing->owedRow.size())
                       : "");
    // When owed is false nothing is written, and an absent flag reads back as not owed.
    std::vector<win::ProfileChange> changes = {
        {kSection, key, value(memory.owed, "1")},
        {kSection, key + " Held", value(!memory.held.empty(), held)},
        {kSection, key + " Last", value(memory.last.has_value(), memory.last ? ElementText(*memory.last) : "")},
        {kSection, key + " Writing", value(memory.writing.has_value(), writing)},
    };
    // The memory under the older key is this one's from now on.
    for (const char* part : kParts) changes.push_back({kSection, OlderKey(reader) + part, std::nullopt});
    // All changes go to the file in one write. Unreadable entries are never written, and because
    // all four keys are rewritten or removed, their old text disappears.
    win::TIniFile(file_).WriteValues(changes);
}

}  // namespace poller
