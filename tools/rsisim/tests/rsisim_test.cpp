#include <gtest/gtest.h>

#include <QProcess>
#include <array>

#include "platform/handreader/ByteOrder.h"
#include "platform/handreader/tests/RsiLibrary.h"

namespace {

using rsitest::RsiLibrary;

// One run of the tool: the process exit code and everything it wrote to standard output and
// standard error.
struct Result {
    int status;
    std::string out;
    std::string err;
};

class RsiSim : public rsitest::SimulationTest {
protected:
    // Runs the built tool unattended: no display variables, only the installation root (the test's own, or
    // `installation`).
    Result Run(const QStringList& args, const std::string& installation = {}) const {
        QProcess process;
        // The environment starts empty, so the tool sees only HORALIS_ROOT and PATH and no display
        // variables.
        QProcessEnvironment env;
        env.insert("HORALIS_ROOT", QString::fromStdString(installation.empty() ? root.Path() : installation));
        env.insert("PATH", qEnvironmentVariable("PATH"));
        process.setProcessEnvironment(env);
        process.start(HORALIS_RSISIM, args);
        // EXPECT rather than ASSERT, so a run that times out after 30 seconds still returns
        // whatever status and output it has.
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitCode(), process.readAllStandardOutput().toStdString(),
                process.readAllStandardError().toStdString()};
    }
};

