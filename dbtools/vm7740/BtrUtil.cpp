/*
 * Makes raw Btrieve calls under a fixed client id and provides the path and fixed-width buffer
 * helpers they use. GetDataDirectory reads DATADIRECTORY through DataDirectorySetting and checks
 * it with ValidateDirectory. GetTableLocation looks a table name up in that folder's FILE.DDF.
 * CreateEmptyTableCopy takes that location, reads the live file's specification with stat, and
 * creates an empty file from it in the target folder, ending with a stop. HoldsSuiteData instead
 * goes through the db dictionary layer.
 */
#include "dbtools/vm7740/BtrUtil.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/btrieve/btrieve.h"
#include "platform/db/DdfFormat.h"
#include "platform/db/Dictionary.h"
#include "platform/db/DictionaryWriter.h"
#include "platform/db/EngineFile.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/win/Paths.h"
#include "platform/win/PrivateProfile.h"

namespace vm7740 {
namespace {

// Every key buffer has this size, and Call always passes it as the key length.
constexpr uint8_t kKeyLength = 255;
// Room for one FILE.DDF record; the name and the location are read from it at the db::ddf offsets.
constexpr uint32_t kDdfBuffer = 98;
// Room for the stat result; the length that stat returns then sizes the create call.
constexpr uint32_t kSpecBuffer = 33455;

// The raw calls' own engine client.
constexpr uint8_t kClient[16] = {'V', 'M', '7', '7', '4', '0', ' ', 'B', 'T', 'R', 'U', 'T', 'I', 'L', 0, 1};

int16_t Call(uint16_t op, uint8_t* positionBlock, void* data, uint32_t* length, uint8_t* key, int8_t keyNumber) {
    // kClient ties each open and the later stop in CreateEmptyTableCopy to the same client.
    return BTRCALLID(op, positionBlock, data, length, key, kKeyLength, keyNumber, kClient);
}

// Puts a path into the zeroed key buffer; false when it does not fit with a terminating zero.
bool PathToKey(const std::string& path, uint8_t* key) {
    std::memset(key, 0, kKeyLength);
    // A 254-character path fits, with byte 255 as its terminator. A path of 255 or more characters
    // is refused and leaves the key all zero.
    if (path.size() >= kKeyLength) return false;
    std::memcpy(key, path.data(), path.size());
    return true;
}

}  // namespace

bool HoldsSuiteData(const std::string& folder) {
    if (folder.empty()) return false;
    try {
        // Any std::exception from reading the dictionary or opening the file counts as no suite
        // data.
        const db::Dictionary dictionary(folder);
        const db::TableDef* employees = dictionary.FindTable("EMP_MASTER");
        // A dictionary that does not list EMP_MASTER fails.
        if (!employees) return false;
        db::EngineFile file;
        // Only the open status is checked; no record is read.
        return file.Open(db::DataFilePath(folder, employees->location), db::kOpenReadOnly) == db::kStatusOk;
    } catch (const std::exception&) {
        return false;
    }
}

bool ValidateDirectory(const std::string& folder) {
    struct stat st;
    // An empty folder is never mapped and goes straight to the message.
    const std::string mapped = folder.empty() ? std::string() : win::MapPath(folder);
    // The path must be a directory that can be searched (X_OK); read permission is not checked.
    if (!mapped.empty() && ::stat(mapped.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
        ::access(mapped.c_str(), X_OK) == 0)
        return true;
    ui::ShowMessage("ERROR: INVALID DIRECTORY SPECIFIED: " + folder);
    return false;
}

std::string DataDirectorySetting() {
    // Read from the file at every call, so a switch made since the last call is seen.
    return win::GetPrivateProfileString(kOdbcSection, "DATADIRECTORY", kDefaultDataDirectory, 250, "odbc.ini");
}

std::string GetDataDirectory() {
    const std::string folder = DataDirectorySetting();
    // ValidateDirectory has already shown its message by then; callers must treat "" as a failure.
    return ValidateDirectory(folder) ? folder : std::string();
}

std::string GetTableLocation(const std::string& tableName) {
    if (tableName.empty()) return std::string();
    uint8_t positionBlock[128] = {};
    uint8_t data[kDdfBuffer] = {};
    uint8_t key[kKeyLength] = {};
    // "\FILE.DDF" adds 9 characters and the terminator needs one more byte, so a data directory
    // longer than 245 characters gives "".
    if (!PathToKey(GetDataDirectory() + "\\FILE.DDF", key)) return std::string();
    uint32_t length = kDdfBuffer;
    if (Call(btrieve::kOpOpen, positionBlock, data, &length, key, 0) != 0) return std::string();
    length = kDdfBuffer;
    // Key 1 is used for both reads. The status of this first read is ignored.
    Call(btrieve::kOpGetFirst, positionBlock, data, &length, key, 1);
    // Not examined: when no entry is greater or equal, the buffer still holds the first entry, and the
    // comparison below fails.
    const std::string padded = PadKeyText(tableName, db::ddf::kFileNameSize);
    // The key is the name blank-padded to the dictionary's name width. A longer name is cut to
    // that width by the copy below.
    std::memset(key, 0, kKeyLength);
    std::memcpy(key, padded.data(), std::min<size_t>(db::ddf::kFileNameSize, padded.size()));
    length = kDdfBuffer;
    Call(btrieve::kOpGetGreaterOrEqual, positionBlock, data, &length, key, 1);
    const std::string name = BufferToString(data + db::ddf::kFileName, db::ddf::kFileNameSize);
    // The file is closed before the name is compared, so every path after a successful open closes
    // it.
    length = 0;
    Call(btrieve::kOpClose, positionBlock, nullptr, &length, key, 0);
    // Only trailing blanks are stripped from the stored name, so the match is exact and
    // case-sensitive.
    if (rtl::TrimRight(name) != tableName) return std::string();
    // The location comes back with its padding; CreateEmptyTableCopy trims it.
    return BufferToString(data + db::ddf::kFileLocation, db::ddf::kFileLocationSize);
}

bool CreateEmptyTableCopy(const std::string& tableName, const std::string& targetFolder) {
    const std::string location = rtl::TrimRight(GetTableLocation(rtl::TrimRight(tableName)));
    // An unknown table gives the location "", so fileName is "" and the function answers false
    // below.
    const std::string fileName = LocationFileName(location);
    // The data directory is read again here, in addition to the read inside GetTableLocation.
    const std::string source = GetDataDirectory() + "\\" + location;
    const std::string target = JoinFolder(targetFolder, fileName);

    uint8_t positionBlock[128] = {};
    uint8_t key[kKeyLength] = {};
    std::vector<uint8_t> spec(kSpecBuffer, 0);
    // Whatever happens, the client's files are released at the end.
    struct Stop {
        // Declared before the first return, so the stop runs on every exit, the early false ones
        // included.
        ~Stop() {
            uint8_t block[128] = {};
            uint32_t length = 0;
            Call(btrieve::kOpStop, block, nullptr, &length, nullptr, 0);
        }
    } stop;
    // An empty file name or a source path that does not fit fails before any open.
    if (fileName.empty() || !PathToKey(source, key)) return false;
    uint32_t length = kSpecBuffer;
    if (Call(btrieve::kOpOpen, positionBlock, spec.data(), &length, key, 0) != 0) return false;
    length = kSpecBuffer;
    if (Call(btrieve::kOpStat, positionBlock, spec.data(), &length, key, 0) != 0) return false;
    // After stat, length holds the size of the specification it wrote, and create gets exactly
    // that many bytes.
    const uint32_t specLength = length;
    // Stat also returns data in the key buffer, so the source path is put back before the close.
    PathToKey(source, key);
    uint32_t closeLength = 0;
    // A failed close still answers false, and the stop runs anyway.
    if (Call(btrieve::kOpClose, positionBlock, nullptr, &closeLength, key, 0) != 0) return false;

    // A cleared position block for the new file, since the source's block is finished with.
    std::memset(positionBlock, 0, sizeof positionBlock);
    if (!PathToKey(target, key)) return false;
    length = specLength;
    // spec still holds the specification that stat wrote over the open's data.
    if (Call(btrieve::kOpCreate, positionBlock, spec.data(), &length, key, 0) != 0) return false;

    // The check of the new file: its statuses are not examined.
    std::fill(spec.begin(), spec.end(), 0);
    length = kSpecBuffer;
    Call(btrieve::kOpOpen, positionBlock, spec.data(), &length, key, 0);
    length = kSpecBuffer;
    Call(btrieve::kOpStat, positionBlock, spec.data(), &length, key, 0);
    closeLength = 0;
    Call(btrieve::kOpClose, positionBlock, nullptr, &closeLength, key, 0);
    // True as soon as create has succeeded, whatever the check above did.
    return true;
}

std::string LocationFileName(std::string_view location) {
    // E.g. "DATA\EMP.BTR" and "C:EMP.BTR" both give "EMP.BTR"; a location with no separator is
    // kept whole.
    const size_t cut = location.find_last_of("\\/:");
    return rtl::TrimRight(std::string(cut == std::string_view::npos ? location : location.substr(cut + 1)));
}

std::string JoinFolder(const std::string& folder, const std::string& name) {
    // Either separator counts as an ending, but the added one is always a backslash: "D:\Copy" +
    // "EMP.BTR" gives "D:\Copy\EMP.BTR".
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) return folder + name;
    return folder + "\\" + name;
}

void StringToBuffer(const std::string& text, uint8_t* buffer, int width) {
    // Text of width bytes or more fills the buffer with no zero byte.
    std::memset(buffer, 0, static_cast<size_t>(width));
    std::memcpy(buffer, text.data(), std::min<size_t>(text.size(), static_cast<size_t>(width)));
}

std::string BufferToString(const uint8_t* buffer, int width) {
    const auto* begin = reinterpret_cast<const char*>(buffer);
    // Without a zero byte all width bytes are kept, trailing blanks included.
    const void* zero = std::memchr(begin, 0, static_cast<size_t>(width));
    return std::string(begin, zero ? static_cast<const char*>(zero) : begin + width);
}

std::string PadKeyText(const std::string& text, int width) {
    // Text as long as width or longer comes back unchanged; "EMP" at width 6 gives "EMP   ".
    if (width > 254 || static_cast<int>(text.size()) >= width) return text;
    return text + std::string(static_cast<size_t>(width) - text.size(), ' ');
}

}  // namespace vm7740
