// Where a report profile's result goes: a printer, a disk file, an application or mail. Each target is
// created for a loaded report, reads its own settings from the report's profile (Load) and later writes
// them into the report engine (Apply).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace report {
class TCrpe;
}

namespace reports {

class TReport;

enum TOutputKind : int { okPrinter = 0, okFile = 1, okApplication = 2, okMail = 3 };

// The name a printer target gets when the profile's printer is not installed on the workstation.
inline constexpr const char* kInvalidPrinter = "Ivalid printer";

class TOutputData {
public:
    explicit TOutputData(TReport& report) : report_(report) {}
    virtual ~TOutputData() = default;
    TOutputData(const TOutputData&) = delete;
    TOutputData& operator=(const TOutputData&) = delete;

    virtual TOutputKind Kind() const = 0;
    // Reads the target's settings from the report's profile; a wrong number raises the conversion error.
    virtual void Load() = 0;
    // Writes the target into the engine's printer or export settings.
    virtual void Apply(report::TCrpe& crpe) const = 0;

    TReport& Report() const { return report_; }

protected:
    // The trimmed first value of a property of the report's profile; false when there is none.
    bool Property(int code, std::string& value) const;

private:
    TReport& report_;
};

class TOutputPrinter : public TOutputData {
public:
    using TOutputData::TOutputData;
    TOutputKind Kind() const override { return okPrinter; }
    void Load() override;
    void Apply(report::TCrpe& crpe) const override;

    // The printer a run prints on: the profile's, or kInvalidPrinter when the workstation has none of
    // that name.
    const std::string& PrinterName() const { return printerName_; }
    // The printer as the profile names it, also when the workstation has none of that name.
    const std::string& ProfilePrinter() const { return profilePrinter_; }
    int Copies() const { return copies_; }
    bool Collate() const { return collate_; }
    bool Landscape() const { return landscape_; }

private:
    std::string printerName_;
    std::string profilePrinter_;
    // As stored: a number the printer layer cannot take is refused when printing, not cut to 16 bits.
    int copies_ = 0;
    bool collate_ = false;
    bool landscape_ = false;
};

// Export formats as profiles store them.
enum TExportFormat : int {
    efTabSeparated = 0,
    efCharSeparated = 1,
    efCsv = 2,
    efAscii = 3,
    efTabSeparatedText = 4,
    efPaginatedText = 5,
    efRecords = 6,
    efReportFile = 7,
    efDif = 8,
    efRtf = 9,
    efWord = 10,
    efExcel = 11,
    efLotus = 12,
    efHtml = 13
};

class TOutputFile : public TOutputData {
public:
    using TOutputData::TOutputData;
    TOutputKind Kind() const override { return okFile; }
    void Load() override;
    void Apply(report::TCrpe& crpe) const override;

    const std::string& FileName() const { return fileName_; }
    int Format() const { return format_; }
    // Empty: the engine's quote character stays.
    const std::string& Quote() const { return quote_; }
    const std::string& Separator() const { return separator_; }
    // Lines per page, or the version of the spreadsheet, Lotus or HTML format.
    int Number() const { return number_; }

private:
    std::string fileName_;
    int format_ = efCsv;
    std::string quote_;
    std::string separator_;
    bool hasSeparator_ = false;
    int number_ = 0;
};

class TOutputApp : public TOutputFile {
public:
    using TOutputFile::TOutputFile;
    TOutputKind Kind() const override { return okApplication; }
    void Load() override;
    void Apply(report::TCrpe& crpe) const override;

    const std::string& Application() const { return application_; }

private:
    std::string application_;
};

enum TMailKind : int { mkMapi = 0, mkVim = 1, mkExchange = 2 };

class TOutputMail : public TOutputFile {
public:
    using TOutputFile::TOutputFile;
    TOutputKind Kind() const override { return okMail; }
    // Without a mail kind nothing is read, not even the file settings. The Exchange folder's password is
    // never read from the profile (it would sit there in effect in clear); it stays empty.
    void Load() override;
    void Apply(report::TCrpe& crpe) const override;

    int MailKind() const { return kind_; }
    const std::string& To() const { return to_; }
    const std::string& CC() const { return cc_; }
    const std::string& BCC() const { return bcc_; }
    const std::string& Subject() const { return subject_; }
    const std::string& Profile() const { return profile_; }
    const std::string& Folder() const { return folder_; }
    const std::string& Password() const { return password_; }

private:
    int kind_ = mkMapi;
    std::string to_, cc_, bcc_, subject_;
    std::string profile_, folder_, password_;
};

// The target of a kind 0 to 3, loaded from the report's profile; null for any other kind.
std::unique_ptr<TOutputData> CreateOutputTarget(TReport& report, int kind);

}  // namespace reports
