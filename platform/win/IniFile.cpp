#include "platform/win/IniFile.h"

#include <cctype>
#include <climits>
#include <optional>

#include "platform/win/Paths.h"
#include "platform/win/PrivateProfile.h"

namespace win {
namespace {

constexpr unsigned kReadBufferSize = 2048;

// The class library's integer conversion: optional sign, decimal digits or "$" and hexadecimal digits,
// within 32 bits; anything else is not an integer.
std::optional<int> ParseInteger(std::string text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text = "$" + text.substr(2);
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    const bool hex = i < text.size() && text[i] == '$';
    if (hex) ++i;
    if (i == text.size()) return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int digit;
        if (std::isdigit(c))
            digit = c - '0';
        else if (hex && std::isxdigit(c))
            digit = std::tolower(c) - 'a' + 10;
        else
            return std::nullopt;
        value = value * (hex ? 16 : 10) + digit;
        if (value > (hex ? 0xFFFFFFFFLL : static_cast<long long>(INT_MAX) + 1)) return std::nullopt;
    }
    if (hex) return static_cast<int>(static_cast<unsigned>(negative ? -value : value));
    if (negative) value = -value;
    if (value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& defaultValue) const {
    return GetPrivateProfileString(section, ident, defaultValue, kReadBufferSize, fileName_);
}

int TIniFile::ReadInteger(const std::string& section, const std::string& ident, int defaultValue) const {
    return ParseInteger(ReadString(section, ident, "")).value_or(defaultValue);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const {
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TIniFile::Write(const char* section, const char* ident, const char* value) {
    if (!WritePrivateProfileString(section, ident, value, fileName_.c_str()))
        throw EIniFileException("Unable to write to " + fileName_);
}

void TIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
    Write(section.c_str(), ident.c_str(), value.c_str());
}

void TIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
    WriteString(section, ident, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
    WriteString(section, ident, value ? "1" : "0");
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const {
    return ReadProfile(fileName_).Keys(section);
}

std::vector<std::string> TIniFile::ReadSections() const { return ReadProfile(fileName_).Sections(); }

std::vector<std::string> TIniFile::ReadSectionValues(const std::string& section) const {
    // One snapshot of the file, so that the list is consistent even while another process writes.
    const IniDocument doc = ReadProfile(fileName_);
    std::vector<std::string> lines;
    for (const std::string& key : doc.Keys(section)) {
        std::string value = doc.Value(section, key).value_or(std::string());
        if (value.size() >= kReadBufferSize) value.resize(kReadBufferSize - 1);
        lines.push_back(key + "=" + value);
    }
    return lines;
}

void TIniFile::EraseSection(const std::string& section) { Write(section.c_str(), nullptr, nullptr); }

void TIniFile::DeleteKey(const std::string& section, const std::string& ident) {
    Write(section.c_str(), ident.c_str(), nullptr);
}

bool TIniFile::SectionExists(const std::string& section) const { return !ReadSection(section).empty(); }

bool TIniFile::ValueExists(const std::string& section, const std::string& ident) const {
    for (const std::string& key : ReadSection(section))
        if (SameName(key, ident)) return true;
    return false;
}

}  // namespace win