// Makes line com 1 and reader 3, queues a transfer and an hours event, adds a user, then reads all
// of it back through the library and prints the reader with show.
TEST_F(RsiSim, BuildsAReaderThatTheLibraryReads) {
    for (const QStringList& args :
         {QStringList{"line", "com", "1", "9600"}, QStringList{"reader", "com", "1", "3"},
          QStringList{"transfer", "com", "1", "3", "1234567", "2026-03-05", "14:07", "department", "1234"},
          QStringList{"hours", "com", "1", "3", "1234567", "2026-03-05", "14:07", "123", "-7:30"},
          QStringList{"user", "com", "1", "3", "1234567", "3", "200", "61"}}) {
        const Result r = Run(args);
        // The joined arguments name the command that failed.
        ASSERT_EQ(r.status, 0) << args.join(' ').toStdString() << r.err;
    }

    RsiLibrary lib;
    ASSERT_TRUE(lib.Loaded());
    const int32_t channel = RSI(rsiInstallChannel)(0);
    // The channel opens at the same 9600 given to the line command.
    ASSERT_EQ(RSI(rsiOpenDirectChannel)(channel, 9600), 0);
    std::array<uint8_t, 96> status{};
    ASSERT_EQ(RSI(rsiSetHandReader)(channel, 3, status.data()), 0);
    // The test expects 4 here, and exactly four data-log elements are read below.
    EXPECT_EQ(handreader::ReadLE32(&status[48]), 4u);

    std::array<uint8_t, 28> rec{};
    ASSERT_EQ(RSI(rsiGetDataLogElement)(channel, rec.data(), 0), 0);
    const std::array<uint8_t, 28> transfer = {0,    0,    7,    14, 5, 3, 26, 0, 7, 0, 0, 0, 0x00, 0x01,
                                              0x23, 0x45, 0x67, 0,  0, 0, 33, 0, 0, 0, 0, 0, 0x12, 0x34};
    // The whole 28-byte record is compared, not single fields.
    EXPECT_EQ(rec, transfer);
    struct Part {
        uint32_t type, sub;
        std::array<uint8_t, 4> value;
    } parts[] = {{15, 21, {0x00, 0x00, 0x01, 0x23}}, {15, 8, {0xF9, 0xFF, 30, 0}}, {15, 0, {0, 0, 0, 0}}};
    for (const auto& p : parts) {
        ASSERT_EQ(RSI(rsiGetDataLogElement)(channel, rec.data(), 0), 0);
        EXPECT_EQ(handreader::ReadLE32(&rec[8]), p.type);
        EXPECT_EQ(handreader::ReadLE32(&rec[20]), p.sub);
        // The sub value tells which part differs.
        EXPECT_EQ((std::array<uint8_t, 4>{rec[24], rec[25], rec[26], rec[27]}), p.value) << p.sub;
    }

    const std::array<uint8_t, 5> id{0x00, 0x01, 0x23, 0x45, 0x67};
    std::array<uint8_t, 24> user{};
    ASSERT_EQ(RSI(rsiGetUserRecord)(channel, id.data(), user.data()), 0);
    // The fields at offsets 16, 20 and 22 hold the 3, 200 and 61 given to the user command.
    EXPECT_EQ(handreader::ReadLE32(&user[16]), 3u);
    EXPECT_EQ(handreader::ReadLE16(&user[20]), 200);
    EXPECT_EQ(user[22], 61);

    // A second user sent as an extended record: the reader knows two users, one of them with the extension.
    std::array<uint8_t, 92> ext{0x00, 0x00, 0x00, 0x12, 0x34};
    ASSERT_EQ(RSI(rsiHereIsExtUserRecord)(channel, ext.data()), 0);

    // show runs after the library has consumed the four elements, so none are pending; the user
    // files are expected in sorted order.
    const Result shown = Run({"show", "com", "1", "3"});
    EXPECT_EQ(shown.status, 0);
    EXPECT_NE(shown.out.find("pending events: 0\nevents read: 4\n"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("user records: 2\n  0000001234.usr\n  0001234567.usr\n"
                             "extended user records: 1\n  0000001234.ext\n"),
              std::string::npos)
        << shown.out;
    EXPECT_NE(shown.out.find("setup: factory"), std::string::npos) << shown.out;
}

// The line and reader are made first, so each refused case fails on the argument under test and
// not on a missing folder.
TEST_F(RsiSim, RefusesWhatItCannotBuild) {
    ASSERT_EQ(Run({"line", "phone", "555-1234"}).status, 0);
    // The dash is dropped from the number in the folder name.
    EXPECT_TRUE(std::filesystem::is_directory(sim + "/phone-5551234"));
    ASSERT_EQ(Run({"reader", "phone", "5551234", "1"}).status, 0);
    struct Case {
        QStringList args;
        int status;
        const char* message;
    } cases[] = {
        {{}, 2, "usage"},
        {{"fly"}, 2, "unknown command fly"},
        {{"show"}, 2, "missing line"},
        {{"reader", "com", "2", "1"}, 1, "no line com2"},
        {{"punch", "phone", "5551234", "2", "1", "2026-01-01", "08:00"}, 1, "no reader 2"},
        {{"punch", "phone", "5551234", "1", "12a", "2026-01-01", "08:00"}, 2, "badge"},
        {{"punch", "phone", "5551234", "1", "1", "2026-02-30", "08:00"}, 2, "time stamp"},
        {{"transfer", "phone", "5551234", "1", "1", "2026-01-01", "08:00", "cost", "123456789"}, 2, "eight"},
        {{"hours", "phone", "5551234", "1", "1", "2026-01-01", "08:00", "1", "7:75"}, 2, "hours"},
        {{"line", "net", "../x", "1"}, 2, "letters"},
        {{"line", "phone", "5551234", "9600"}, 2, "baud"},
    };
    // Only a part of each message is matched, anywhere in standard error.
    for (const auto& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString();
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // None of the refused punch or transfer commands on reader 1 left an event queued.
    EXPECT_EQ(handreader::ReaderFolder(sim, "phone-5551234", 1).PendingCount(), 0);
}

// The simulation folder lies under the installation root: a root that does not exist is refused as the
// programs refuse it, and nothing is made; a folder named outright needs no installation.
TEST_F(RsiSim, AMissingInstallationRootIsRefusedAndNotMade) {
    // A path under the test root that is never made.
    const std::string missing = root.File("gone");
    const Result refused = Run({"line", "com", "1"}, missing);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "rsisim: no installation at " + missing + " (HORALIS_ROOT); nothing was run\n");
    EXPECT_FALSE(std::filesystem::exists(missing));

    const std::string folder = root.File("readers");
    // --folder comes before the command; the installation root still does not exist.
    const Result named = Run({"--folder", QString::fromStdString(folder), "line", "com", "1"}, missing);
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/com1"));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
