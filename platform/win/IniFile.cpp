/*
 * Puts the class library's TIniFile interface on the profile functions. Single reads and writes go
 * through GetPrivateProfileString and WritePrivateProfileString with the stored file name.
 * Listings read the whole file once through ReadProfile and ask the resulting IniDocument. Typed
 * reads convert the string and fall back to the default on an empty or unconvertible value. Typed
 * writes format the value and pass it to WriteString. Every failed write goes through Write or
 * WriteValues and becomes an EIniFileException.
 */
#include "platform/win/IniFile.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTimeParse.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/win/Paths.h"
#include "platform/win/PrivateProfile.h"

namespace win {
namespace {

// ReadString and ReadSectionValues both use this size, so both cut a value at the same 2047
// characters.
constexpr unsigned kReadBufferSize = 2048;

}  // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& defaultValue) const {
    return GetPrivateProfileString(section, ident, defaultValue, kReadBufferSize, fileName_);
}

int TIniFile::ReadInteger(const std::string& section, const std::string& ident, int defaultValue) const {
    // An empty fallback string makes a missing key invalid for StrToIntDef, which then returns
    // defaultValue.
    return rtl::StrToIntDef(ReadString(section, ident, ""), defaultValue);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const {
    // The default goes in as 1 or 0, so a missing key gives it back; "5" is true, "0" false, and
    // "yes" gives the default.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const std::string& section, const std::string& ident, double defaultValue) const {
    const std::string text = ReadString(section, ident, "");
    // An empty or missing value gives the default without attempting a conversion.
    if (text.empty()) return defaultValue;
    try {
        return rtl::StrToFloat(text);
    } catch (const rtl::EConvertError&) {
        return defaultValue;
    }
}

rtl::TDateTime TIniFile::ReadDate(const std::string& section, const std::string& ident,
                                  rtl::TDateTime defaultValue) const {
    const std::string text = ReadString(section, ident, "");
    if (text.empty()) return defaultValue;
    try {
        return rtl::StrToDate(text);
    } catch (const rtl::EConvertError&) {
        return defaultValue;
    }
}

// EraseSection passes nullptr for both ident and value, and DeleteKey passes nullptr for value, so
// all three operations share this one error path.
void TIniFile::Write(const char* section, const char* ident, const char* value) {
    if (!WritePrivateProfileString(section, ident, value, fileName_.c_str()))
        throw EIniFileException("Unable to write to " + fileName_);
}

void TIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
    Write(section.c_str(), ident.c_str(), value.c_str());
}

void TIniFile::WriteValues(const std::vector<ProfileChange>& changes) {
    if (!WritePrivateProfileChanges(changes, fileName_)) throw EIniFileException("Unable to write to " + fileName_);
}

void TIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
    WriteString(section, ident, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
    WriteString(section, ident, value ? "1" : "0");
}

void TIniFile::WriteFloat(const std::string& section, const std::string& ident, double value) {
    WriteString(section, ident, rtl::FloatToStr(value));
}

void TIniFile::WriteDate(const std::string& section, const std::string& ident, rtl::TDateTime value) {
    WriteString(section, ident, rtl::DateToStr(value));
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
        // Cut to 2047 characters so each value matches what ReadString would return through its
        // buffer.
        if (value.size() >= kReadBufferSize) value.resize(kReadBufferSize - 1);
        lines.push_back(key + "=" + value);
    }
    return lines;
}

void TIniFile::EraseSection(const std::string& section) { Write(section.c_str(), nullptr, nullptr); }

void TIniFile::DeleteKey(const std::string& section, const std::string& ident) {
    Write(section.c_str(), ident.c_str(), nullptr);
}

// Existence is judged by keys, so a section header with no keys counts as missing.
bool TIniFile::SectionExists(const std::string& section) const { return !ReadSection(section).empty(); }

bool TIniFile::ValueExists(const std::string& section, const std::string& ident) const {
    // Each call reads the file afresh and matches names with SameName, as the listing itself does.
    for (const std::string& key : ReadSection(section))
        if (SameName(key, ident)) return true;
    return false;
}

}  // namespace win
