/*
 * Tests win::MoveToTrash against a trash that TrashInRoot redirects into the test root. Paths on
 * drive C map under drive_c. Files and symbolic links move into Trash/files, and each path that
 * cannot be moved comes back as a failure with its system error text.
 */
#include "platform/win/Trash.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/testing/TempRoot.h"
#include "platform/testing/TrashInRoot.h"

namespace {

namespace fs = std::filesystem;

// The trash of a data folder inside the test's root, never the user's.
class TrashTest : public testsupport::RootTest {
protected:
    // Each test gets a fresh trash under data-home in its root, and TearDown drops it.
    void SetUp() override { trash.emplace(root.File("data-home")); }
    void TearDown() override { trash.reset(); }
    fs::path TrashFiles() const { return root.File("data-home/Trash/files"); }
    std::optional<testsupport::TrashInRoot> trash;
};

TEST_F(TrashTest, FilesAndLinksGoToTheTrashFoldersAndMissingFilesFailWithTheirReason) {
    root.WriteFile("drive_c/R/a.btr", "a");
    fs::create_directories(root.File("drive_c/R/sub"));
    fs::create_symlink(root.File("drive_c/R/a.btr"), root.File("drive_c/R/link.btr"));
    // Failures keep the input order, so sub, listed before gone.btr, is reported first.
    const auto failures = win::MoveToTrash({"C:\\R\\link.btr", "C:\\R\\a.btr", "C:\\R\\sub", "C:\\R\\gone.btr"});
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].path, "C:\\R\\sub");
    EXPECT_EQ(failures[0].text, "Is a directory");
    EXPECT_EQ(failures[1].path, "C:\\R\\gone.btr");
    EXPECT_EQ(failures[1].text, "No such file or directory");
    EXPECT_TRUE(fs::is_regular_file(TrashFiles() / "a.btr"));
    EXPECT_TRUE(fs::is_symlink(TrashFiles() / "link.btr")) << "moved as a link";
    EXPECT_TRUE(fs::is_directory(root.File("drive_c/R/sub")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(root.File("drive_c/R/link.btr"))));
}

}  // namespace
