// "TblView 32" on an installation whose data directory is on the private test server: a table opened by its
// path in the data directory is the server's table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "dbtools/tblview32/TableTransfer.h"
#include "dbtools/tblview32/TfrmMain.h"
#include "dbtools/tblview32/ViewerRules.h"
#include "dbtools/tblview32/tests/ViewerFixture.h"
#include "platform/testing/ServerClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/ui/controls/ToolBar.h"
#include "platform/win/IniFile.h"

namespace tblview32::testing {
namespace {

class ServerViewerTest : public ViewerTest {
protected:
    void SetUp() override {
        const char* folder = std::getenv("HORALIS_TEST_SERVER");
        if (!folder || !*folder) GTEST_SKIP() << "needs the test server (HORALIS_TEST_SERVER)";
        ::setenv("PGSERVICEFILE", (std::string(folder) + "/pg_service.conf").c_str(), 1);
        server = fixture::TestServerSetting(root.Path());
        ViewerTest::SetUp();
    }
    void TearDown() override {
        form.reset();
        ui::Application().Reset();
    }
    ui::TGTestResponder responder;
    ui::FormPtr<TfrmMain> form;
};

TEST_F(ServerViewerTest, OpensAServerTableByItsPathInTheDataDirectory) {
    AddHours("E1", 3);
    Commit();
    ASSERT_FALSE(std::filesystem::exists(root.File("drive_c/APPS/HORALIS/f_dhour.btr")));
    win::TIniFile(kSettingsFile).WriteBool("tblview32", "query open table", false);
    form = ui::Create<TfrmMain>();
    form->Show();
    const int index = form->cbxDatabases->IndexOf("Time & Attendance");
    ASSERT_GE(index, 0);
    form->cbxDatabases->setCurrentIndex(index);
    emit form->cbxDatabases->activated(index);
    const std::string path = root.File("drive_c/APPS/HORALIS/f_dhour.btr");
    responder.AnswerModal("TOpenDialog", [path](QObject& dialog) {
        static_cast<ui::TOpenDialog&>(dialog).FileName = path;
        return ui::mrOk;
    });
    form->mniOpen->Action()->trigger();
    EXPECT_EQ(form->Table().TableName(), "C:\\APPS\\HORALIS\\f_dhour.btr");
    ASSERT_TRUE(form->Table().Active());
    EXPECT_EQ(form->Table().RecordCount(), 3);
    EXPECT_EQ(form->StatusText().toStdString().find("Failed"), std::string::npos) << form->StatusText().toStdString();
}

// On the server too the import is one transaction in which a refused line (a key already there, a value the
// field cannot take) leaves the other rows standing and the transaction going.
TEST_F(ServerViewerTest, AnImportRefusesLinesInsideItsTransaction) {
    AddHours("E1", 1);
    Table("EMP_MASTER").Text("EmpNo", "1001").Post();
    Commit();
    root.WriteFile("in/import.txt", "EmpNo\r\n1002\r\n1001\r\n12345678901\r\n1003\r\n");
    auto t = Open("EMP_MASTER");
    const TImportResult result = ImportLines(*t, ReadImportLines(root.File("in/import.txt")));
    t.reset();
    EXPECT_EQ(result.imported, 2);
    EXPECT_EQ(result.reasons,
              (std::vector<std::string>{"line 3: its key is already in the table",
                                        "line 4: the value of EmpNo is longer than its 10 characters"}));
    EXPECT_EQ(Rows("EMP_MASTER").size(), 3u);
}

// An import whose commit's answer is lost and whose outcome the server cannot tell within the bound (the commit
// waits at a check for a lock this test holds): the box says the rows may have been stored and where to look
// before the file is imported again, never that the import was undone; the server then stores them.
TEST_F(ServerViewerTest, AnImportWhoseCommitOutcomeIsUnknownSaysTheRowsMayHaveBeenStored) {
    AddHours("E1", 1);
    Commit();
    testsupport::ServerClient direct;
    const std::string schema = testsupport::SchemaOfSetting(server);
    ASSERT_EQ(testsupport::HoldCommits(direct, schema, "f_dhour.btr", "INSERT", 77401), "");
    root.WriteFile("in/hours.txt", "EmpNo\tShiftMode\tSerialNo\tPayCode\r\nE2\t1\t1\tREG\r\nE2\t1\t2\tREG\r\n");
    win::TIniFile settings(kSettingsFile);
    settings.WriteString(kDatabaseSection, "Table", "DLY_HOUR");
    settings.WriteBool(kViewerSection, kRememberPasswordKey, true);
    form = ui::Create<TfrmMain>();
    form->Show();
    form->btnReadOnly->setChecked(true);
    form->btnReadOnlyClick();
    ASSERT_FALSE(form->Table().ReadOnly());

    ASSERT_EQ(direct.Run("SELECT pg_advisory_lock(77401)"), "");
    ::setenv("HORALIS_SERVER_TIMEOUT", "1", 1);  // the bound: 2 s
    const std::string file = root.File("in/hours.txt");
    responder.AnswerModal("TOpenDialog", [file](QObject& dialog) {
        static_cast<ui::TOpenDialog&>(dialog).FileName = file;
        return ui::mrOk;
    });
    responder.ExpectBox(ui::mrOk).WithType(ui::mtError);
    form->Import1->Action()->trigger();
    ::unsetenv("HORALIS_SERVER_TIMEOUT");
    ASSERT_EQ(direct.Run("SELECT pg_advisory_unlock(77401)"), "t");
    ASSERT_FALSE(responder.Boxes().empty());
    const std::string box = responder.Boxes().back().Box.Text;
    EXPECT_NE(box.find("Btrieve Status 38"), std::string::npos) << box;
    EXPECT_NE(box.find("\nThe database server may have stored the rows of the file or not: look for them in the "
                       "table DLY_HOUR before you import the file again."),
              std::string::npos)
        << box;
    EXPECT_EQ(box.find("undone"), std::string::npos) << box;
    form.reset();
    EXPECT_TRUE(direct.WaitUntil("SELECT count(*) = 3 FROM " + schema + ".\"f_dhour.btr\""))
        << "the server stores the import's rows once the commit goes on";
}

}  // namespace
}  // namespace tblview32::testing
