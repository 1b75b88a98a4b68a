// Printouts without a printer, as an ordinary user over a shared temporary folder: the user's own private
// folder, files readable by their owner only, and nothing written through a folder or a link another user
// planted under a name known in advance.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/Exception.h"
#include "platform/testing/OrdinaryUser.h"
#include "platform/ui/Printer.h"
#include "platform/ui/PrintoutFiles.h"
#include "platform/ui/tests/UiFixture.h"

namespace {

using testsupport::OrdinaryUser;

class PrintoutFilesTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A shared temporary folder like /tmp: everyone may create entries, only the owner removes them.
        std::filesystem::create_directories(root.File("tmp"));
        shared_ = std::filesystem::canonical(root.File("tmp")).string();
        OrdinaryUser::GiveFolder(shared_);
        ::chmod(shared_.c_str(), 01777);
        for (const char* name : {"TMPDIR", "HORALIS_PRINTOUTS"})
            if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
        ::setenv("TMPDIR", shared_.c_str(), 1);
        ::unsetenv("HORALIS_PRINTOUTS");
    }
    void TearDown() override {
        ::unsetenv("TMPDIR");
        for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
        UiTest::TearDown();
    }

    // Prints a one-line document as the ordinary user; the answer is the error raised, if any.
    static std::optional<std::string> PrintAsUser(const std::string& title) {
        OrdinaryUser user;
        ui::Printer().Title = title;
        try {
            ui::Printer().BeginDoc();
            ui::Printer().WriteLine("Hours");
            ui::Printer().EndDoc();
        } catch (const rtl::Exception& e) {
            return e.Message();
        }
        return std::nullopt;
    }
    static struct stat Lstat(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return info;
    }
    // The ordinary user's printout folder.
    static std::string Folder() {
        OrdinaryUser user;
        return ui::DefaultPrintoutFolder();
    }

    std::string shared_;
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(PrintoutFilesTest, ThePrintoutFolderIsTheUsersOwnAndPrivate) {
    if (::getuid() == 0) EXPECT_EQ(Folder(), shared_ + "/horalis-printouts-nobody");
    EXPECT_EQ(PrintAsUser("Hours"), std::nullopt);
    const struct stat folder = Lstat(Folder());
    EXPECT_TRUE(S_ISDIR(folder.st_mode));
    EXPECT_EQ(folder.st_mode & 07777, 0700u);
    EXPECT_EQ(folder.st_uid, OrdinaryUser::Uid());
    for (const char* name : {"/Hours.pdf", "/Hours.pdf.job"}) {
        const struct stat file = Lstat(Folder() + name);
        EXPECT_TRUE(S_ISREG(file.st_mode)) << name;
        EXPECT_EQ(file.st_mode & 07777, 0600u) << name;
    }
    // Only the two files: no part file is left.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Folder())) ++entries;
    EXPECT_EQ(entries, 2u);

    // A folder of the user's that others could enter is closed again.
    ::chmod(Folder().c_str(), 0755);
    EXPECT_EQ(PrintAsUser("Hours"), std::nullopt);
    EXPECT_EQ(Lstat(Folder()).st_mode & 07777, 0700u);
}

