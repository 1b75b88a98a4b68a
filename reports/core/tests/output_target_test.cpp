// Output targets: what each profile's target reads and what it writes into the report engine, as a table of
// profiles, and the loads that a wrong format number stops.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/report/TCrpe.h"
#include "platform/ui/Printer.h"
#include "reports/core/IProperties.h"
#include "reports/core/tests/RunFixture.h"

namespace reports {
namespace {

using report::TCrpe;
using testing::Properties;

// The engine's printer settings.
std::string PrinterSettings(const TCrpe& crpe) {
    std::ostringstream out;
    out << crpe.Printer.Name << " copies " << crpe.Printer.Copies << (crpe.Printer.Collation ? " collated" : "")
        << (crpe.Printer.Orientation == report::TCrpeOrientation::orLandscape ? " landscape" : " portrait");
    return out.str();
}

// The engine's export settings that a target may change.
std::string ExportSettings(const TCrpe& crpe) {
    const auto& o = crpe.ExportOptions;
    static const char* const kDestinations[] = {"file", "app", "mapi", "vim", "exchange"};
    std::ostringstream out;
    out << kDestinations[static_cast<int>(o.Destination)] << " '" << o.FileName << "' type "
        << static_cast<int>(o.FileType) << " quote " << o.CharSepQuote << " sep " << o.CharSepSeparator << " lines "
        << o.LinesPerPage << " excel " << static_cast<int>(o.ExcelVersion) << (o.UseReportDateFormat ? " dates" : "")
        << (o.UseReportNumberFormat ? " numbers" : "");
    if (!o.AppName.empty()) out << " run " << o.AppName;
    if (!o.To.empty() || !o.CC.empty() || !o.BCC.empty() || !o.Subject.empty())
        out << " to " << o.To << " cc " << o.CC << " bcc " << o.BCC << " subject " << o.Subject;
    if (!o.Profile.empty() || !o.Folder.empty() || !o.Password.empty())
        out << " profile " << o.Profile << " folder " << o.Folder << " password " << o.Password;
    return out.str();
}

class OutputTargetTest : public testing::RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        ui::Printer().SetPrinters({"Office", "Front desk"});
    }
    void TearDown() override {
        ui::Printer().Reset();
        RunTest::TearDown();
    }

    // Loads the base profile with a target of that kind and these properties.
    TReport& Load(int kind, const Properties& target) {
        Properties p = BaseProfile();
        p[prop::kDestination] = {std::to_string(kind)};
        for (const auto& [code, values] : target) p[code] = values;
        report = std::make_unique<TReport>(Running());
        EXPECT_TRUE(report->Load(Profile(p)));
        return *report;
    }
    std::unique_ptr<TReport> report;
};

