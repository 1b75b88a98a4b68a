// The dictionary writer and reader: the three files in their standard layouts, fields in record
// order, indexes by number, data files where the location says, and nothing lost on a bad layout.
#include "platform/db/Dictionary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/btrieve/FileCopy.h"
#include "platform/btrieve/KeyTypes.h"
#include "platform/db/DataFileCheck.h"
#include "platform/db/DdfFormat.h"
#include "platform/db/DictionaryWriter.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/EngineFile.h"
#include "platform/db/TtbTable.h"
#include "platform/db/tests/TestDatabase.h"
#include "platform/testing/DamagedFile.h"
#include "platform/testing/DamagedPage.h"
#include "platform/testing/TempRoot.h"
#include "platform/win/Paths.h"
#include "platform/win/PrivateProfile.h"

namespace db {
namespace {

using namespace btrieve;
using testing::kFolder;

class DictionaryTest : public testsupport::RootTest {
protected:
    void SetUp() override { testing::CreateTestDatabase(); }
};

// Checks the reader against TestLayouts. Index numbers come back as given rather than renumbered,
// so 10 stays 10. IndexName pads the number to two places, then adds " - " and the segment fields
// joined by "+".
TEST_F(DictionaryTest, ReaderSeesWhatTheWriterWrote) {
    Dictionary dictionary(kFolder);
    const TableDef* hours = dictionary.FindTable("DLY_HOUR");
    ASSERT_NE(hours, nullptr);
    EXPECT_EQ(hours->location, "f_dlyhr.btr");
    ASSERT_EQ(hours->fields.size(), 5u);
    // Each entry is name, type, offset and size. Each offset is the previous one plus its size:
    // 0+10=10, 10+4=14, 14+3=17, 17+2=19.
    const std::vector<std::tuple<std::string, uint8_t, int, int>> fields = {{"EmpNo", kTypeString, 0, 10},
                                                                            {"CalcDate", kTypeDate, 10, 4},
                                                                            {"PayCode", kTypeString, 14, 3},
                                                                            {"SerialNo", kTypeInteger, 17, 2},
                                                                            {"Hours", kTypeInteger, 19, 2}};
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(hours->fields[i].name, std::get<0>(fields[i]));
        EXPECT_EQ(hours->fields[i].type, std::get<1>(fields[i]));
        EXPECT_EQ(hours->fields[i].offset, std::get<2>(fields[i]));
        EXPECT_EQ(hours->fields[i].size, std::get<3>(fields[i]));
    }
    ASSERT_EQ(hours->indexes.size(), 2u);
    EXPECT_EQ(hours->indexes[0].number, 0);
    EXPECT_EQ(hours->indexes[1].number, 10);
    EXPECT_EQ(hours->IndexName(0), " 0 - EmpNo+CalcDate+PayCode+SerialNo");
    EXPECT_EQ(hours->IndexName(1), "10 - PayCode+EmpNo");
    // Every segment but the last carries the segmented flag; all carry the extended type and the key's flags.
    const IndexDef& byCode = hours->indexes[1];
    // In this two-segment key only segments[0] carries kKeySegmented. Both segments keep
    // duplicates and modifiable, even though the layout gave those flags to PayCode alone.
    EXPECT_EQ(byCode.segments[0].flags, kKeyDuplicates | kKeyModifiable | kKeyExtendedType | kKeySegmented);
    EXPECT_EQ(byCode.segments[1].flags, kKeyDuplicates | kKeyModifiable | kKeyExtendedType);

