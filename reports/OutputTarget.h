// Where a report profile's result goes: a printer, a disk file, an application or mail. Each target is
// created for a loaded report and reads its own settings from the report's profile.
#pragma once

#include <memory>

namespace reports {

class TReport;

enum TOutputKind : int { okPrinter = 0, okFile = 1, okApplication = 2, okMail = 3 };

class TOutputData {
public:
    explicit TOutputData(TReport& report) : report_(report) {}
    virtual ~TOutputData() = default;
    TOutputData(const TOutputData&) = delete;
    TOutputData& operator=(const TOutputData&) = delete;

    virtual TOutputKind Kind() const = 0;
    // Reads the target's settings from the report's profile.
    virtual void Load() = 0;

    TReport& Report() const { return report_; }

private:
    TReport& report_;
};

class TOutputPrinter : public TOutputData {
public:
    using TOutputData::TOutputData;
    TOutputKind Kind() const override { return okPrinter; }
    void Load() override;
};

class TOutputFile : public TOutputData {
public:
    using TOutputData::TOutputData;
    TOutputKind Kind() const override { return okFile; }
    void Load() override;
};

class TOutputApp : public TOutputFile {
public:
    using TOutputFile::TOutputFile;
    TOutputKind Kind() const override { return okApplication; }
    void Load() override;
};

class TOutputMail : public TOutputFile {
public:
    using TOutputFile::TOutputFile;
    TOutputKind Kind() const override { return okMail; }
    void Load() override;
};

// The target of a kind 0 to 3, loaded from the report's profile; null for any other kind.
std::unique_ptr<TOutputData> CreateOutputTarget(TReport& report, int kind);

}  // namespace reports
