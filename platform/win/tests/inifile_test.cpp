/*
 * Checks TIniFile, the private-profile functions and IniDocument against INI files under the test
 * root, where a bare file name resolves to drive_c/WINDOWS. Reads follow Windows profile rules for
 * case, duplicates, quotes and comments, and numbers, floats and dates fall back to defaults on
 * bad input. Buffer calls cut to the given size, and writes edit only the lines they touch,
 * leaving just a lock file beside the INI. Forked processes check that batched writes are seen
 * whole and that concurrent writers lose no key.
 */
#include "platform/win/IniFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/testing/TempRoot.h"
#include "platform/win/IniDocument.h"
#include "platform/win/PrivateProfile.h"
#include "platform/win/tests/ForkedWriters.h"

namespace {

using testsupport::RootTest;
using win::TIniFile;

class IniFileTest : public RootTest {
protected:
    // A bare INI name given to TIniFile is looked up in drive_c/WINDOWS, so the tests write and
    // read the file there.
    void WriteIni(const std::string& text) { root.WriteFile("drive_c/WINDOWS/TEST.INI", text); }
    std::string IniText() const { return root.ReadFile("drive_c/WINDOWS/TEST.INI"); }
    // Names of the Windows directory's entries, to see that no temporary file is left behind.
    std::vector<std::string> WindowsFolder() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(root.File("drive_c/WINDOWS")))
            names.push_back(e.path().filename().string());
        // Sorted so the comparison does not depend on directory order.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(IniFileTest, ReadsWithWindowsRules) {
    WriteIni(
        "; leading comment\r\n"
        "orphan=before any section\r\n"
        "[Time & Attendance]\r\n"
        "  DataDirectory =  C:\\HORALIS\\DATA  \r\n"
        "datadirectory=second occurrence\r\n"
        ";DataDirectory2=commented out\r\n"
        "DataDirectory2=\"  quoted  \"\r\n"
        "Single='x'\r\n"
        "Half=\"open\r\n"
        "Mixed=\"a'\r\n"
        "Inline=value ; not a comment\r\n"
        "Empty=\r\n"
        "no equals sign\r\n"
        "[ Log In ]\r\n"
        "User ID=ADMIN\r\n"
        "[time & attendance]\r\n"
        "Later=hidden by the first section\r\n");
    TIniFile ini("TEST.INI");
    // Keys and sections match without regard to case, and the first occurrence wins. Values are
    // trimmed, and one pair of matching quotes, double or single, is stripped, while an unmatched
    // or mixed quote stays. A semicolon makes a comment only at the start of a line. Lines without
    // = and entries before the first section cannot be read, and a later section of the same name
    // is hidden by the first.
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Time & Attendance", "DataDirectory", "C:\\HORALIS\\DATA"},
        {"TIME & ATTENDANCE", "DATADIRECTORY", "C:\\HORALIS\\DATA"},
        {"Time & Attendance", "DataDirectory2", "  quoted  "},
        {"Time & Attendance", "Single", "x"},
        {"Time & Attendance", "Half", "\"open"},
        {"Time & Attendance", "Mixed", "\"a'"},
        {"Time & Attendance", "Inline", "value ; not a comment"},
        {"Time & Attendance", "Empty", ""},
        {"Time & Attendance", "no equals sign", "<default>"},
        {"Time & Attendance", ";DataDirectory2", "<default>"},
        {"Time & Attendance", "Later", "<default>"},
        {"Time & Attendance", "orphan", "<default>"},
        {"Log In", "user id", "ADMIN"},
        {"Missing", "DataDirectory", "<default>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.expected) << c.section << "/" << c.key;

    // Section names come back trimmed and once each, in their first spelling. ReadSection lists
    // each key once, in file order and first spelling, and ReadSectionValues joins key and value
    // as they read.
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Time & Attendance", "Log In"}));
    EXPECT_EQ(
        ini.ReadSection("time & attendance"),
        (std::vector<std::string>{"DataDirectory", "DataDirectory2", "Single", "Half", "Mixed", "Inline", "Empty"}));
    EXPECT_EQ(ini.ReadSectionValues("Log In"), (std::vector<std::string>{"User ID=ADMIN"}));
    EXPECT_TRUE(ini.SectionExists("LOG IN"));
    EXPECT_FALSE(ini.SectionExists("Missing"));
    // An empty value still counts as present.
    EXPECT_TRUE(ini.ValueExists("Time & Attendance", "empty"));
    EXPECT_FALSE(ini.ValueExists("Time & Attendance", "Later"));
}

TEST_F(IniFileTest, MissingFileGivesDefaults) {
    TIniFile ini("NOSUCH.INI");
    EXPECT_EQ(ini.ReadString("S", "K", "def"), "def");
    EXPECT_EQ(ini.ReadInteger("S", "K", 42), 42);
    EXPECT_TRUE(ini.ReadBool("S", "K", true));
    EXPECT_TRUE(ini.ReadSections().empty());
    EXPECT_FALSE(ini.SectionExists("S"));
    // Reading never creates the file, and a missing folder gives the default just as a missing
    // file does.
    EXPECT_EQ(win::GetPrivateProfileInt("S", "K", 7, "C:\\NOWHERE\\X.INI"), 7u);
    EXPECT_FALSE(std::filesystem::exists(root.File("drive_c/WINDOWS/NOSUCH.INI")));
}

TEST_F(IniFileTest, IntegersAndBooleans) {
    WriteIni(
        "[N]\nDec=123\nNeg=-45\nHex=0x1F\nDollar=$ff\nJunk=12abc\nBlank=\nWord=yes\nBig=2147483648\n"
        "Two=2\nZero=0\n");
    TIniFile ini("test.ini");
    // ReadInteger takes decimal, 0x and $ hex, and falls back to its default on trailing junk, an
    // empty value, a word, or a value beyond int such as 2147483648. GetPrivateProfileInt reads
    // leading digits only: 12abc gives 12, a value not starting with a digit gives 0, an empty one
    // gives the default, and 2147483648 fits its unsigned result.
    struct Case {
        const char* key;
        int integer;          // ReadInteger with default -1
        bool boolean;         // ReadBool with default true
        unsigned profileInt;  // GetPrivateProfileInt with default 99
    } cases[] = {
        {"Dec", 123, true, 123}, {"Neg", -45, true, 0},   {"Hex", 31, true, 0},      {"Dollar", 255, true, 0},
        {"Junk", -1, true, 12},  {"Blank", -1, true, 99}, {"Word", -1, true, 0},     {"Big", -1, true, 2147483648u},
        {"Two", 2, true, 2},     {"Zero", 0, false, 0},   {"Missing", -1, true, 99},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.ReadInteger("N", c.key, -1), c.integer) << c.key;
        EXPECT_EQ(ini.ReadBool("N", c.key, true), c.boolean) << c.key;
        EXPECT_EQ(win::GetPrivateProfileInt("N", c.key, 99, "TEST.INI"), c.profileInt) << c.key;
    }
    // ReadBool gives its default for a value that is not a number, so Word follows whichever
    // default is passed.
    EXPECT_FALSE(ini.ReadBool("N", "Word", false));
}

