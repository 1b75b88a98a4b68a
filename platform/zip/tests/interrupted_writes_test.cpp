#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "ZipTestFiles.h"
#include "platform/zip/InterruptedWrites.h"

namespace {

using namespace ziptest;

// The folder of an archive after a killed write, among files that only look like its leftovers: only the
// unfinished temporary files that nobody touched for a while go.
TEST(InterruptedWritesTest, OnlyUnfinishedTemporaryArchivesOfThatNamingAreRemoved) {
    testsupport::TempRoot root;
    const std::string folder = root.File("backups");
    std::filesystem::create_directories(folder);
    const std::string whole = root.File("whole.zip");
    WriteRawArchive(whole, {{"f_empmst.btr", RecordData(3000, 1)}});
    const std::string wholeBytes = ReadFile(whole);
    const std::string started = wholeBytes.substr(0, wholeBytes.size() / 2);  // no closing directory record

    struct Case {
        const char* name;
        std::string contents;
        bool old;
        bool removed;
    };
    const Case cases[] = {
        {"74202495.zip.k3x9q2", "", true, true},           // killed before the first entry
        {"Archive 2024.ZIP.a1B2c3", started, true, true},  // killed during an entry
        {"74202495.zip", wholeBytes, true, false},         // the archive itself
        {"74202496.zip.q1w2e3", started, false, false},    // a write still running
        {"copy.zip.backup", wholeBytes, true, false},      // a whole archive under a name like one
        {"notes.zip.readme", "text", true, false},         // not a zip
        {"74202495.zip.k3x9q", "", true, false},           // five characters
        {"74202495.zip.k3x9q2x", "", true, false},         // seven
        {"74202495.zip.k3-9q2", "", true, false},          // not a letter or digit
        {"report.txt.abcdef", "", true, false},            // not of an archive
        {".zip.abcdef", "", true, false},                  // no archive name
    };
    const time_t longAgo = std::time(nullptr) - 3600;
    for (const Case& c : cases) {
        const std::string path = folder + "/" + c.name;
        WriteFile(path, c.contents);
        if (c.old) {
            const timespec times[2] = {{longAgo, 0}, {longAgo, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        }
    }
    // A link under a leftover's name, to an unfinished file elsewhere: neither goes.
    const std::string elsewhere = root.File("elsewhere.zip.zzzzzz");
    WriteFile(elsewhere, "");
    const timespec times[2] = {{longAgo, 0}, {longAgo, 0}};
    ::utimensat(AT_FDCWD, elsewhere.c_str(), times, 0);
    std::filesystem::create_symlink(elsewhere, folder + "/link.zip.abcdef");

    EXPECT_EQ(archive::RemoveInterruptedWrites(folder), (Names{"74202495.zip.k3x9q2", "Archive 2024.ZIP.a1B2c3"}));
    Names kept;
    for (const Case& c : cases)
        if (!c.removed) kept.push_back(c.name);
    kept.push_back("link.zip.abcdef");
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(ListFolder(folder), kept);
    EXPECT_TRUE(std::filesystem::exists(elsewhere));
    EXPECT_EQ(ReadFile(folder + "/copy.zip.backup"), wholeBytes);
    // A folder that is not there has nothing to remove.
    EXPECT_TRUE(archive::RemoveInterruptedWrites(root.File("missing")).empty());
}

}  // namespace