TEST_F(PrintoutFilesTest, AFolderOrLinkPlantedByAnotherUserIsRefused) {
    if (::getuid() != 0) GTEST_SKIP() << "planting as another user needs root";
    // What another user (root here) planted under the folder's name before the user printed.
    const std::string elsewhere = root.File("elsewhere");
    std::filesystem::create_directories(elsewhere);
    OrdinaryUser::GiveFolder(elsewhere);  // even a folder the user could write to
    struct Case {
        const char* name;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a link to a folder", [&] { std::filesystem::create_directory_symlink(elsewhere, Folder()); }},
        {"another user's folder",
         [&] {
             std::filesystem::create_directory(Folder());
             ::chmod(Folder().c_str(), 0777);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Folder());
        c.plant();
        EXPECT_EQ(PrintAsUser("Hours"), "The folder " + Folder() + " is not the user's own");
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
        if (!std::filesystem::is_symlink(Folder())) EXPECT_TRUE(std::filesystem::is_empty(Folder()));
    }
}

TEST_F(PrintoutFilesTest, PrintToFileWritesBesideTheFileChosenWhateverStandsAtThePrintoutFolder) {
    if (::getuid() != 0) GTEST_SKIP() << "planting as another user needs root";
    // Another user's link where the printout folder would be: printing there is refused, and the file the
    // user chose is written beside itself, without going near it.
    const std::string elsewhere = root.File("elsewhere");
    std::filesystem::create_directories(elsewhere);
    OrdinaryUser::GiveFolder(elsewhere);
    std::filesystem::create_directory_symlink(elsewhere, Folder());
    const std::string mine = root.File("mine");
    std::filesystem::create_directories(mine);
    OrdinaryUser::GiveFolder(mine);
    ui::Printer().SetPrintFile(mine + "/Hours week 12.pdf");
    EXPECT_EQ(PrintAsUser("Hours"), std::nullopt);
    const struct stat file = Lstat(mine + "/Hours week 12.pdf");
    EXPECT_TRUE(S_ISREG(file.st_mode));
    EXPECT_EQ(file.st_uid, OrdinaryUser::Uid());
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(mine)) ++entries;
    EXPECT_EQ(entries, 1u);  // no part file is left
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
    ui::Printer().SetPrintFile("");
    EXPECT_EQ(PrintAsUser("Hours"), "The folder " + Folder() + " is not the user's own");
}

TEST_F(PrintoutFilesTest, LinksInTheFolderAreNeverWrittenThrough) {
    // The user's own folder, with links at the names a printout of "Hours" used to write: the files they
    // point to stay as they were, and the printout takes the final names.
    const std::string folder = Folder();
    {
        OrdinaryUser user;
        ui::PreparePrintoutFolder(folder, true);
        std::ofstream(folder + "/victim.txt") << "precious";
    }
    const std::string victim = folder + "/victim.txt";
    for (const char* name : {"/Hours.pdf", "/Hours.pdf.part", "/Hours.pdf.job", "/Hours.pdf.job.part"}) {
        std::filesystem::create_symlink(victim, folder + name);
        ::lchown((folder + name).c_str(), OrdinaryUser::Uid(), OrdinaryUser::Gid());
    }
    EXPECT_EQ(PrintAsUser("Hours"), std::nullopt);
    std::ifstream kept(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "precious");
    for (const char* name : {"/Hours.pdf", "/Hours.pdf.job"}) {
        const struct stat file = Lstat(folder + name);
        EXPECT_TRUE(S_ISREG(file.st_mode)) << name;
        EXPECT_EQ(file.st_mode & 07777, 0600u) << name;
    }
    QFile pdf(QString::fromStdString(folder + "/Hours.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}

TEST_F(PrintoutFilesTest, APrintoutRefusedAtItsFinalNameLeavesNoJobRecord) {
    // A configured printout folder shared like /tmp, where the PDF's final name is taken: by another user's
    // link (only root can plant one as another user), or by a folder.
    const std::string shared = root.File("shared-printouts");
    struct Case {
        const char* name;
        bool needsRoot;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"another user's link", true,
         [&] { std::filesystem::create_symlink(root.File("elsewhere.pdf"), shared + "/Hours.pdf"); }},
        {"a folder", false, [&] { std::filesystem::create_directory(shared + "/Hours.pdf"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::getuid() != 0) continue;
        std::filesystem::remove_all(shared);
        std::filesystem::create_directories(shared);
        ::chmod(shared.c_str(), 01777);
        ::setenv("HORALIS_PRINTOUTS", shared.c_str(), 1);
        c.plant();
        EXPECT_EQ(PrintAsUser("Hours"), "Cannot write " + shared + "/Hours.pdf");
        // Nothing but what was planted: no job record, no part file.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(shared)) names.push_back(entry.path().filename());
        EXPECT_EQ(names, std::vector<std::string>{"Hours.pdf"});
    }
}

}  // namespace
