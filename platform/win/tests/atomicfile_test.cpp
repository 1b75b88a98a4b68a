/*
 * Checks the atomic file helpers against a real temporary folder. WriteFileAtomic must replace the
 * whole content, keep an existing file's mode and owner, and leave no temporary entry. It must
 * also refuse a file whose owner may not write it, even where the folder would allow the rename.
 * UpdateFileLocked must write only what its change callback returns, and leave the file as it was
 * when the callback throws.
 */
#include "platform/win/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/testing/OrdinaryUser.h"
#include "platform/testing/TempRoot.h"

namespace {

using testsupport::RootTest;

class AtomicFileTest : public RootTest {
protected:
    // Counts every entry in the test root, files and folders alike, so a leftover temporary or
    // lock file shows up as an extra entry.
    size_t EntriesInRoot() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(root.Path())) ++n;
        return n;
    }
};

TEST_F(AtomicFileTest, ReplacesWholeFileAndKeepsItsPermissions) {
    const std::string path = root.File("data.txt");
    win::WriteFileAtomic(path, "first version, longer than the second");
    // The mode is set between the two writes, so the second write has to carry 0640 over to its
    // replacement rather than take a default mode.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    win::WriteFileAtomic(path, "second");
    EXPECT_EQ(root.ReadFile("data.txt"), "second");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(EntriesInRoot(), 1u);  // no temporary file left
    EXPECT_EQ(win::ReadFileContents(path), "second");
    // A missing file reads as nullopt, not as an empty string, and a folder that does not exist
    // makes the write throw EFileError.
    EXPECT_EQ(win::ReadFileContents(root.File("missing.txt")), std::nullopt);
    EXPECT_THROW(win::WriteFileAtomic(root.File("no/folder/x.txt"), "x"), win::EFileError);
}

TEST_F(AtomicFileTest, AnOrdinaryUsersProtectedFileIsRefusedAndOthersKeepTheirMode) {
    // The user's own files in the user's own folder: the rename would be allowed, the file's mode decides.
    const std::string folder = root.File("user");
    testsupport::OrdinaryUser::GiveFolder(folder);
    struct Case {
        const char* name;
        mode_t mode;  // 0: the file does not exist
        bool refused;
        mode_t modeAfter;
    };
    // umask can only be read by setting it, so it is set to 0 and put straight back; the new
    // file's expected mode is 0666 with the mask's bits cleared, e.g. 0644 under a mask of 022.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const Case cases[] = {
        {"read-only", 0444, true, 0444},
        {"read-only to its owner, writable by others", 0466, true, 0466},
        {"writable", 0644, false, 0644},
        {"private", 0600, false, 0600},
        {"new", 0, false, static_cast<mode_t>(0666 & ~mask)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/" + c.name + ".txt";
        // Mode 0 marks the new-file case, where nothing is made beforehand and the write has to
        // create the file.
        if (c.mode) {
            root.WriteFile(std::string("user/") + c.name + ".txt", "as it was");
            testsupport::OrdinaryUser::GiveFile(path, c.mode);
        }
        std::string error;
        {
            // The write is attempted while this object lives; the checks below run only after it
            // has gone out of scope.
            testsupport::OrdinaryUser user;
            try {
                win::WriteFileAtomic(path, "replaced");
            } catch (const win::EFileError& e) {
                error = e.Message();
            }
        }
        // The refused cases are the two whose owner bits lack write permission: 0466 is refused
        // although group and others may write, so only the owner's bits count.
        EXPECT_EQ(error, c.refused ? "Cannot write " + path + ": Permission denied" : "");
        EXPECT_EQ(root.ReadFile(std::string("user/") + c.name + ".txt"), c.refused ? "as it was" : "replaced");
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.modeAfter);
        // Every file, whether refused, replaced or new, has to stay owned by the ordinary user.
        EXPECT_EQ(st.st_uid, testsupport::OrdinaryUser::Uid());
    }
    // No temporary file left beside them.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++entries;
    // One entry per case means each write left exactly its own file behind and nothing else.
    EXPECT_EQ(entries, std::size(cases));
}

TEST_F(AtomicFileTest, UpdateWritesOnlyWhatTheChangeReturns) {
    const std::string path = root.File("counter.txt");
    // The change sees nullopt for a missing file; returning nullopt makes the call return false
    // and create no file.
    EXPECT_FALSE(win::UpdateFileLocked(path, [](const std::optional<std::string>& current) {
        EXPECT_EQ(current, std::nullopt);
        return std::optional<std::string>();
    }));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(win::UpdateFileLocked(path, [](const auto&) { return std::optional<std::string>("1"); }));
    // A change that throws lets the exception through and leaves the earlier content "1" in place.
    EXPECT_THROW(
        win::UpdateFileLocked(
            path, [](const auto&) -> std::optional<std::string> { throw std::runtime_error("change failed"); }),
        std::runtime_error);
    EXPECT_EQ(root.ReadFile("counter.txt"), "1");
    // The lock file beside the data file remains after the update has finished.
    EXPECT_TRUE(std::filesystem::exists(path + ".lock"));
}

}  // namespace
