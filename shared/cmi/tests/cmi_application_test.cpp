// Building and reading CMI application files: the golden files byte for byte and back, the date and time
// mode, what each record sets or rejects, the limits of the table records, and texts that cannot stand
// inside a record.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/rtl/Conversions.h"
#include "shared/cmi/CmiApplication.h"
#include "shared/cmi/CmiRecordText.h"
#include "shared/cmi/tests/CmiGoldenFiles.h"

namespace cmi::testing {
namespace {

// Lays records out as SaveRecords does (quote, record, quote, CR LF), so built records can be
// compared with a golden file's bytes.
std::string FileBytes(const std::vector<std::string>& records) {
    std::string bytes;
    for (const std::string& record : records) bytes += '"' + record + "\"\r\n";
    return bytes;
}

// rfind(prefix, 0) == 0 is a starts-with test; matches keep their order.
std::vector<std::string> Matching(const std::vector<std::string>& records, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& record : records)
        if (record.rfind(prefix, 0) == 0) found.push_back(record);
    return found;
}

}  // namespace

// Lets gtest name a golden-file parameter by its file name in failure output.
void PrintTo(const GoldenFile& golden, std::ostream* out) { *out << golden.name; }

namespace {

class GoldenFileTest : public ::testing::TestWithParam<GoldenFile> {};

// Makes three checks per file. Building gives the golden bytes, with every prompt record 33
// characters long. Reading over the defaults gives readBack. Building from what was read gives the
// same bytes again, even where readBack differs from settings, as with the label read back padded
// to five.
TEST_P(GoldenFileTest, BuildsTheFileByteForByteAndReadsItBack) {
    const GoldenFile& golden = GetParam();
    const std::string bytes = GoldenBytes(golden.name);
    const std::vector<std::string> built = BuildApplication(golden.settings);
    EXPECT_EQ(FileBytes(built), bytes);
    for (const std::string& prompt : Matching(built, "8C")) EXPECT_EQ(prompt.size(), 33u) << prompt;

    CmiSettings read = DefaultSettings(kGoldenCompany);
    EXPECT_TRUE(ReadApplication(LoadLines(GoldenPath(golden.name)), read));
    EXPECT_EQ(read, golden.readBack);
    EXPECT_EQ(FileBytes(BuildApplication(read)), bytes);
}

// Each instance is named after its file without the extension, for example case_r.
INSTANTIATE_TEST_SUITE_P(Files, GoldenFileTest, ::testing::ValuesIn(GoldenFiles()),
                         [](const auto& info) { return info.param.name.substr(0, info.param.name.find('.')); });

TEST(CmiApplicationTest, DisplayModeDigitComesFromDateTimeAndHourChoice) {
    struct Case {
        bool date, time, hour24;
        char digit;
    };
    // Date and time give 3 (12-hour) or 4 (24-hour), and time alone gives 1 or 2. Without time the
    // digit is 0, whatever the date and the hour choice are.
    for (const Case& c : std::vector<Case>{{true, true, false, '3'},
                                           {true, true, true, '4'},
                                           {false, true, false, '1'},
                                           {false, true, true, '2'},
                                           {false, false, false, '0'},
                                           {true, false, true, '0'}}) {
        CmiSettings s = DefaultSettings("ACME");
        s.date = c.date;
        s.time = c.time;
        s.hour24 = c.hour24;
        s.keys[0].enabled = true;  // the last-ring option repeats the digit
        const std::vector<std::string> records = BuildApplication(s);
        // The display mode is the last character of the "6C02" record and of the last-ring option:
        // a 12-hour date and time gives "6C0223" and "2C004LR013".
        EXPECT_EQ(Matching(records, "6C02"), std::vector<std::string>{std::string("6C022") + c.digit});
        EXPECT_EQ(Matching(records, "2C004"), std::vector<std::string>{std::string("2C004LR01") + c.digit});

        CmiSettings read = DefaultSettings("ACME");
        // Reading goes the other way, from the digit alone, so the '0' written for a date without
        // time reads back with both off.
        ASSERT_TRUE(ParseRecord(std::string("6C022") + c.digit, read));
        EXPECT_EQ(read.time, c.time) << c.digit;
        EXPECT_EQ(read.date, c.time && c.date) << c.digit;  // a date without the time is not kept
        EXPECT_EQ(read.hourChoiceEnabled, c.time) << c.digit;
        // The hour choice is only checked where time is on, since both cases with time off give
        // digit 0, which carries no hour choice.
        if (c.time) {
            EXPECT_EQ(read.hour24, c.hour24) << c.digit;
        }
    }
}

TEST(CmiApplicationTest, ParseRecordSetsWhatEachRecordCarriesAndRejectsTheRest) {
    struct Case {
        std::string record;
        bool accepted;
        std::function<void(CmiSettings&)> change;  // what the record changes in the defaults
    };
    auto none = [](CmiSettings&) {};
    const std::vector<Case> cases{
        {"", false, none},
        {"X", false, none},
        {"L", true, none},
        {"7C100ID ACCEPTED     \x1e"
         "01",
         true, none},
        // Tables: size / entry length; the employees' entry carries three more characters.
        {"9B01001800900050 ", true,
         [](CmiSettings& s) {
             // Table 01 (jobs): the size "00180" at offsets 4-8, divided by the entry length "09"
             // at offsets 9-10, gives 180 / 9 = 20 jobs.
             s.maxJobs = "20";
             s.jobLen = "9";
         }},
        {"9B32025200900050 ", true,
         [](CmiSettings& s) {
             // Table 32 (employees): 2520 / (9 + 3) = 210.
             s.maxEmps = "210";
             s.badgeLen = "9";
         }},
        {"9B31000270900050 ", true, [](CmiSettings& s) { s.maxSuper = "3"; }},
        {"9B04000600300050 ", true,
         [](CmiSettings& s) {
             // Table 04 (pay codes): 60 / 3 = 20.
             s.maxPayCodes = "20";
             s.payCodeLen = "3";
         }},
        // Unreadable entry lengths take the table's own, unreadable sizes twice the entry.
        {"9B01xxxxxyy00050 ", true,
         [](CmiSettings& s) {
             s.maxJobs = "2";
             s.jobLen = "9";
         }},
        {"9B02000xx  00050 ", true,
         [](CmiSettings& s) {
             s.maxDepts = "2";
             s.deptLen = "10";
         }},
        {"9B32xxxxxyy00050 ", true,
         [](CmiSettings& s) {
             s.maxEmps = "2";
             // With both fields of the employees' table unreadable, the badge length reads as 3,
             // not the default 9.
             s.badgeLen = "3";
         }},
        {"9B01", true, none},
        {"9B05001800900050 ", false, none},
        {"9G01001800900050 ", false, none},
        {"9A", true, none},
        // An entry length that cannot divide or cannot stand in a prompt.
        {"9B01001800000050 ", false, none},
        {"9B3200180-300050 ", false, none},
        {"9B03001-50900050 ", true,
         [](CmiSettings& s) {
             // Only the size is unreadable here ("001-5"), so the entry length 9 holds and the
             // count is 2.
             s.maxCCs = "2";
             s.ccLen = "9";
         }},
        {"9B0300180-500050 ", false, none},
        // Settings.
        {"6C08", false, none},
        {"6C08A", true, [](CmiSettings& s) { s.dwnLabel = "A"; }},
        {"6C08VBK  ", true, [](CmiSettings& s) { s.dwnLabel = "VBK  "; }},
        {"6C02", false, none},
        {"6C0225", false, none},
        {"6C0220", true,
         [](CmiSettings& s) {
             // Digit 0 turns date and time off and disables the 12/24-hour choice, leaving hour24
             // as it was.
             s.date = s.time = false;
             s.hourChoiceEnabled = false;
         }},
        {"6C03", true, none},
        {"6C14", false, none},
        {"6CX", false, none},
        {"6A", true, none},
        {"6X", false, none},
        // Prompts.
        {"8C000Enter Badge     09B20590Y32 ", true,
         [](CmiSettings& s) {
             // Source character '2' at offset 24 is a badge with magstripe input, so reading this
             // prompt also chooses magstripe.
             s.keys[0].enabled = true;
             s.keys[0].prompts[0].validate = true;
             s.magstripe = true;
         }},
        {"8C003Enter Badge     09B91313    ", true,
         [](CmiSettings& s) {
             s.keys[3].enabled = true;
             // Source '9' reads as Both and leaves the badge input as it was.
             s.keys[3].prompts[0].source = PromptSource::Both;
         }},
        {"8C111Enter Supervisor09B0112S 31 ", true,
         [](CmiSettings& s) {
             s.keys[1].restricted = true;
             // The supervisor prompt read from a restricted key's chain sets the supervisor's
             // source ('0', keyboard) and its validation, and it marks the key restricted.
             s.supervisor.source = PromptSource::Keyboard;
             s.supervisor.validate = true;
         }},
        {"8C112Enter Job       12B10511 01 ", true,
         [](CmiSettings& s) {
             // The length field at offsets 21-22 sets the length of the prompt's table: "12" for
             // jobs here, and "05" for cost centers, which reads as "5".
             s.jobLen = "12";
             s.keys[1].prompts[1].source = PromptSource::Badge;
             s.keys[1].prompts[1].validate = true;
         }},
        {"8C142Enter CostCenter05B01434 03 ", true,
         [](CmiSettings& s) {
             s.ccLen = "5";
             s.keys[4].prompts[1].validate = true;
         }},
        {"8C162Pay Code        03B21636 04 ", true,
         [](CmiSettings& s) {
             // The pay-code prompt's length "03" is not taken; the pay-code length test below
             // shows why.
             s.keys[6].prompts[1].source = PromptSource::Badge;
             s.keys[6].prompts[1].validate = true;
             s.magstripe = true;
         }},
        {"8C152Date yymmdd     06201535    ", true, none},
        {"8C050ACME            07BD051I 32 ", true,
         [](CmiSettings& s) {
             // The main prompt's length sets the badge length; the prompt is validated with "32"
             // and not with "31".
             s.badgeLen = "7";
             s.main.prompts[0].validate = true;
         }},
        {"8C050ACME            07BD051I 31 ", true, [](CmiSettings& s) { s.badgeLen = "7"; }},
        {"8C051                003 050IZ   ", true, none},
        {"8E", true, none},
        {"8C059                003 050IY   ", true, none},
        {"8C090                003 051I    ", true, none},
        {"8C112Enter Job       -5B00511 01 ", false, none},
        {"8C112Enter Job       09B00511 01", false, none},  // 32 characters
        {"8C170Enter Badge     09B11111    ", false, none},
        // Options.
        {"2C002LO01", true, [](CmiSettings& s) { s.lockin = true; }},
        {"2C002LO2E", true, none},
        {"2C0", false, none},
        {"2C008DO01A6000", true, [](CmiSettings& s) { s.mainAccess = "60"; }},
        {"2C008DO01Axx", true, [](CmiSettings& s) { s.mainAccess = "0"; }},
        {"2C001DM012100", true, none},
    };
    // Each record is read over fresh defaults, and the expected settings are those defaults with
    // the case's change applied. So a rejected record, or one that carries nothing, must leave
    // every field as it was.
    for (const Case& c : cases) {
        CmiSettings expected = DefaultSettings("ACME");
        c.change(expected);
        CmiSettings read = DefaultSettings("ACME");
        EXPECT_EQ(ParseRecord(c.record, read), c.accepted) << c.record;
        EXPECT_EQ(read, expected) << c.record;
    }
}

// A later "2C002" record that is not lock-in clears the lock-in the first one set. The second jobs
// table replaces the first: 50 / 5 = 10 jobs of length 5.
TEST(CmiApplicationTest, ParseRecordClearsLockinAndOverridesInFileOrder) {
    CmiSettings s = DefaultSettings("ACME");
    EXPECT_TRUE(
        ReadApplication({"\"2C002LO01\"", "\"9B01001800900050 \"", "\"2C002XX01\"", "\"9B01000500500050 \""}, s));
    EXPECT_FALSE(s.lockin);
    EXPECT_EQ(s.maxJobs, "10");
    EXPECT_EQ(s.jobLen, "5");
}

// Every written file reads back to the settings it was written from, the pay-code length included (its
// prompt always takes three characters), and rewriting what was read gives the same records.
TEST(CmiApplicationTest, WrittenFilesReadBackToTheirSettings) {
    // Runs each pay-code length with and without a main access time. Access 0 is left as empty
    // text, so the round trip is checked on the rebuilt records rather than on the settings.
    for (const char* payCodeLen : {"1", "2", "3"}) {
        for (const int access : {0, 15}) {
            CmiSettings s = DefaultSettings("ACME");
            s.keys[0].enabled = true;
            s.keys[6].enabled = true;
            s.keys[6].prompts[1].validate = true;
            s.payCodeLen = payCodeLen;
            s.maxPayCodes = "4";
            s.mainAccess = access ? rtl::IntToStr(access) : "";
            const std::vector<std::string> records = BuildApplication(s);
            std::vector<std::string> lines;
            // Each record becomes a quoted line, the form ReadApplication takes.
            for (const std::string& record : records) lines.push_back('"' + record + '"');

            CmiSettings read = DefaultSettings("ACME");
            EXPECT_TRUE(ReadApplication(lines, read)) << payCodeLen << " " << access;
            EXPECT_EQ(read.payCodeLen, payCodeLen);
            EXPECT_EQ(read.maxPayCodes, "4");
            EXPECT_EQ(BuildApplication(read), records) << payCodeLen << " " << access;
        }
    }
}

// The F6 pay-code prompt's length field never sets the pay-code length: it always reads "03" in a written
// file, so taking it would turn a length of 1 or 2 into 3 at every read. The length comes from the pay-code
// table's own "9B04" record, and without one stays as it was.
TEST(CmiApplicationTest, ThePayCodeLengthComesFromItsTableRecordNotFromThePrompt) {
    CmiSettings s = DefaultSettings("ACME");
    s.keys[6].enabled = true;
    s.keys[6].prompts[1].validate = true;
    s.payCodeLen = "2";
    s.maxPayCodes = "4";
    const std::vector<std::string> records = BuildApplication(s);
    // Finds the pay-code prompt by its "8C16" start and its label.
    const auto prompt = std::find_if(records.begin(), records.end(), [](const std::string& r) {
        return r.rfind("8C16", 0) == 0 && r.find("Pay Code") != std::string::npos;
    });
    ASSERT_NE(prompt, records.end());
    // Offsets 21-22 hold the prompt's length, written as "03" although the pay-code length is "2".
    EXPECT_EQ(prompt->substr(21, 2), "03") << *prompt;
    // Exactly one pay-code table record is written, so dropping it removes the only source of the
    // length.
    ASSERT_EQ(
        std::count_if(records.begin(), records.end(), [](const std::string& r) { return r.rfind("9B04", 0) == 0; }), 1);

    struct Case {
        const char* name;
        std::string promptLength;  // written into the prompt record
        bool tableRecord;          // the "9B04" record kept
        const char* payCodeLen;
    };
    const Case cases[] = {
        {"as written", "03", true, "2"},
        {"a prompt of another length", "07", true, "2"},
        {"no table record", "07", false, "3"},
    };
    // With the table record, the length is its "2" whatever the prompt says; without it, the
    // default "3" stays.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        // Records are taken by value, so the edit touches only the copy; the comparison with
        // *prompt runs before the replace.
        for (std::string record : records) {
            if (record.rfind("9B04", 0) == 0 && !c.tableRecord) continue;
            if (record == *prompt) record.replace(21, 2, c.promptLength);
            lines.push_back('"' + record + '"');
        }
        CmiSettings read = DefaultSettings("ACME");
        EXPECT_TRUE(ReadApplication(lines, read));
        EXPECT_EQ(read.payCodeLen, c.payCodeLen);
    }
}

