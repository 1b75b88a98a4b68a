/*
 * Tests TDDFTable against a small dictionary written fresh for each test in a temporary root.
 * DictionaryTest::SetUp writes FILE.DDF, FIELD.DDF and INDEX.DDF through RawFile, which calls
 * BTRCALL directly, so the builder reads files it had no part in making. Spec writes the expected
 * create buffer byte by byte. The tests compare it with CreationBuffer and with the stat of each
 * created file. Other tests check the 80-character path limit, that an existing file is never
 * replaced, the exact error texts, and that a failed read leaves every dictionary file closed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/btrieve/btrieve.h"
#include "platform/testing/TempRoot.h"
#include "platform/win/Paths.h"
#include "platform/win/PrivateProfile.h"
#include "shared/ddf/DDFTable.h"

namespace shared {
namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian, low byte first, as ddfdetail::Read16 reads it: 0x1234 becomes 0x34 then 0x12.
void Put16(Bytes& bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// Pads with blanks to width and cuts longer text at width, so "Id" in a 20-byte name becomes "Id"
// followed by 18 blanks, the form the dictionary stores.
void PutText(Bytes& bytes, size_t offset, size_t width, const std::string& text) {
    for (size_t i = 0; i < width; ++i) bytes[offset + i] = i < text.size() ? text[i] : ' ';
}

// Names here are at most 20 characters; the result matches the blank-padded stored name, which is
// what the key lookup and TableName compare against.
std::string Padded(const std::string& name) { return name + std::string(20 - name.size(), ' '); }

// One 16-byte key specification as Spec lays it out; bytes it does not set stay zero.
struct KeySegment {
    // The builder writes a field's offset + 1 here, so offset 0 gives position 1.
    uint16_t position;  // from 1
    uint16_t length;
    uint16_t flags;
    uint8_t type;
};

// A create buffer written out by hand, byte for byte: the layout the builder must produce.
Bytes Spec(uint16_t recordLength, uint16_t pageSize, uint16_t indexes, uint16_t fileFlags,
           const std::vector<KeySegment>& keys) {
    // 16 bytes of file specification plus 16 per key segment, zero-filled like the builder's own
    // buffer, so whole-vector comparison also checks the unset bytes.
    Bytes bytes(16 + 16 * keys.size(), 0);
    Put16(bytes, 0, recordLength);
    Put16(bytes, 2, pageSize);
    // Given by the caller, not derived: each expected spec states the highest index number + 1
    // itself.
    Put16(bytes, 4, indexes);
    Put16(bytes, 10, fileFlags);
    for (size_t i = 0; i < keys.size(); ++i) {
        const size_t at = 16 + 16 * i;
        Put16(bytes, at, keys[i].position);
        Put16(bytes, at + 2, keys[i].length);
        Put16(bytes, at + 4, keys[i].flags);
        bytes[at + 10] = keys[i].type;
    }
    return bytes;
}

// A data file driven directly through BTRCALL.
class RawFile {
public:
    // Closes only when an Open succeeded and no successful close has gone through Call.
    ~RawFile() {
        if (open_) Call(btrieve::kOpClose, nullptr, 0, 0);
    }
    // Static and self-contained: its own zeroed position block and key buffer, so the path reaches
    // the engine zero-terminated. It must stay under 255 characters. kCreateNoReplace is used, as
    // in the builder.
    static int16_t Create(const std::string& path, const Bytes& spec) {
        uint8_t block[128] = {};
        uint8_t key[255] = {};
        std::memcpy(key, path.data(), path.size());
        // A copy, because BTRCALL takes a writable data buffer and spec is const.
        Bytes data = spec;
        uint32_t length = static_cast<uint32_t>(data.size());
        return BTRCALL(btrieve::kOpCreate, block, data.data(), &length, key, 255, btrieve::kCreateNoReplace);
    }
    // The mode defaults to a normal open; the leak test passes the exclusive mode instead.
    int16_t Open(const std::string& path, int8_t mode = btrieve::kOpenNormal) {
        std::memset(key_, 0, sizeof key_);
        std::memcpy(key_, path.data(), path.size());
        uint32_t length = 0;
        const int16_t status = BTRCALL(btrieve::kOpOpen, block_, nullptr, &length, key_, 255, mode);
        open_ = status == 0;
        return status;
    }
    // The record is taken by value so the engine works on the test's own copy.
    int16_t Insert(Bytes record) { return Call(btrieve::kOpInsert, record.data(), record.size(), 0); }
    // The stat buffer (file and key specifications as created, record count at offset 6).
    Bytes Stat() {
        // 4096 bytes leaves room for the file spec and many key specs; the engine sets length to
        // what it returned, and the resize trims the rest so the result compares with Spec by
        // size.
        Bytes data(4096, 0);
        uint32_t length = static_cast<uint32_t>(data.size());
        EXPECT_EQ(BTRCALL(btrieve::kOpStat, block_, data.data(), &length, key_, 255, 0), 0);
        data.resize(length);
        return data;
    }
    int16_t Call(uint16_t operation, void* data, size_t size, int8_t keyNumber) {
        uint32_t length = static_cast<uint32_t>(size);
        const int16_t status = BTRCALL(operation, block_, data, &length, key_, 255, keyNumber);
        // open_ is cleared only on a successful close, so a failed close still gets retried by the
        // destructor.
        if (operation == btrieve::kOpClose && status == 0) open_ = false;
        return status;
    }

private:
    uint8_t block_[128] = {};
    uint8_t key_[255] = {};
    bool open_ = false;
};

// One FIELD.DDF row; the fields sit at the offsets DdfFieldRecord reads (0, 2, 4, 24, 25, 27).
struct FieldRow {
    uint16_t fieldId, tableId;
    std::string name;
    uint8_t type;
    uint16_t offset, size;
};

// One INDEX.DDF row in record order: table id, field id, index number, segment number, key flags.
struct IndexRow {
    uint16_t tableId, fieldId, index, segment, flags;
};

constexpr uint16_t kInt = btrieve::kKeyExtendedType;
constexpr uint16_t kSeg = btrieve::kKeySegmented;
constexpr uint16_t kDup = btrieve::kKeyDuplicates;
constexpr uint8_t kString = btrieve::kTypeString;
constexpr uint8_t kInteger = btrieve::kTypeInteger;

// Given without a trailing backslash, so In can join file names to it; kWork ends in one and is 15
// characters, which the path-limit test counts on.
const char* const kDictionary = "C:\\HORALIS\\DDF";
const char* const kWork = "C:\\HORALIS\\WORK\\";

// A temporary installation with a small dictionary in C:\HORALIS\DDF:
//   1 ACCRUAL_EMP   fields of odd and even sizes; index 0 (EmpNo+Seq) and index 2 (Flag+Code+Tag), no index 1
//   2 NO_INDEX      two fields, no index (INDEX.DDF goes on with table 3)
//   3 REPORT_WORK   location with a drive but no folder
//   4 BROKEN        an index on a field the table lacks
//   5 LAST_NOINDEX  no index, the highest id: INDEX.DDF ends before it
//   6 NO_FIELDS     no fields at all
class DictionaryTest : public testsupport::RootTest {
protected:
    // The dictionary and work folders exist as real directories before any create goes through the
    // engine.
    void SetUp() override {
        std::filesystem::create_directories(root.File("drive_c/HORALIS/DDF"));
        std::filesystem::create_directories(root.File("drive_c/HORALIS/WORK"));
        // Row 5's location has surrounding blanks and backslashes, and row 3 has a drive colon but
        // no folder; both test how the file-name part is cut and trimmed.
        WriteFileDdf(kDictionary, {
                                      {1, "ACCRUAL_EMP", "c:\\horalis\\f_acremp.btr", 0x20},
                                      {2, "NO_INDEX", "NOINDEX.BTR", 0x00},
                                      {3, "REPORT_WORK", "D:RPTWORK.BTR", 0x08},
                                      {4, "BROKEN", "broken.btr", 0},
                                      {5, "LAST_NOINDEX", "  \\\\server\\share\\last.btr  ", 0},
                                      {6, "NO_FIELDS", "nofields.btr", 0},
                                  });
        // ACCRUAL_EMP's sizes add to 10+2+25+1+3+3+6 = 50 and NO_INDEX's to 4+12 = 16. Table 6 has
        // no rows, so its field lookup fails.
        WriteFieldDdf(kDictionary, {
                                       {1, 1, "EmpNo", kString, 0, 10},
                                       {2, 1, "Seq", kInteger, 10, 2},
                                       {3, 1, "Name", kString, 12, 25},
                                       {4, 1, "Flag", kInteger, 37, 1},
                                       {5, 1, "Code", kInteger, 38, 3},
                                       {6, 1, "Tag", kString, 41, 3},
                                       {7, 1, "Filler", kString, 44, 6},
                                       {8, 2, "Id", kInteger, 0, 4},
                                       {9, 2, "Text", kString, 4, 12},
                                       {10, 3, "Line", kString, 0, 80},
                                       {11, 3, "No", kInteger, 80, 2},
                                       {12, 4, "Id", kInteger, 0, 2},
                                       {13, 5, "Id", kInteger, 0, 2},
                                   });
        // Out of order on purpose: the builder sorts by index, then segment.
        WriteIndexDdf(kDictionary, {
                                       {1, 5, 2, 1, kInt | kSeg | kDup},
                                       {1, 2, 0, 1, kInt},
                                       {1, 6, 2, 2, kInt | kDup},
                                       {1, 1, 0, 0, kInt | kSeg},
                                       {1, 4, 2, 0, kInt | kSeg | kDup},
                                       {3, 11, 0, 0, kInt},
                                       {4, 99, 0, 0, kInt},
                                   });
    }

    struct FileRow {
        uint16_t id;
        std::string name, location;
        uint8_t flags;
    };

    // Joins with exactly one backslash, so folder must not end in one.
    static std::string In(const std::string& folder, const std::string& file) { return folder + "\\" + file; }

    static void WriteFileDdf(const std::string& folder, const std::vector<FileRow>& rows) {
        const std::string path = In(folder, "FILE.DDF");
        // 97 bytes matches the builder's FILE.DDF record. Key 0 is the table id. Key 1 is the
        // 20-byte name, case-insensitive; the builder looks names up on key 1, which is why
        // "accrual_emp" still finds the entry.
        ASSERT_EQ(RawFile::Create(
                      path, Spec(97, 1024, 2, 0,
                                 {{1, 2, kInt, kInteger}, {3, 20, kInt | btrieve::kKeyCaseInsensitive, kString}})),
                  0);
        RawFile file;
        ASSERT_EQ(file.Open(path), 0);
        for (const FileRow& row : rows) {
            Bytes record(97, 0);
            Put16(record, 0, row.id);
            PutText(record, 2, 20, row.name);
            PutText(record, 22, 64, row.location);
            record[86] = row.flags;
            ASSERT_EQ(file.Insert(record), 0) << row.name;
        }
    }

    static void WriteFieldDdf(const std::string& folder, const std::vector<FieldRow>& rows) {
        const std::string path = In(folder, "FIELD.DDF");
        // Key 1 is the table id with duplicates allowed. The builder seeks it with
        // get-greater-or-equal, then reads next while the id still matches, so a table's fields
        // come back in insertion order.
        ASSERT_EQ(RawFile::Create(path, Spec(32, 1024, 2, 0, {{1, 2, kInt, kInteger}, {3, 2, kInt | kDup, kInteger}})),
                  0);
        RawFile file;
        ASSERT_EQ(file.Open(path), 0);
        for (const FieldRow& row : rows) {
            Bytes record(32, 0);
            Put16(record, 0, row.fieldId);
            Put16(record, 2, row.tableId);
            PutText(record, 4, 20, row.name);
            record[24] = row.type;
            Put16(record, 25, row.offset);
            Put16(record, 27, row.size);
            ASSERT_EQ(file.Insert(record), 0) << row.name;
        }
    }

    static void WriteIndexDdf(const std::string& folder, const std::vector<IndexRow>& rows) {
        const std::string path = In(folder, "INDEX.DDF");
        // One key, the table id with duplicates; the builder reads INDEX.DDF on key 0.
        ASSERT_EQ(RawFile::Create(path, Spec(10, 1024, 1, 0, {{1, 2, kInt | kDup, kInteger}})), 0);
        RawFile file;
        ASSERT_EQ(file.Open(path), 0);
        for (const IndexRow& row : rows) {
            Bytes record(10, 0);
            Put16(record, 0, row.tableId);
            Put16(record, 2, row.fieldId);
            Put16(record, 4, row.index);
            Put16(record, 6, row.segment);
            Put16(record, 8, row.flags);
            ASSERT_EQ(file.Insert(record), 0);
        }
    }

    std::string Linux(const std::string& windowsPath) const { return win::MapPath(windowsPath); }

    // The raw bytes of the file, used to show that a refused create changed nothing.
    std::string Contents(const std::string& windowsPath) const {
        std::ifstream in(Linux(windowsPath), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The stat of a created file.
    Bytes StatOf(const std::string& windowsPath) {
        RawFile file;
        EXPECT_EQ(file.Open(windowsPath), 0) << windowsPath;
        return file.Stat();
    }

    // ACCRUAL_EMP's specification: five segments of indexes 0 and 2, odd integer keys one byte longer.
    static Bytes AccrualEmpSpec(uint16_t pageSize, uint16_t fileFlags) {
        // Segments sorted to index 0 (EmpNo, Seq), then index 2 (Flag, Code, Tag). Index count is
        // 2 + 1 = 3. Flag sits at offset 37, so position 38; its 1-byte integer key grows to 2.
        // Code sits at offset 38, so position 39, and its size 3 grows to 4. Tag is a string and
        // stays at 3.
        return Spec(50, pageSize, 3, fileFlags,
                    {
                        {1, 10, kInt | kSeg, kString},          // EmpNo
                        {11, 2, kInt, kInteger},                // Seq
                        {38, 2, kInt | kSeg | kDup, kInteger},  // Flag: 1-byte integer, key of 2
                        {39, 4, kInt | kSeg | kDup, kInteger},  // Code: 3-byte integer, key of 4
                        {42, 3, kInt | kDup, kString},          // Tag: odd string keeps its size
                    });
    }
};

TEST_F(DictionaryTest, ReadsTheDefinitionOfATable) {
    const TDDFTable table(Padded("ACCRUAL_EMP"), kDictionary);
    EXPECT_EQ(table.TableName(), Padded("ACCRUAL_EMP"));
    // The 23-character location padded with 41 blanks to the 64 stored characters.
    EXPECT_EQ(table.StoredLocation(), "c:\\horalis\\f_acremp.btr" + std::string(64 - 23, ' '));
    // The folder is the dictionary's, not the c:\horalis of the stored location; only the file
    // name is taken from it.
    EXPECT_EQ(table.FilePath(), "C:\\HORALIS\\DDF\\f_acremp.btr");
    EXPECT_EQ(table.FileFlags(), 0x20);
    EXPECT_EQ(table.RecordLength(), 50);
    EXPECT_EQ(table.FieldCount(), 7);
    ASSERT_EQ(table.Fields().size(), 7u);
    EXPECT_EQ(table.Fields()[4].FieldId(), 5);
    EXPECT_EQ(table.Fields()[4].Size(), 3);

    std::vector<std::pair<int, int>> order;
    for (const DdfIndexRecord& segment : table.Segments())
        order.emplace_back(segment.IndexNumber(), segment.SegmentNumber());
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {2, 0}, {2, 1}, {2, 2}}));

    // A trailing backslash on the folder changes nothing.
    EXPECT_EQ(TDDFTable(Padded("ACCRUAL_EMP"), "C:\\HORALIS\\DDF\\").FilePath(), "C:\\HORALIS\\DDF\\f_acremp.btr");
}

TEST_F(DictionaryTest, FilePathTakesTheFileNameOfTheStoredLocation) {
    struct Case {
        const char* table;
        const char* path;
        uint8_t flags;
    };
    // REPORT_WORK is cut after the colon of "D:". LAST_NOINDEX is cut after its last backslash,
    // and the trailing blanks go with the final trim.
    for (const Case& c : {Case{"NO_INDEX", "C:\\HORALIS\\DDF\\NOINDEX.BTR", 0x00},
                          Case{"REPORT_WORK", "C:\\HORALIS\\DDF\\RPTWORK.BTR", 0x08},
                          Case{"LAST_NOINDEX", "C:\\HORALIS\\DDF\\last.btr", 0x00}}) {
        const TDDFTable table(Padded(c.table), kDictionary);
        EXPECT_EQ(table.FilePath(), c.path) << c.table;
        EXPECT_EQ(table.FileFlags(), c.flags) << c.table;
    }
}

TEST_F(DictionaryTest, NameInAnotherLetterCaseFindsTheEntryWithoutItsLocation) {
    // The case-insensitive key finds the row, but the exact-name check fails, so no location or
    // file flags are taken.
    const TDDFTable table(Padded("accrual_emp"), kDictionary);
    EXPECT_EQ(table.TableName(), Padded("ACCRUAL_EMP"));
    EXPECT_EQ(table.FileFlags(), 0);
    EXPECT_EQ(table.FilePath(), "");
    EXPECT_EQ(table.StoredLocation(), "");
    // The layout is still the table's: only the file flags of the file specification differ.
    EXPECT_EQ(table.CreationBuffer(1024), AccrualEmpSpec(1024, 0));
}

TEST_F(DictionaryTest, CreatesTheFileWithTheDictionaryLayout) {
    const TDDFTable table(Padded("ACCRUAL_EMP"), kDictionary);
    // File flags 0x20 land at offset 10 of the file specification.
    EXPECT_EQ(table.CreationBuffer(1024), AccrualEmpSpec(1024, 0x20));

    const std::string path = std::string(kWork) + "f_acremp.btr";
    ASSERT_EQ(table.CreateFile(path, 1024), 0);
    // A fresh file's record count at offset 6 is zero, so its stat equals the create buffer
    // exactly.
    EXPECT_EQ(StatOf(path), AccrualEmpSpec(1024, 0x20));

    // The file takes records, with duplicates on index 2.
    RawFile file;
    ASSERT_EQ(file.Open(path), 0);
    Bytes record(50, ' ');
    // An all-blank record; only index 2 allows duplicates.
    EXPECT_EQ(file.Insert(record), 0);
    // Offset 10 is Seq, so index 0 (EmpNo+Seq) gets a new key while index 2's key repeats, which
    // its duplicate flag allows.
    record[10] = 1;
    EXPECT_EQ(file.Insert(record), 0);
    // A third identical record repeats index 0's key, and that index has no duplicate flag.
    EXPECT_EQ(file.Insert(record), btrieve::kStatusDuplicateKey);

    // The page size is the caller's.
    const std::string reports = std::string(kWork) + "rpt.btr";
    // Only bytes 2–3, the page size, change against the 1024 case.
    ASSERT_EQ(table.CreateFile(reports, 4096), 0);
    EXPECT_EQ(StatOf(reports), AccrualEmpSpec(4096, 0x20));
}

TEST_F(DictionaryTest, TableWithoutIndexesGetsABareFileSpecification) {
    for (const char* name : {"NO_INDEX", "LAST_NOINDEX"}) {
        const TDDFTable table(Padded(name), kDictionary);
        EXPECT_TRUE(table.Segments().empty()) << name;
        // NO_INDEX's seek lands on table 3's row, so the read loop stops at once. LAST_NOINDEX's
        // id 5 is above every INDEX.DDF row, so the seek hits end of file and the builder returns
        // early.
        const Bytes expected = Spec(table.RecordLength(), 512, 0, 0, {});
        EXPECT_EQ(table.CreationBuffer(512).size(), 16u) << name;
        EXPECT_EQ(table.CreationBuffer(512), expected) << name;
        const std::string path = std::string(kWork) + name + ".btr";
        ASSERT_EQ(table.CreateFile(path, 512), 0) << name;
        EXPECT_EQ(StatOf(path), expected) << name;
    }
    EXPECT_EQ(TDDFTable(Padded("NO_INDEX"), kDictionary).RecordLength(), 16);
}

TEST_F(DictionaryTest, PathLimitIsEightyCharacters) {
    const TDDFTable table(Padded("NO_INDEX"), kDictionary);
    const std::string prefix = kWork;  // 15 characters
    // 15 + 61 + 4 = 80 characters; the next line gives 15 + 62 + 4 = 81.
    const std::string path80 = prefix + std::string(80 - prefix.size() - 4, 'a') + ".btr";
    const std::string path81 = prefix + std::string(81 - prefix.size() - 4, 'b') + ".btr";
    ASSERT_EQ(path80.size(), 80u);
    ASSERT_EQ(path81.size(), 81u);

    EXPECT_EQ(table.CreateFile(path80, 1024), 0);
    EXPECT_TRUE(std::filesystem::exists(Linux(path80)));

    try {
        table.CreateFile(path81, 1024);
        FAIL() << "an 81-character path was accepted";
    } catch (const EBtrException& e) {
        EXPECT_STREQ(e.what(), "The path cannot be greate then 80 characters");
    }
    // The length check raises before the create call, so nothing is written.
    EXPECT_FALSE(std::filesystem::exists(Linux(path81)));
}

TEST_F(DictionaryTest, ExistingFileIsNeverReplaced) {
    const TDDFTable table(Padded("ACCRUAL_EMP"), kDictionary);
    const TDDFTable other(Padded("NO_INDEX"), kDictionary);
    const std::string path = std::string(kWork) + "f_acremp.btr";
    ASSERT_EQ(table.CreateFile(path, 1024), 0);
    {
        RawFile file;
        ASSERT_EQ(file.Open(path), 0);
        ASSERT_EQ(file.Insert(Bytes(50, 'x')), 0);
    }
    const std::string before = Contents(path);
    ASSERT_FALSE(before.empty());

    EXPECT_EQ(table.CreateFile(path, 1024), btrieve::kStatusFileExists);
    // A different layout and page size are refused the same way; the status does not depend on the
    // specification.
    EXPECT_EQ(other.CreateFile(path, 512), btrieve::kStatusFileExists);
    EXPECT_EQ(Contents(path), before);

    Bytes stat = StatOf(path);
    // Low byte of the record count; clearing it makes the rest comparable with the fresh-file
    // spec.
    EXPECT_EQ(stat[6], 1);  // the record is still there
    stat[6] = 0;
    EXPECT_EQ(stat, AccrualEmpSpec(1024, 0x20));
}

TEST_F(DictionaryTest, DictionaryFailuresRaiseWithTheirTexts) {
    // Returns the exception text, or "no exception" when the constructor succeeds.
    auto message = [](const std::string& name, const std::string& folder) -> std::string {
        try {
            TDDFTable table(name, folder);
        } catch (const EBtrException& e) {
            return e.what();
        }
        return "no exception";
    };
    // The equal lookup fails; this text carries the padded name and no engine reason.
    EXPECT_EQ(message(Padded("MISSING"), kDictionary), "Error cold not locate entry " + Padded("MISSING") + ".");
    // No field row has a table id of 6 or more, so the seek fails; the text has no blank before
    // "in".
    EXPECT_EQ(message(Padded("NO_FIELDS"), kDictionary), "Error cold not locate entry 6in FIELD.DDF.");
    // The name is trimmed in this text, and 99 is the missing field id.
    EXPECT_EQ(message(Padded("BROKEN"), kDictionary),
              "Damaged dictionary: index 0 of BROKEN uses field 99, which FIELD.DDF does not hold.");
    EXPECT_EQ(message(Padded("ACCRUAL_EMP"), "C:\\NOWHERE"), "Error opening FILE.DDF");
    // A folder on a database server that cannot be reached: the reason follows, naming the service.
    win::WritePrivateProfileString("Database Servers", "C:\\OFFLINE", "service=nowhere schema=offline", "HORALIS.INI");
    const std::string offline = message(Padded("ACCRUAL_EMP"), "C:\\OFFLINE");
    EXPECT_EQ(offline.rfind("Error opening FILE.DDF: Database server service \"nowhere\"", 0), 0u) << offline;

    // Dictionaries missing a file, or with an empty one.
    const std::string partial = "C:\\HORALIS\\PARTIAL";
    std::filesystem::create_directories(root.File("drive_c/HORALIS/PARTIAL"));
    // An empty FILE.DDF opens, but moving to its first record fails.
    WriteFileDdf(partial, {});
    EXPECT_EQ(message(Padded("ACCRUAL_EMP"), partial), "Error moving to first record of FILE.DDF");
    // Removed before rewriting, because the create refuses an existing file.
    std::filesystem::remove(Linux(In(partial, "FILE.DDF")));
    WriteFileDdf(partial, {{1, "ACCRUAL_EMP", "f_acremp.btr", 0}});
    EXPECT_EQ(message(Padded("ACCRUAL_EMP"), partial), "Error opening FIELD.DDF");
    WriteFieldDdf(partial, {});
    EXPECT_EQ(message(Padded("ACCRUAL_EMP"), partial), "Error moving to first record of FIELD.DDF");
    std::filesystem::remove(Linux(In(partial, "FIELD.DDF")));
    WriteFieldDdf(partial, {{1, 1, "EmpNo", kString, 0, 10}});
    EXPECT_EQ(message(Padded("ACCRUAL_EMP"), partial), "Error opening INDEX.DDF");

    // An empty INDEX.DDF only means that no table has an index.
    WriteIndexDdf(partial, {});
    // An empty INDEX.DDF reaches end of file on the first read, so the table loads with no
    // segments. Its record length is the one 10-byte field.
    const TDDFTable table(Padded("ACCRUAL_EMP"), partial);
    EXPECT_EQ(table.RecordLength(), 10);
    EXPECT_TRUE(table.Segments().empty());
}

TEST_F(DictionaryTest, FailureLeavesNoDictionaryFileOpen) {
    // Each fails at a different stage: the FILE.DDF lookup, the FIELD.DDF seek, and the field
    // check after all three files were read.
    EXPECT_THROW(TDDFTable(Padded("MISSING"), kDictionary), EBtrException);
    EXPECT_THROW(TDDFTable(Padded("NO_FIELDS"), kDictionary), EBtrException);
    EXPECT_THROW(TDDFTable(Padded("BROKEN"), kDictionary), EBtrException);
    for (const char* file : {"FILE.DDF", "FIELD.DDF", "INDEX.DDF"}) {
        RawFile exclusive;
        // An exclusive open is expected to be refused while the builder still holds a handle on
        // the file, so success here shows each file was closed.
        EXPECT_EQ(exclusive.Open(In(kDictionary, file), btrieve::kOpenExclusive), 0) << file;
    }
}

}  // namespace
}  // namespace shared
