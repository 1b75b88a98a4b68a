/*
 * Holds the back-end-independent parts of DataFile: creating a file through the storage its folder
 * selects, telling whether an update changes a key without the modifiable flag, and filling
 * autoincrement segments. Create finds the storage with StorageOf and hands the work to it.
 * AssignAutoIncrement goes only through the virtual ReadKey and ReadPhysical, so it behaves the
 * same over either back-end.
 */
#include "platform/btrieve/DataFile.h"

#include <algorithm>

#include "platform/btrieve/KeyEncoding.h"
#include "platform/btrieve/KeyTypes.h"
#include "platform/btrieve/Status.h"
#include "platform/btrieve/Storage.h"
#include "platform/win/Paths.h"

namespace btrieve {

int16_t DataFile::Create(const std::string& path, const FileSpec& spec, bool replace) {
    StorageLocation location;
    std::shared_ptr<const Storage> storage;
    const int16_t status = StorageOf(path, location, storage);
    if (status != 0) return status;
    // A path that reaches its folder under another name is refused with 25 before the storage is
    // asked, so no file is created there.
    if (location.otherName) {
        // A file created through a link to the server folder must still land in the folder's tables, and the
        // other workstations know the folder by the setting's name only.
        const std::string why = " of HORALIS.INI [Database Servers] under another name; create it under that name";
        SetLastErrorText("Database server " + location.Describe() + ": " + win::UnmapPath(path) + " is in the folder " +
                         location.folder + why);
        return kStatusCreateIoError;
    }
    return storage->Create(path, spec, replace);
}

bool DataFile::ChangesFixedKey(const std::string& current, const std::string& record) const {
    std::string before, after;
    for (const KeySpec& key : spec_.Keys()) {
        if (key.Modifiable()) continue;
        const bool hadKey = EncodeRecordKey(key, reinterpret_cast<const uint8_t*>(current.data()), before);
        const bool hasKey = EncodeRecordKey(key, reinterpret_cast<const uint8_t*>(record.data()), after);
        // Both null and non-null are compared, not only the bytes: a key that was null and now has
        // a value counts as a change even when both encodings are empty.
        if (hadKey != hasKey || before != after) return true;
    }
    return false;
}

int16_t DataFile::AssignAutoIncrement(std::string& record) {
    auto* rec = reinterpret_cast<uint8_t*>(record.data());
    for (int k = 0; k < spec_.KeyCount(); ++k) {
        const KeySpec& key = spec_.Keys()[k];
        for (size_t i = 0; i < key.segments.size(); ++i) {
            const SegmentSpec& s = key.segments[i];
            // Positions are 1-based, so a segment at position 5 of length 4 is read from bytes 4
            // to 7. Only autoincrement segments that hold 0 are filled; a nonzero value is kept.
            if (s.type != kTypeAutoIncrement || ReadSigned(rec + s.position - 1, s.length) != 0) continue;
            int64_t highest = 0;
            RowBatch rows;
            if (i == 0) {
                // The key's own index gives the highest value at one end of its path.
                int16_t status = ReadKey(k, s.Descending() ? Seek::First : Seek::Last, std::string(), 0, 1, rows);
                if (status != kStatusSuccess) return status;
                // An empty file leaves highest at 0, so the first value given is 1.
                if (rows.Size() == 1)
                    highest = ReadSigned(reinterpret_cast<const uint8_t*>(rows.data.data()) + s.position - 1, s.length);
            } else {
                // A later segment: every record is read, in batches.
                constexpr int kBatch = 256;
                const size_t length = spec_.RecordLength();
                int16_t status = ReadPhysical(Step::First, 0, kBatch, rows);
                while (status == kStatusSuccess && rows.Size() > 0) {
                    for (size_t r = 0; r < rows.Size(); ++r) {
                        const auto* data = reinterpret_cast<const uint8_t*>(rows.data.data()) + r * length;
                        highest = std::max(highest, ReadSigned(data + s.position - 1, s.length));
                    }
                    // A batch shorter than kBatch is the last one, which spares a read that would
                    // come back empty.
                    if (rows.Size() < kBatch) break;
                    status = ReadPhysical(Step::After, rows.ids.back(), kBatch, rows);
                }
                if (status != kStatusSuccess) return status;
            }
            // For example, a highest value of 41 gives this record 42.
            WriteSigned(rec + s.position - 1, s.length, highest + 1);
        }
    }
    return kStatusSuccess;
}

}  // namespace btrieve