// Every line either lacks the leading quote or starts with a blank, so no line holds a record:
// reading accepts the lines and nothing changes.
TEST(CmiApplicationTest, LinesWithoutLeadingQuoteReadAsTheDefaults) {
    CmiSettings s = DefaultSettings("ACME");
    std::vector<std::string> lines;
    for (const std::string& record : BuildApplication(Golden("case_r.cmi").settings)) lines.push_back(record + "\"");
    lines.push_back(" \"2C002LO01\"");
    EXPECT_TRUE(ReadApplication(lines, s));
    EXPECT_EQ(s, DefaultSettings("ACME"));
}

TEST(CmiApplicationTest, TableRecordsLimitLengthsCountsAndSizes) {
    struct Case {
        std::function<void(CmiSettings&)> change;
        std::string table;  // the one table record written
    };
    auto jobs = [](CmiSettings& s) {
        s.keys[1].enabled = true;
        s.keys[1].prompts[1].validate = true;
        s.maxJobs = "25";
    };
    auto employees = [](CmiSettings& s) {
        s.main.prompts[0].validate = true;
        s.maxEmps = "10";
    };
    const std::vector<Case> cases{
        {[&](CmiSettings& s) {
             jobs(s);
             // A job length of 12 is written as 09 in the table, so 25 jobs take 225.
             s.jobLen = "12";
         },
         "9B01002250900050 "},
        {[&](CmiSettings& s) {
             jobs(s);
             // An empty job length gives entry length 01 and size 25.
             s.jobLen = "";
         },
         "9B01000250100050 "},
        {[&](CmiSettings& s) {
             jobs(s);
             // A count that is not a number gives one entry: size 9.
             s.maxJobs = "abc";
         },
         "9B01000090900050 "},
        {[&](CmiSettings& s) {
             jobs(s);
             // A count of 0 also gives one entry.
             s.maxJobs = "0";
         },
         "9B01000090900050 "},
        {[&](CmiSettings& s) {
             employees(s);
             // 99999 employees of 12 characters would take 1199988, but the size is written as
             // 99999.
             s.maxEmps = "99999";
         },
         "9B32999990900050 "},
        {[&](CmiSettings& s) {
             employees(s);
             // A badge length of 25 is written as 09, so 10 employees take (9 + 3) × 10 = 120.
             s.badgeLen = "25";
         },
         "9B32001200900050 "},
        {[](CmiSettings& s) {
             s.keys[2].enabled = true;
             s.keys[2].prompts[1].validate = true;
             // A department length of 15 is written as 10: 3 × 10 = 30.
             s.deptLen = "15";
             s.maxDepts = "3";
         },
         "9B02000301000050 "},
        {[](CmiSettings& s) {
             s.keys[6].enabled = true;
             s.keys[6].prompts[1].validate = true;
             // A pay-code length of 7 is written as 03: 4 × 3 = 12.
             s.payCodeLen = "7";
             s.maxPayCodes = "4";
         },
         "9B04000120300050 "},
        // A disabled key's validation asks for no table.
        {[](CmiSettings& s) { s.keys[3].prompts[1].validate = true; }, ""},
    };
    for (const Case& c : cases) {
        CmiSettings s = DefaultSettings("ACME");
        c.change(s);
        const std::vector<std::string> tables = Matching(BuildApplication(s), "9B");
        EXPECT_EQ(tables, c.table.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.table}) << c.table;
    }
}

