// TIniFile: the class library's INI file object over the profile functions (see PrivateProfile.h for
// where a file name leads and how writes stay safe between processes). Nothing is cached: every read
// sees the file as it is now, every write lands on disk before the call returns.
#pragma once

#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/win/PrivateProfile.h"

namespace win {

// A write that could not be made; the message is "Unable to write to <file name>".
class EIniFileException : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

class TIniFile {
public:
    // `fileName` as a program gives it: a bare name ("VM3370.INI", in the Windows directory) or a path.
    explicit TIniFile(std::string fileName);

    const std::string& FileName() const { return fileName_; }

    // Values are read through a buffer of 2048 characters, so at most 2047 are returned.
    std::string ReadString(const std::string& section, const std::string& ident, const std::string& defaultValue) const;
    // StrToIntDef of the value (decimal, "$" or "0x" hexadecimal): a missing, empty or invalid value gives
    // the default.
    int ReadInteger(const std::string& section, const std::string& ident, int defaultValue) const;
    // Any non-zero integer is true; a value that is not an integer gives the default.
    bool ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const;
    // Through StrToFloat / StrToDate and the process-wide format settings; a missing, empty or invalid value
    // gives the default.
    double ReadFloat(const std::string& section, const std::string& ident, double defaultValue) const;
    rtl::TDateTime ReadDate(const std::string& section, const std::string& ident, rtl::TDateTime defaultValue) const;

    // Throw EIniFileException when the file cannot be written.
    void WriteString(const std::string& section, const std::string& ident, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& ident, int value);
    void WriteBool(const std::string& section, const std::string& ident, bool value);            // "1" or "0"
    void WriteFloat(const std::string& section, const std::string& ident, double value);         // FloatToStr
    void WriteDate(const std::string& section, const std::string& ident, rtl::TDateTime value);  // DateToStr
    // Sets (or, without a value, deletes) several keys in one replacement of the file, so that no reader and
    // no kill ever sees some of them changed and others not. Throws EIniFileException, nothing written.
    void WriteValues(const std::vector<ProfileChange>& changes);

    // Key names of the section, file order, each once.
    std::vector<std::string> ReadSection(const std::string& section) const;
    // Section names of the file, file order, each once.
    std::vector<std::string> ReadSections() const;
    // "key=value" for each key of the section, with the value ReadString gives.
    std::vector<std::string> ReadSectionValues(const std::string& section) const;
    // Removes the section with all its keys (every section of that name).
    void EraseSection(const std::string& section);
    // Removes the key from the section.
    void DeleteKey(const std::string& section, const std::string& ident);
    // True when the section holds at least one key (an empty section counts as missing).
    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& ident) const;

private:
    void Write(const char* section, const char* ident, const char* value);

    std::string fileName_;
};

}  // namespace win