TEST_F(IniFileTest, FloatsAndDatesThroughTheFormatSettings) {
    // Spaces around a float are trimmed but 1,5 does not parse. Short dates read month first with
    // a two-digit year, so 1/2/24 is 2 January 2024.
    WriteIni("[F]\nSpaced=  2.25  \nWord=abc\nComma=1,5\nEmpty=\nBadDate=13/45/2024\nShort=1/2/24\n");
    TIniFile ini("TEST.INI");
    EXPECT_DOUBLE_EQ(ini.ReadFloat("F", "Spaced", -1), 2.25);
    for (const char* key : {"Word", "Comma", "Empty", "Missing"}) {
        EXPECT_DOUBLE_EQ(ini.ReadFloat("F", key, -1), -1) << key;
        EXPECT_DOUBLE_EQ(ini.ReadDate("F", key, 7), 7) << key;
    }
    EXPECT_DOUBLE_EQ(ini.ReadDate("F", "BadDate", 7), 7);
    EXPECT_DOUBLE_EQ(ini.ReadDate("F", "Short", 7), rtl::EncodeDate(2024, 1, 2));

    ini.WriteFloat("G", "Half", 1.5);
    ini.WriteFloat("G", "Big", 1e15);
    ini.WriteDate("G", "Leap", rtl::EncodeDate(2024, 2, 29) + 0.75);  // the time is not written
    // Floats are written in their shortest form with an upper-case exponent, and a date loses its
    // 0.75 day of time, writing as month/day/year.
    EXPECT_EQ(ini.ReadSectionValues("G"), (std::vector<std::string>{"Half=1.5", "Big=1E15", "Leap=2/29/2024"}));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("G", "Big", 0), 1e15);
    EXPECT_DOUBLE_EQ(ini.ReadDate("G", "Leap", 0), rtl::EncodeDate(2024, 2, 29));
}