TEST(CmiApplicationTest, PromptLengthsAreWrittenAsTypedWithinTheLayout) {
    CmiSettings s = DefaultSettings("ACME");
    s.jobLen = "12";
    s.payCodeLen = "7";
    s.deptLen = "x";
    s.keys[1].enabled = true;
    s.keys[2].enabled = true;
    s.keys[6].enabled = true;
    const std::vector<std::string> records = BuildApplication(s);
    // Prompts write the job length as typed ("12"), an unreadable department length as 09, and the
    // pay-code length as 03 although it is 7.
    EXPECT_EQ(Matching(records, "8C111"), std::vector<std::string>{"8C111Enter Job       12B00511    "});
    EXPECT_EQ(Matching(records, "8C121"), std::vector<std::string>{"8C121Enter Department09B00512    "});
    EXPECT_EQ(Matching(records, "8C161"), std::vector<std::string>{"8C161Pay Code        03B01626    "});
}

TEST(CmiApplicationTest, QuotesAndControlCharactersAreWrittenAsBlanks) {
    CmiSettings s = DefaultSettings("AC\"ME\tCO");
    s.dwnLabel = "A\"B\r";
    const std::vector<std::string> records = BuildApplication(s);
    // The label becomes "A B " padded to five, and the company name becomes "AC ME CO" padded to
    // 16.
    EXPECT_EQ(Matching(records, "6C08"), std::vector<std::string>{"6C08A B  "});
    EXPECT_EQ(Matching(records, "8C050"), std::vector<std::string>{"8C050AC ME CO        09BD051I    "});
    for (const std::string& record : records) EXPECT_EQ(record.find_first_of("\"\r\n\t"), std::string::npos) << record;
}

TEST(CmiApplicationTest, SourceCodes) {
    // Keyboard gives '0' even with magstripe input; the input kind only changes a Badge source.
    EXPECT_EQ(SourceCode(PromptSource::Keyboard, true), '0');
    EXPECT_EQ(SourceCode(PromptSource::Both, false), '9');
    EXPECT_EQ(SourceCode(PromptSource::Badge, false), '1');
    EXPECT_EQ(SourceCode(PromptSource::Badge, true), '2');
}

}  // namespace
}  // namespace cmi::testing
