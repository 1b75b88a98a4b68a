#include "platform/btrieve/KeyReadStatements.h"

namespace btrieve {

// SQLite leaves NULL out of an index range from the empty blob up, which every key encoding is at or above.
const KeyReadDialect kSqliteKeyReads = {'?', true, "%s >= x''", true, false};
const KeyReadDialect kServerKeyReads = {'$', false, "%s IS NOT NULL", false, true};

namespace {

// Each seek's condition and direction. `compare` is null for a read from an end; a row read compares
// (column, id) with (value, id).
struct SeekShape {
    const char* compare;
    bool descending;
    bool row;
};

constexpr SeekShape kShapes[] = {
    {nullptr, false, false},  // First
    {nullptr, true, false},   // Last
    {"=", false, false},      // Equal
    {">", false, false},      // Greater
    {">=", false, false},     // GreaterOrEqual
    {"<", true, false},       // Less
    {"<=", true, false},      // LessOrEqual
    {">", false, true},       // After
    {"<", true, true},        // Before
};
static_assert(sizeof(kShapes) / sizeof(kShapes[0]) == static_cast<size_t>(DataFile::Seek::kCount));

std::string Substitute(const char* pattern, const std::string& column) {
    std::string out;
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += column;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace

std::string KeyColumn(int key) { return "k" + std::to_string(key); }

KeyReadStatement KeyReadSql(const KeyReadDialect& dialect, const std::string& table, int key, bool duplicates,
                            DataFile::Seek seek) {
    const SeekShape& shape = kShapes[static_cast<int>(seek)];
    KeyReadStatement s;
    int used = 0;
    // A parameter's placeholder; its number is given at its first use.
    const auto param = [&](int& number, int role) {
        if (number == 0) number = dialect.numberedByRole ? role : ++used;
        return dialect.placeholder + std::to_string(number);
    };
    const std::string c = KeyColumn(key);
    std::string where;
    if (!shape.compare) {
        where = Substitute(dialect.notNull, c);
    } else if (!shape.row) {
        where = c + " " + shape.compare + " " + param(s.params.value, 1);
    } else {
        if (dialect.boundColumn) where = c + (shape.descending ? " <= " : " >= ") + param(s.params.value, 1) + " AND ";
        const std::string value = param(s.params.value, 1);
        where += "(" + c + ", id) " + shape.compare + " (" + value + ", " + param(s.params.id, 2) + ")";
    }
    const char* direction = shape.descending ? " DESC" : "";
    std::string order = c + direction;
    if (duplicates || dialect.idInEveryIndex) order += std::string(", id") + direction;
    s.sql = "SELECT id, data, " + c + " FROM " + table + " WHERE " + where + " ORDER BY " + order + " LIMIT " +
            param(s.params.limit, 3);
    return s;
}

}  // namespace btrieve