TEST_F(IniFileTest, BufferOfNCharactersKeepsNMinusOne) {
    WriteIni("[S]\nKey=abcdefghij\nLong=" + std::string(3000, 'x') + "\n[T]\n[U]\n");
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    // A buffer of 5 takes four characters and the NUL, returns 4, and leaves buffer[5] as it was.
    EXPECT_EQ(win::GetPrivateProfileString("S", "Key", "", buffer, 5, "TEST.INI"), 4u);
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(buffer[5], '#');  // nothing written past the buffer
    EXPECT_EQ(win::GetPrivateProfileString("S", "key", "", buffer, 1, "TEST.INI"), 0u);
    EXPECT_STREQ(buffer, "");
    // The default's trailing spaces are dropped, leaving seven characters that fit with the NUL in
    // 8.
    EXPECT_EQ(win::GetPrivateProfileString("S", "Missing", "default   ", buffer, 8, "TEST.INI"), 7u);
    EXPECT_STREQ(buffer, "default");
    // The string overloads follow the same rule: size 11 keeps all ten characters, size 10 keeps
    // nine.
    EXPECT_EQ(win::GetPrivateProfileString("S", "Key", "", 11, "TEST.INI"), "abcdefghij");
    EXPECT_EQ(win::GetPrivateProfileString("S", "Key", "", 10, "TEST.INI"), "abcdefghi");
    // A value read through TIniFile is cut to 2047 characters.
    EXPECT_EQ(TIniFile("TEST.INI").ReadString("S", "Long", "").size(), 2047u);

    // Listings: names separated by NUL, ended by a second NUL; cut to size-2 when too long.
    char list[16];
    // A null section and key list the section names; the count leaves out the final NUL, so S, T
    // and U with their NULs give 6.
    EXPECT_EQ(win::GetPrivateProfileString(nullptr, nullptr, nullptr, list, sizeof list, "TEST.INI"), 6u);
    EXPECT_EQ(std::string(list, 7), std::string("S\0T\0U\0\0", 7));
    EXPECT_EQ(win::GetPrivateProfileString("S", nullptr, nullptr, list, sizeof list, "TEST.INI"), 9u);
    EXPECT_EQ(std::string(list, 10), std::string("Key\0Long\0\0", 10));
    // With size 6 the listing is cut to 4 bytes, Key and its NUL, and two NULs end it; the return
    // is 4.
    EXPECT_EQ(win::GetPrivateProfileString("S", nullptr, nullptr, list, 6, "TEST.INI"), 4u);
    EXPECT_EQ(std::string(list, 6), std::string("Key\0L\0", 6).substr(0, 4) + std::string(2, '\0'));
}

TEST_F(IniFileTest, WritesKeepEveryOtherLine) {
    const std::string original =
        "; settings\r\n"
        "[A]\r\n"
        "one = 1   \r\n"
        "; keep me\r\n"
        "two=2\r\n"
        "\r\n"
        "[B]\r\n"
        "x=y\r\n"
        "[a]\r\n"
        "one=dup\r\n";
    WriteIni(original);
    TIniFile ini("test.INI");
    ini.WriteString("a", "ONE", "uno");  // replaces the first occurrence, keeps the key's spelling
    ini.WriteInteger("A", "three", 3);   // appended after the section's last entry
    ini.WriteBool("C", "flag", true);    // new section at the end
    // Spaces around = and after the value vanish only on the rewritten line. The blank line and
    // comment stay, the later [a] section is left alone, and a new section gets a blank line
    // before it.
    EXPECT_EQ(IniText(),
              "; settings\r\n"
              "[A]\r\n"
              "one=uno\r\n"
              "; keep me\r\n"
              "two=2\r\n"
              "three=3\r\n"
              "\r\n"
              "[B]\r\n"
              "x=y\r\n"
              "[a]\r\n"
              "one=dup\r\n"
              "\r\n"
              "[C]\r\n"
              "flag=1\r\n");
    EXPECT_EQ(ini.ReadString("A", "one", ""), "uno");

    ini.DeleteKey("A", "TWO");
    ini.EraseSection("a");  // both sections of that name
    // Erasing removes each [A] and [a] header with every line under it, comments included, but the
    // blank lines before [B] and [C] remain.
    EXPECT_EQ(IniText(),
              "; settings\r\n"
              "\r\n"
              "[B]\r\n"
              "x=y\r\n"
              "\r\n"
              "[C]\r\n"
              "flag=1\r\n");
    // Only the lock file is left beside the INI, with no temporary copy.
    EXPECT_EQ(WindowsFolder(), (std::vector<std::string>{"TEST.INI", "TEST.INI.lock"}));
}