    // Names: exact first, then in another case; the stored file name without regard to case.
    EXPECT_EQ(dictionary.FindTable("lock in schedule")->name, "LOCK IN SCHEDULE");
    // FindByFileName matches the stored location "f_empmst.btr" without regard to case. An unknown
    // table name gives null and does not throw.
    EXPECT_EQ(dictionary.FindByFileName("F_EMPMST.BTR")->name, "EMP_MASTER");
    EXPECT_EQ(dictionary.FindTable("NO_SUCH_TABLE"), nullptr);
    // The reader lists exactly one table per layout written.
    EXPECT_EQ(dictionary.TableNames().size(), testing::TestLayouts().size());
}

// These are the record lengths each dictionary file must report through Stat, which returns 0 on
// success.
TEST_F(DictionaryTest, FilesHaveTheStandardRecordsAndKeys) {
    struct Case {
        const char* file;
        uint16_t length;
    };
    for (const Case& c : {Case{"FILE.DDF", 97}, Case{"FIELD.DDF", 32}, Case{"Index.DDF", 10}}) {
        EngineFile file;
        ASSERT_EQ(file.Open(std::string(kFolder) + "\\" + c.file, kOpenReadOnly), 0) << c.file;
        uint32_t count = 0;
        uint16_t length = 0;
        ASSERT_EQ(file.Stat(count, length), 0);
        EXPECT_EQ(length, c.length) << c.file;
    }
    // FILE.DDF key 1 is the blank-padded name, found in any case.
    EngineFile file;
    ASSERT_EQ(file.Open(std::string(kFolder) + "\\FILE.DDF", kOpenReadOnly), 0);
    std::array<uint8_t, 97> record{};
    std::array<uint8_t, 255> key{};
    // The key is the name in lower case, blank-padded to 20 characters. GetEqual on key 1 still
    // finds EMP_MASTER, whose record holds the stored name at offset 2 (20 bytes) and the location
    // at offset 22.
    std::string name = "emp_master          ";
    std::copy(name.begin(), name.end(), key.begin());
    uint32_t length = record.size();
    ASSERT_EQ(file.Call(Op::GetEqual, record.data(), &length, key.data(), 1), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record.data()) + 2, 20), "EMP_MASTER          ");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record.data()) + 22, 12), "f_empmst.btr");
}

// A relative location lands under kFolder and an absolute one at its own path. The writer must
// leave no FILE.DDF.new behind.
TEST_F(DictionaryTest, DataFilesLieWhereTheLocationSays) {
    EXPECT_TRUE(std::filesystem::exists(root.File("drive_c/APPS/HORALIS/f_empmst.btr")));
    EXPECT_TRUE(std::filesystem::exists(root.File("drive_c/horalis/f_acremp.btr")));
    EXPECT_FALSE(std::filesystem::exists(root.File("drive_c/APPS/HORALIS/FILE.DDF.new")));

    // A location holding a relative folder is taken from the dictionary's folder, never from the process's
    // current directory: the writer creates the file there and a table opened by name finds it there.
    root.WriteFile("elsewhere/deep/.keep", "");
    // The working directory moves to elsewhere/deep. If "..\f_up.btr" were resolved from there,
    // the file would land in elsewhere/f_up.btr, and the checks below tell the two places apart.
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(root.File("elsewhere/deep").c_str()), 0);
    std::vector<TableLayout> layouts = testing::TestLayouts();
    // This location climbs one folder out of kFolder: C:\APPS\HORALIS\..\f_up.btr is
    // C:\APPS\f_up.btr, which is drive_c/APPS/f_up.btr under the root.
    layouts.push_back({"UP_TABLE", "..\\f_up.btr", 0, 4096, {{"A", kTypeString, 4}}, {}});
    WriteDictionary(kFolder, layouts);
    EXPECT_TRUE(std::filesystem::exists(root.File("drive_c/APPS/f_up.btr")));
    EXPECT_FALSE(std::filesystem::exists(root.File("elsewhere/f_up.btr")));
    {
        TtbTable table;
        table.SetDatabaseName(testing::kAlias);
        table.SetTableName("UP_TABLE");
        table.Open();
        table.Append();
        table.FieldByName("A")->SetAsString("row");
        table.Post();
    }
    // Opening by the file's full path instead of the table name reaches the same file, so the row
    // posted through the name is counted here.
    TtbTable byPath;
    byPath.SetDatabaseName(testing::kAlias);
    byPath.SetTableName("C:\\APPS\\f_up.btr");
    byPath.Open();
    EXPECT_EQ(byPath.RecordCount(), 1);
    byPath.Close();
    // The directory is restored first. The DataFilePath checks then show that a location with a
    // drive, or one starting with a backslash, is kept as it is, while any other is joined to the
    // folder with a backslash.
    ASSERT_EQ(chdir(old), 0);
    EXPECT_EQ(DataFilePath("C:\\DATA", "C:\\OTHER\\f_x.btr"), "C:\\OTHER\\f_x.btr");
    EXPECT_EQ(DataFilePath("C:\\DATA", "\\OTHER\\f_x.btr"), "\\OTHER\\f_x.btr");
    EXPECT_EQ(DataFilePath("C:\\DATA", "sub\\f_x.btr"), "C:\\DATA\\sub\\f_x.btr");
}