TEST_F(OutputTargetTest, PrinterTargetsWriteNameCopiesCollationAndOrientation) {
    struct Case {
        Properties target;
        const char* settings;
    } cases[] = {
        {{{prop::kPrinterName, {"Front desk"}}}, "Front desk copies 1 portrait"},
        // One copy never reads the collation.
        {{{prop::kPrinterName, {"Office"}}, {prop::kCopies, {"1"}}, {prop::kCollated, {"1"}}},
         "Office copies 1 portrait"},
        {{{prop::kPrinterName, {"Office"}}, {prop::kCopies, {"3"}}, {prop::kCollated, {"1"}}},
         "Office copies 3 collated portrait"},
        {{{prop::kPrinterName, {"Office"}}, {prop::kCopies, {"2"}}, {prop::kCollated, {"0"}}, {prop::kPortrait, {"0"}}},
         "Office copies 2 landscape"},
        {{{prop::kPrinterName, {"Office"}}, {prop::kPortrait, {"1"}}}, "Office copies 1 portrait"},
        // As stored, not cut to 16 bits: printing refuses what the printer layer cannot take.
        {{{prop::kPrinterName, {"Office"}}, {prop::kCopies, {"65537"}}, {prop::kCollated, {"0"}}},
         "Office copies 65537 portrait"},
        // Not installed (names compare exactly): nothing else is read.
        {{{prop::kPrinterName, {"office"}}, {prop::kCopies, {"4"}}, {prop::kCollated, {"1"}}, {prop::kPortrait, {"0"}}},
         "Ivalid printer copies 0 portrait"},
        {{}, "Ivalid printer copies 0 portrait"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        TCrpe crpe;
        Load(okPrinter, c.target).Output()->Apply(crpe);
        EXPECT_EQ(PrinterSettings(crpe), c.settings);
    }
}

TEST_F(OutputTargetTest, FileApplicationAndMailTargetsWriteTheExportSettings) {
    // The engine's own settings, for comparison: Csv (2), quote ", separator ",", 60 lines, Excel5 (3).
    struct Case {
        int kind;
        Properties target;
        const char* settings;
    } cases[] = {
        {okFile,
         {{prop::kFileName, {"/out/a.txt"}},
          {prop::kFileFormat, {"1"}},
          {prop::kFormatOption, {"<;>"}},
          {prop::kSeparators, {"<|>"}}},
         "file '/out/a.txt' type 1 quote ; sep | lines 60 excel 3 dates numbers"},
        // A stored quote shorter than two characters leaves the engine's; the separator may be longer.
        {okFile,
         {{prop::kFileFormat, {"1"}}, {prop::kFormatOption, {"<"}}, {prop::kSeparators, {"<::>"}}},
         "file '' type 1 quote \" sep :: lines 60 excel 3 dates numbers"},
        {okFile, {{prop::kFileFormat, {"0"}}}, "file '' type 0 quote \" sep , lines 60 excel 3 dates numbers"},
        {okFile, {{prop::kFileFormat, {"2"}}}, "file '' type 2 quote \" sep , lines 60 excel 3 dates numbers"},
        {okFile, {{prop::kFileFormat, {"3"}}}, "file '' type 3 quote \" sep , lines 60 excel 3"},
        {okFile, {{prop::kFileFormat, {"4"}}}, "file '' type 4 quote \" sep , lines 60 excel 3"},
        {okFile,
         {{prop::kFileFormat, {"5"}}, {prop::kFormatOption, {"42"}}},
         "file '' type 5 quote \" sep , lines 42 excel 3"},
        {okFile, {{prop::kFileFormat, {"6"}}}, "file '' type 6 quote \" sep , lines 60 excel 3 dates numbers"},
        {okFile, {{prop::kFileFormat, {"7"}}}, "file '' type 7 quote \" sep , lines 60 excel 3"},
        {okFile, {{prop::kFileFormat, {"8"}}}, "file '' type 8 quote \" sep , lines 60 excel 3 dates numbers"},
        {okFile, {{prop::kFileFormat, {"9"}}}, "file '' type 9 quote \" sep , lines 60 excel 3 dates numbers"},
        {okFile, {{prop::kFileFormat, {"10"}}}, "file '' type 10 quote \" sep , lines 60 excel 3"},
        {okFile,
         {{prop::kFileFormat, {"11"}}, {prop::kFormatOption, {"1"}}},
         "file '' type 11 quote \" sep , lines 60 excel 0"},
        // Numbers outside the table leave the engine's version or file type.
        {okFile,
         {{prop::kFileFormat, {"11"}}, {prop::kFormatOption, {"7"}}},
         "file '' type 11 quote \" sep , lines 60 excel 3"},
        {okFile,
         {{prop::kFileFormat, {"12"}}, {prop::kFormatOption, {"2"}}},
         "file '' type 13 quote \" sep , lines 60 excel 3"},
        {okFile,
         {{prop::kFileFormat, {"12"}}, {prop::kFormatOption, {"9"}}},
         "file '' type 2 quote \" sep , lines 60 excel 3"},
        {okFile,
         {{prop::kFileFormat, {"13"}}, {prop::kFormatOption, {"3"}}},
         "file '' type 17 quote \" sep , lines 60 excel 3"},
        // A format outside 0 to 13 keeps comma-separated values.
        {okFile, {{prop::kFileFormat, {"14"}}}, "file '' type 2 quote \" sep , lines 60 excel 3 dates numbers"},
        {okApplication,
         {{prop::kApplication, {"/usr/bin/viewer"}}, {prop::kFileName, {"r.rtf"}}, {prop::kFileFormat, {"9"}}},
         "app 'r.rtf' type 9 quote \" sep , lines 60 excel 3 dates numbers run /usr/bin/viewer"},
        // Mail without a kind: nothing is read, not even the file settings.
        {okMail,
         {{prop::kFileName, {"x.doc"}}, {prop::kFileFormat, {"10"}}, {prop::kMailTo, {"a@b"}}},
         "mapi '' type 2 quote \" sep , lines 60 excel 3 dates numbers"},
        {okMail,
         {{prop::kMailKind, {"0"}},
          {prop::kMailTo, {"a@b"}},
          {prop::kMailCc, {"c@d"}},
          {prop::kMailBcc, {"e@f"}},
          {prop::kMailSubject, {"Hours"}},
          {prop::kFileFormat, {"3"}}},
         "mapi '' type 3 quote \" sep , lines 60 excel 3 to a@b cc c@d bcc  subject Hours"},
        {okMail,
         {{prop::kMailKind, {"1"}},
          {prop::kMailTo, {"a@b"}},
          {prop::kMailCc, {"c@d"}},
          {prop::kMailBcc, {"e@f"}},
          {prop::kMailSubject, {"Hours"}},
          {prop::kFileFormat, {"3"}}},
         "vim '' type 3 quote \" sep , lines 60 excel 3 to a@b cc c@d bcc e@f subject Hours"},
        // The Exchange folder's stored password is never read.
        {okMail,
         {{prop::kMailKind, {"2"}},
          {prop::kMailTo, {"Payroll"}},
          {prop::kMailCc, {"Reports"}},
          {prop::kMailBcc, {"SCRAMBLED"}},
          {prop::kFileFormat, {"3"}}},
         "exchange '' type 3 quote \" sep , lines 60 excel 3 profile Payroll folder Reports password "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        TCrpe crpe;
        Load(c.kind, c.target).Output()->Apply(crpe);
        EXPECT_EQ(ExportSettings(crpe), c.settings);
    }
}

TEST_F(OutputTargetTest, AMissingOrWrongFormatStopsTheLoadWithTheConversionError) {
    const std::pair<Properties, std::string> cases[] = {
        {{}, "'' is not a valid integer value"},
        {{{prop::kFileFormat, {"csv"}}}, "'csv' is not a valid integer value"},
        {{{prop::kFileFormat, {"5"}}, {prop::kFormatOption, {"many"}}}, "'many' is not a valid integer value"},
    };
    for (const auto& [target, error] : cases) {
        for (int kind : {okFile, okApplication}) {
            Properties p = BaseProfile();
            p[prop::kDestination] = {std::to_string(kind)};
            for (const auto& [code, values] : target) p[code] = values;
            TReport loading(Running());
            const int repId = Profile(p);
            try {
                loading.Load(repId);
                ADD_FAILURE() << error;
            } catch (const std::exception& e) {
                EXPECT_EQ(e.what(), error);
            }
            EXPECT_EQ(loading.Output(), nullptr);
        }
    }
}

}  // namespace
}  // namespace reports