TEST_F(IniFileTest, NewFilesAndLineEndings) {
    TIniFile created("New.ini");
    created.WriteString("S", "K", "V");
    EXPECT_EQ(root.ReadFile("drive_c/WINDOWS/New.ini"), "[S]\r\nK=V\r\n");
    // Opening under another spelling reaches New.ini, and section S matches s.
    TIniFile("NEW.INI").WriteString("s", "L", "W");  // the existing file, whatever the spelling
    EXPECT_EQ(root.ReadFile("drive_c/WINDOWS/New.ini"), "[S]\r\nK=V\r\nL=W\r\n");

    root.WriteFile("drive_c/HORALIS/unix.ini", "[S]\nK=V");  // LF endings, no final line end
    TIniFile unix("c:\\horalis\\UNIX.INI");
    unix.WriteString("S", "K2", "V2");
    // A file with LF endings keeps them, and its unterminated last line gets an end before the new
    // entry.
    EXPECT_EQ(root.ReadFile("drive_c/HORALIS/unix.ini"), "[S]\nK=V\nK2=V2\n");
    EXPECT_EQ(unix.ReadString("S", "K", ""), "V");

    // A full host path is used as given, and a new file gets CRLF endings.
    EXPECT_TRUE(win::WritePrivateProfileString("S", "K", "V", root.File("linux.ini").c_str()));
    EXPECT_EQ(root.ReadFile("linux.ini"), "[S]\r\nK=V\r\n");
}

TEST_F(IniFileTest, WritesThatWouldNotReadBackFail) {
    WriteIni("[S]\r\nK=V\r\n");
    TIniFile ini("TEST.INI");
    // Each of these would read back differently, so each throws and the file stays unchanged.
    EXPECT_THROW(ini.WriteString("S", "K", "two\r\nlines"), win::EIniFileException);
    EXPECT_THROW(ini.WriteString("S", "a=b", "v"), win::EIniFileException);
    EXPECT_THROW(ini.WriteString("S]", "K", "v"), win::EIniFileException);
    EXPECT_EQ(IniText(), "[S]\r\nK=V\r\n");
    try {
        TIniFile("C:\\NO\\FOLDER\\X.INI").WriteString("S", "K", "V");
        FAIL() << "no exception";
    } catch (const win::EIniFileException& e) {
        // The message names the path as the caller gave it.
        EXPECT_EQ(e.Message(), "Unable to write to C:\\NO\\FOLDER\\X.INI");
    }
}

// Several keys in one replacement of the file: all land or none, and a reader of the file between two such
// writes by another process sees every pair whole.
TEST_F(IniFileTest, SeveralKeysChangeInOneWrite) {
    WriteIni("; kept\r\n[A]\r\nOne=1\r\nGone=x\r\n[B]\r\nTwo=2\r\n");
    TIniFile ini("TEST.INI");
    // An entry with nullopt deletes the key. Section and key names match without regard to case
    // and keep their existing spelling, and a new section goes at the end after a blank line.
    ini.WriteValues({{"a", "ONE", "first"}, {"B", "Two", "second"}, {"A", "gone", std::nullopt}, {"C", "New", "3"}});
    EXPECT_EQ(IniText(), "; kept\r\n[A]\r\nOne=first\r\n[B]\r\nTwo=second\r\n\r\n[C]\r\nNew=3\r\n");
    // One bad entry refuses the whole batch, so One keeps its value from the earlier write.
    EXPECT_THROW(ini.WriteValues({{"A", "One", "changed"}, {"B", "Two", "two\r\nlines"}}), win::EIniFileException);
    EXPECT_THROW(ini.WriteValues({{"A", "One", "changed"}, {"B", "a=b", "v"}}), win::EIniFileException);
    EXPECT_EQ(ini.ReadString("A", "One", ""), "first") << "a refused change writes none of the others";
    EXPECT_EQ(WindowsFolder(), (std::vector<std::string>{"TEST.INI", "TEST.INI.lock"}));

    ini.WriteValues({{"A", "One", "start"}, {"B", "Two", "start"}});
    constexpr int kRounds = 300;
    // The child rewrites both keys to the same round number 300 times while the parent reads the
    // file as often; any read showing two different values counts as a half-done write.
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        TIniFile own("TEST.INI");
        for (int round = 0; round < kRounds; ++round) {
            const std::string value = std::to_string(round);
            own.WriteValues({{"A", "One", value}, {"B", "Two", value}});
        }
        // _exit keeps the child from returning into the test framework and from running exit
        // handlers.
        _exit(0);
    }
    int halves = 0;
    for (int read = 0; read < kRounds; ++read) {
        const win::IniDocument doc = win::ReadProfile("TEST.INI");
        if (doc.Value("A", "One") != doc.Value("B", "Two")) ++halves;
    }
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(halves, 0);
    // The last round is 299, so that is the value seen once the child has ended.
    EXPECT_EQ(ini.ReadString("B", "Two", ""), std::to_string(kRounds - 1));
}