// Rewriting the dictionary over a table that holds a row keeps the row. A spoiled layout must
// throw EDatabaseError and leave the earlier dictionary untouched, so NEW_TABLE, added to every
// list, must never appear.
TEST_F(DictionaryTest, RewritingKeepsDataAndABadLayoutChangesNothing) {
    {
        TtbTable table;
        table.SetDatabaseName(testing::kAlias);
        table.SetTableName("EMP_MASTER");
        table.Open();
        table.Append();
        table.FieldByName("EmpNo")->SetAsString("1");
        table.Post();
    }
    testing::CreateTestDatabase();

    struct Case {
        const char* what;
        void (*spoil)(std::vector<TableLayout>&);
    };
    // Each case spoils one thing the writer refuses: a 21-letter table name, a segment naming no
    // field, an index without segments, a 21-letter field name, or a table name repeated in
    // another case.
    const std::vector<Case> cases = {
        {"name too long", [](std::vector<TableLayout>& t) { t[0].name = "A_NAME_OF_21_LETTERSX"; }},
        {"segment without field", [](std::vector<TableLayout>& t) { t[0].indexes[0].segments[0].field = "Nope"; }},
        {"index without segments", [](std::vector<TableLayout>& t) { t[0].indexes[0].segments.clear(); }},
        {"field name too long", [](std::vector<TableLayout>& t) { t[1].fields[0].name = std::string(21, 'F'); }},
        {"table twice", [](std::vector<TableLayout>& t) { t[1].name = "emp_master"; }},
    };
    for (const Case& c : cases) {
        std::vector<TableLayout> layouts = testing::TestLayouts();
        layouts.push_back({"NEW_TABLE", "new.btr", 0, 4096, {{"A", kTypeString, 4}}, {}});
        c.spoil(layouts);
        EXPECT_THROW(WriteDictionary(kFolder, layouts), EDatabaseError) << c.what;
        // Reading the dictionary afresh after the throw shows that nothing of the failed write was
        // stored.
        EXPECT_EQ(Dictionary(kFolder).FindTable("NEW_TABLE"), nullptr) << c.what;
    }

    TtbTable table;
    table.SetDatabaseName(testing::kAlias);
    table.SetTableName("EMP_MASTER");
    table.Open();
    // The row posted before all the rewrites is still there.
    EXPECT_EQ(table.RecordCount(), 1);
}

// A data folder whose server cannot serve, or whose setting is malformed: the error the programs show and log
// says why (the engine's text names the service and the reason), not only "The record manager is inactive".
TEST_F(DictionaryTest, AnInactiveRecordManagerErrorCarriesTheEnginesReason) {
    // The service file points at a socket path under the root that does not exist. PGSERVICEFILE
    // is set to this file and restored at the end.
    const std::string services = std::getenv("HORALIS_ROOT") + std::string("/pg_service.conf");
    std::ofstream(services) << "[nowhere]\nhost=" << std::getenv("HORALIS_ROOT") << "/no-socket\ndbname=horalis\n";
    const char* previous = std::getenv("PGSERVICEFILE");
    const std::string kept = previous ? previous : "";
    ::setenv("PGSERVICEFILE", services.c_str(), 1);
    const struct Case {
        const char* setting;
        std::vector<std::string> named;
    } cases[] = {
        {"service=nowhere", {"Database server service \"nowhere\"", "\"file.ddf\"", "cannot connect", "no-socket"}},
        {"service=", {"HORALIS.INI [Database Servers] C:\\APPS\\HORALIS", "service"}},
    };
    // Each setting must make reading the dictionary throw EBtrieveError with status 20. Its text
    // must start with the standard status 20 message and the FILE.DDF path, then name every part
    // listed for the case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        // The setting is written for kFolder in HORALIS.INI under [Database Servers]. The second
        // case's expected text names this very entry.
        win::WritePrivateProfileString("Database Servers", kFolder, c.setting, "HORALIS.INI");
        try {
            Dictionary dictionary(kFolder);
            // Reaching this line means the bad setting went unnoticed.
            ADD_FAILURE() << "the dictionary was read";
        } catch (const EBtrieveError& e) {
            const std::string text = e.what();
            EXPECT_EQ(e.Status(), 20);
            EXPECT_EQ(
                text.rfind("Btrieve Status 20 - The record manager is inactive [C:\\APPS\\HORALIS\\FILE.DDF]: ", 0), 0u)
                << text;
            for (const std::string& part : c.named) EXPECT_NE(text.find(part), std::string::npos) << text;
        }
    }
    // Puts PGSERVICEFILE back as it was, or removes it when it had not been set.
    if (previous)
        ::setenv("PGSERVICEFILE", kept.c_str(), 1);
    else
        ::unsetenv("PGSERVICEFILE");
}

