#include "platform/testing/DamagedPage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <fstream>

namespace testsupport {
namespace {

constexpr uint8_t kInteriorTablePage = 0x05;
constexpr uint8_t kLeafTablePage = 0x0D;

// One integer answered by a statement on the file; -1 when it answers none.
int64_t Ask(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    int64_t value = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

}  // namespace

int DamageLeafPage(const std::string& path) {
    sqlite3* db = nullptr;
    int64_t pageSize = -1, page = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        pageSize = Ask(db, "PRAGMA page_size");
        page = Ask(db, "SELECT rootpage FROM sqlite_schema WHERE type = 'table' AND name = 'records'");
    }
    sqlite3_close(db);
    EXPECT_GT(pageSize, 0) << path;
    EXPECT_GT(page, 1) << path << " has no records table";
    if (pageSize <= 0 || page <= 1) return 0;

    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    uint8_t header[12] = {};
    for (;;) {
        file.seekg((page - 1) * pageSize);
        file.read(reinterpret_cast<char*>(header), sizeof header);
        if (!file || header[0] != kInteriorTablePage) break;
        // The right-most child pointer of an interior page: big-endian, at offset 8.
        page = int64_t{header[8]} << 24 | int64_t{header[9]} << 16 | int64_t{header[10]} << 8 | header[11];
    }
    EXPECT_EQ(header[0], kLeafTablePage) << path << " page " << page;
    if (header[0] != kLeafTablePage) return 0;
    const char garbage[16] = {'\xA5', '\xA5', '\xA5', '\xA5', '\xA5', '\xA5', '\xA5', '\xA5',
                              '\xA5', '\xA5', '\xA5', '\xA5', '\xA5', '\xA5', '\xA5', '\xA5'};
    file.seekp((page - 1) * pageSize);
    file.write(garbage, sizeof garbage);
    file.flush();
    EXPECT_TRUE(file.good()) << path;
    return static_cast<int>(page);
}

}  // namespace testsupport
