// TDDFTable: one table's definition read from the data dictionary (FILE.DDF, FIELD.DDF, INDEX.DDF) straight
// through BTRCALL, and the creation of a new, empty data file with exactly that record layout and those
// indexes. Programs use it for local work files whose layout the dictionary defines.
//
// The dictionary folder and the created file's path are Windows paths, mapped under the installation root by
// the engine (a path starting with "/" is a Linux path).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/ddf/BtrException.h"
#include "shared/ddf/DdfRecords.h"

namespace shared {

class TDDFTable {
public:
    // Reads the definition of tableName (the dictionary name padded with blanks to 20 characters, as stored)
    // from the dictionary in ddfDirectory (with or without a trailing backslash). Raises EBtrException when a
    // dictionary file cannot be opened or read, the entry is missing, or an index segment names a field the
    // table does not have. Every dictionary file it opened is closed again, also on failure.
    TDDFTable(const std::string& tableName, const std::string& ddfDirectory);
    ~TDDFTable();
    TDDFTable(const TDDFTable&) = delete;
    TDDFTable& operator=(const TDDFTable&) = delete;

    // Creates the data file `path` (Windows form, at most 80 characters) with this layout and pageSize, never
    // replacing an existing file. Returns the engine's status: 0, 59 when the file exists (left as it was),
    // 25 when memory runs short, or whatever else the engine answers. Raises EBtrException
    // "The path cannot be greate then 80 characters" for a longer path, before anything is created.
    int CreateFile(const std::string& path, uint16_t pageSize) const;

    // The data buffer of the create operation: the 16-byte file specification, then one 16-byte key
    // specification per index segment in the order of Segments().
    std::vector<uint8_t> CreationBuffer(uint16_t pageSize) const;

    // The 20 characters of the stored name (blanks kept).
    const std::string& TableName() const { return tableName_; }
    // Dictionary folder + the file-name part of the stored location, trimmed; empty when the stored name
    // differs from the requested one in anything but surrounding blanks (letter case included).
    const std::string& FilePath() const { return filePath_; }
    // The 64 characters of the stored location; empty like FilePath.
    const std::string& StoredLocation() const { return storedLocation_; }
    uint8_t FileFlags() const { return fileFlags_; }
    // Sum of the sizes of all the table's fields.
    uint16_t RecordLength() const { return recordLength_; }
    uint16_t FieldCount() const { return fieldCount_; }
    // The fields in the order the dictionary returns them (by table id, then insertion order).
    const std::vector<DdfFieldRecord>& Fields() const { return fields_; }
    // The index segments by index number, then segment number.
    const std::vector<DdfIndexRecord>& Segments() const { return segments_; }

private:
    void ReadFileEntry(const std::string& tableName, const std::string& folder);
    void ReadFields(const std::string& folder);
    void ReadSegments(const std::string& folder);
    const DdfFieldRecord* FindField(uint16_t fieldId) const;

    std::string tableName_;
    std::string filePath_;
    std::string storedLocation_;
    uint8_t fileFlags_ = 0;
    uint16_t recordLength_ = 0;
    uint16_t fieldCount_ = 0;
    std::vector<DdfFieldRecord> fields_;
    std::vector<DdfIndexRecord> segments_;
    uint16_t tableId_ = 0;
};

}  // namespace shared