// Texts with stray CRs and odd names read the same names and values before and after a rewrite that
// copies every value into a fresh document.
TEST(IniDocumentTest, ReadingAndRewritingGiveTheSameNames) {
    // Each text mixes stray CRs, odd section names and spaces; the read document is copied key by
    // key into a fresh one.
    for (const std::string text : {"[;9\r\r\n", "[S\r]\r\nK\r=V\r\r\n", "[S]\rK=V\r\n", "[ A ]\r\n B = C \r\r\n",
                                   "\r\n[\r]\r\n=\r\n", "[S\r\r\n[S]\r\nK=1\r\n"}) {
        const win::IniDocument read(text);
        win::IniDocument rewritten;
        std::vector<std::string> withKeys;
        for (const std::string& section : read.Sections()) {
            // Only sections with keys survive the copy, since the fresh document is built from
            // values alone.
            if (!read.Keys(section).empty()) withKeys.push_back(section);
            for (const std::string& key : read.Keys(section))
                rewritten.SetValue(section, key, *read.Value(section, key));
        }
        const win::IniDocument reread(rewritten.Text());
        // Reparsing the read document's own text must give the same sections, keys and values.
        const win::IniDocument again(read.Text());
        EXPECT_EQ(again.Sections(), read.Sections()) << testing::PrintToString(text);
        EXPECT_EQ(reread.Sections(), withKeys) << testing::PrintToString(text);
        for (const win::IniDocument* other : {&reread, &again})
            for (const std::string& section : withKeys) {
                EXPECT_EQ(other->Keys(section), read.Keys(section)) << testing::PrintToString(text);
                for (const std::string& key : read.Keys(section))
                    EXPECT_EQ(other->Value(section, key), read.Value(section, key)) << testing::PrintToString(text);
            }
    }
    // Even without a closing bracket and with a stray CR, the line reads as section ;9.
    EXPECT_EQ(win::IniDocument("[;9\r\r\n").Sections(), std::vector<std::string>{";9"});
}

TEST_F(IniFileTest, ConcurrentWritersLoseNothing) {
    WriteIni("; shared\r\n[Common]\r\nkeep=me\r\n");
    constexpr int kWriters = 4;
    constexpr int kKeys = 60;
    // Each of the four writers adds 60 keys to Common and 60 to its own section, one write per
    // key, so Common must end with 1 + 4 × 60 = 241 keys.
    ASSERT_NO_FATAL_FAILURE(wintest::RunForkedWriters(kWriters, [](int w) {
        TIniFile ini("TEST.INI");
        for (int k = 0; k < kKeys; ++k) {
            ini.WriteInteger("Common", "w" + std::to_string(w) + "k" + std::to_string(k), k);
            ini.WriteInteger("Writer" + std::to_string(w), "k" + std::to_string(k), k);
        }
    }));
    TIniFile ini("TEST.INI");
    EXPECT_EQ(ini.ReadString("Common", "keep", ""), "me");
    EXPECT_EQ(ini.ReadSection("Common").size(), 1u + kWriters * kKeys);
    for (int w = 0; w < kWriters; ++w)
        for (int k = 0; k < kKeys; ++k) {
            EXPECT_EQ(ini.ReadInteger("Common", "w" + std::to_string(w) + "k" + std::to_string(k), -1), k);
            EXPECT_EQ(ini.ReadInteger("Writer" + std::to_string(w), "k" + std::to_string(k), -1), k);
        }
}

}  // namespace