// A copy of the employee table with one bit of a record's key flipped, and one with a byte of its schema's text
// changed: both pass SQLite's own integrity check, and both are damage, named with what differs.
TEST_F(DictionaryTest, ARecordThatDisagreesWithItsKeyOrAChangedSchemaIsDamage) {
    {
        TtbTable table;
        table.SetDatabaseName(testing::kAlias);
        table.SetTableName("EMP_MASTER");
        table.Open();
        for (const char* empNo : {"1001", "1006"}) {
            table.Append();
            table.FieldByName("EmpNo")->SetAsString(empNo);
            table.Post();
        }
    }
    // Both copies start byte for byte as f_empmst.btr, made with the engine's file copy, and each
    // then gets a single change.
    const std::string folder = win::MapPath(kFolder);
    const TableDef* employees = Dictionary(kFolder).FindTable("EMP_MASTER");
    const std::string flipped = folder + "/flipped.btr", schema = folder + "/schema.btr";
    for (const std::string& copy : {flipped, schema})
        ASSERT_EQ(btrieve::CopyDataFile(folder + "/f_empmst.btr", copy), 0);
    // FindInRecords gives the id of the record holding "1006" and the text's offset within it. The
    // test needs a positive id.
    const auto [id, offset] = testsupport::FindInRecords(flipped, "1006");
    ASSERT_GT(id, 0);
    // Bit 0x01 of the third character turns '0' (0x30) into '1' (0x31). The record then reads
    // "1016", while key 0 still keeps "1006" for it.
    testsupport::FlipRecordBits(flipped, id, offset + 2, 0x01);  // "1006" reads "1016"
    // One byte of the schema's text changes, so the file still opens but its tables differ from
    // those the engine makes.
    testsupport::ChangeSchemaText(schema, "data BLOB", "dbta BLOB");
    const struct {
        std::string path;
        std::string said;
    } cases[] = {
        {flipped, "is damaged: the record at position " + std::to_string(id) +
                      " does not hold the value of key 0 that the file keeps for it"},
        {schema, "is damaged: its tables are not those the engine makes for its specification"},
    };
    // For both copies, DataFileMisfit against EMP_MASTER gives exactly the damage text, so damage
    // is reported ahead of any question of fit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DataFileDamage(c.path), c.said);
        EXPECT_EQ(DataFileMisfit(c.path, employees), c.said);
    }
}

