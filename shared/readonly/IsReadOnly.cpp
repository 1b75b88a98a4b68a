#include "shared/readonly/IsReadOnly.h"

#include <memory>

#include "platform/db/TtbTable.h"
#include "platform/win/PrivateProfile.h"
#include "shared/LoginUserId.h"

namespace shared {
namespace {

constexpr const char* kDatabaseName = "Time & Attendance";

std::string DataDirectory() {
    try {
        return win::GetPrivateProfileString("Time & Attendance", "DataDirectory", kDefaultDataDirectory, 2048,
                                            "ODBC.INI");
    } catch (...) {
        // An INI file that cannot be read leaves the default.
        return kDefaultDataDirectory;
    }
}

// The stored text as the engine holds it, blank-padded to the field's width, compared with the searched
// text padded the same way: trailing blanks of either side do not count, and a searched text longer than
// the field never matches.
bool SameKeyText(const db::TField& field, const std::string& searched) {
    const size_t width = static_cast<size_t>(field.Size());
    if (searched.size() > width) return false;
    std::string stored = field.AsString();
    stored.resize(width, ' ');
    std::string padded = searched;
    padded.resize(width, ' ');
    return stored == padded;
}

// Opens `file` of the data directory by path, stands on the first row whose key is at or after `key`,
// and returns the table when that row's key field holds `key`; nullptr otherwise.
std::unique_ptr<db::TtbTable> OpenAt(const std::string& folder, const char* file, const char* keyField,
                                     const std::string& key) {
    const std::string indexName = std::string(" 0 - ") + keyField;
    auto table = std::make_unique<db::TtbTable>();
    table->SetDatabaseName(kDatabaseName);
    table->SetTableName(folder + "\\" + file);
    table->SetIndexName(indexName);
    table->Open();
    table->FindNearest({key});
    if (table->Eof() || table->IsEmpty() || !SameKeyText(*table->FieldByName(keyField), key)) return nullptr;
    return table;
}

}  // namespace

bool IsReadOnly(const std::string& programNo) {
    const std::string userId = ScrambledLoginUserId(LoginIdRead::Whole);
    const std::string folder = DataDirectory();

    int level = 0;
    {
        auto users = OpenAt(folder, "F_sysacs.btr", "UserId", userId);
        if (!users) return true;
        level = users->FieldByName("AcsLevel")->AsInteger();
    }
    if (level < 1 || level > 31) return true;

    int levelRed = 0;
    {
        auto rights = OpenAt(folder, "F_acslvl.btr", "ProgramNo", programNo);
        if (!rights) return true;
        levelRed = rights->FieldByName("LevelRed")->AsInteger();
    }
    const uint32_t mask = 1u << (level - 1);
    return (static_cast<uint32_t>(levelRed) & mask) != 0;
}

}  // namespace shared
