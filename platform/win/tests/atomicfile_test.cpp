#include "platform/win/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/testing/TempRoot.h"

namespace {

using testsupport::RootTest;

class AtomicFileTest : public RootTest {
protected:
    size_t EntriesInRoot() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(root.Path())) ++n;
        return n;
    }
};

TEST_F(AtomicFileTest, ReplacesWholeFileAndKeepsItsPermissions) {
    const std::string path = root.File("data.txt");
    win::WriteFileAtomic(path, "first version, longer than the second");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    win::WriteFileAtomic(path, "second");
    EXPECT_EQ(root.ReadFile("data.txt"), "second");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(EntriesInRoot(), 1u);  // no temporary file left
    EXPECT_EQ(win::ReadFileContents(path), "second");
    EXPECT_EQ(win::ReadFileContents(root.File("missing.txt")), std::nullopt);
    EXPECT_THROW(win::WriteFileAtomic(root.File("no/folder/x.txt"), "x"), win::EFileError);
}

TEST_F(AtomicFileTest, UpdateWritesOnlyWhatTheChangeReturns) {
    const std::string path = root.File("counter.txt");
    EXPECT_FALSE(win::UpdateFileLocked(path, [](const std::optional<std::string>& current) {
        EXPECT_EQ(current, std::nullopt);
        return std::optional<std::string>();
    }));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(win::UpdateFileLocked(path, [](const auto&) { return std::optional<std::string>("1"); }));
    EXPECT_THROW(
        win::UpdateFileLocked(
            path, [](const auto&) -> std::optional<std::string> { throw std::runtime_error("change failed"); }),
        std::runtime_error);
    EXPECT_EQ(root.ReadFile("counter.txt"), "1");
    EXPECT_TRUE(std::filesystem::exists(path + ".lock"));
}

}  // namespace