// A file fits a table when it is a data file whose keys are the table's indexes: the table's own file and the
// dictionary's files do, text named like them and another table's records under a table's name do not.
TEST_F(DictionaryTest, AFileFitsATableOnlyAsADataFileWithTheTablesKeys) {
    // A text file named like a data file, used for the "is not a data file" cases.
    const std::string folder = win::MapPath(kFolder);
    std::ofstream(folder + "/text.btr") << "EmpNo,LstName\r\nE1,TEXT\r\n";
    Dictionary dictionary(kFolder);
    const TableDef* employees = dictionary.FindTable("EMP_MASTER");
    const TableDef* hours = dictionary.FindTable("DLY_HOUR");
    const struct {
        std::string file;
        const TableDef* table;
        std::string misfit;
    } cases[] = {
        {"f_empmst.btr", employees, ""},
        {"f_dlyhr.btr", hours, ""},
        {"f_empmst.btr", hours, "holds records of another table than DLY_HOUR"},
        {"f_dlyhr.btr", employees, "holds records of another table than EMP_MASTER"},
        {"text.btr", employees, "is not a data file"},
        {"text.btr", nullptr, "is not a data file"},
        {"f_dlyhr.btr", nullptr, ""},
        {"FILE.DDF", DictionaryFileDef("file.ddf"), ""},
        {"FIELD.DDF", DictionaryFileDef("FIELD.DDF"), ""},
        {"INDEX.DDF", DictionaryFileDef("Index.DDF"), ""},
        {"FIELD.DDF", DictionaryFileDef("FILE.DDF"), "holds records of another table than FILE.DDF"},
    };
    // An empty text means the file fits. With a null table, only whether the file is a data file
    // is asked. DictionaryFileDef finds the dictionary files' own definitions without regard to
    // case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " as " + (c.table ? c.table->name : "any table"));
        EXPECT_EQ(DataFileMisfit(folder + "/" + c.file, c.table), c.misfit);
    }
    // DictionaryFileDef knows only the dictionary files, so a table's data file name gives null.
    EXPECT_EQ(DictionaryFileDef("f_empmst.btr"), nullptr);

    // A copy of the table's file with one damaged page opens and stats as the table's: only reading every page
    // tells.
    const std::string damaged = folder + "/damaged.btr";
    ASSERT_EQ(btrieve::CopyDataFile(folder + "/f_dlyhr.btr", damaged), 0);
    ASSERT_GT(testsupport::DamageLeafPage(damaged), 1);
    // The damaged copy opens and stats like the table's own file, yet both with DLY_HOUR and with
    // no table the result starts with "is damaged: ".
    for (const TableDef* table : {hours, static_cast<const TableDef*>(nullptr)})
        EXPECT_EQ(DataFileMisfit(damaged, table).rfind("is damaged: ", 0), 0u) << DataFileMisfit(damaged, table);
    EXPECT_EQ(DataFileDamage(damaged).rfind("is damaged: ", 0), 0u);
    EXPECT_EQ(DataFileDamage(folder + "/f_dlyhr.btr"), "");
    // A text file is not counted as damage: DataFileDamage says nothing and leaves the verdict to
    // DataFileMisfit.
    EXPECT_EQ(DataFileDamage(folder + "/text.btr"), "") << "no data file: DataFileMisfit says so";

    // A data file the engine no longer opens is damaged, named by what its header shows.
    const struct {
        testsupport::Damage damage;
        std::string said;
    } kinds[] = {
        {testsupport::Damage::FirstPageZeroed, "is damaged: its first page is blank: it holds no header"},
        {testsupport::Damage::CutAtPage, "is damaged: its header counts "},
        {testsupport::Damage::PageCountPastEnd, "is damaged: its header counts "},
        {testsupport::Damage::Empty, "is damaged: it is empty (0 bytes)"},
    };
    // Each kind of damage is made on a fresh copy named after it. The expected text is a prefix,
    // and when it ends in a blank, the header's count and the file's real end must follow it.
    for (const auto& k : kinds) {
        SCOPED_TRACE(testsupport::DamageName(k.damage));
        const std::string cut = folder + "/" + testsupport::DamageName(k.damage) + ".btr";
        ASSERT_EQ(btrieve::CopyDataFile(folder + "/f_dlyhr.btr", cut), 0);
        ASSERT_TRUE(testsupport::DamageDataFile(cut, k.damage));
        const std::string said = DataFileDamage(cut);
        EXPECT_EQ(said.rfind(k.said, 0), 0u) << said;
        if (k.said.back() == ' ') {
            EXPECT_NE(said.find(" bytes, but the file ends after "), std::string::npos) << said;
        }
        // For each damaged copy, the misfit text, with or without a table, is exactly what
        // DataFileDamage says.
        for (const TableDef* table : {hours, static_cast<const TableDef*>(nullptr)})
            EXPECT_EQ(DataFileMisfit(cut, table), said);
    }
}

}  // namespace
}  // namespace db
