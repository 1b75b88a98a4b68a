// What the archive and merge modules share: their database alias, the string-padding scope of a step and the
// field pairs a row moves with.
#pragma once

#include <utility>
#include <vector>

#include "platform/db/StringPadding.h"
#include "platform/db/TtbTable.h"

namespace vm7740 {

inline constexpr const char* kDatabaseAlias = "Time & Attendance";

// Puts the string-padding option back when a step ends, also after an error.
class PaddingScope {
public:
    explicit PaddingScope(bool switchOn) : previous_(db::StringPaddedSpaces()) {
        if (switchOn) db::SetStringPaddedSpaces(true);
    }
    ~PaddingScope() { db::SetStringPaddedSpaces(previous_); }
    PaddingScope(const PaddingScope&) = delete;
    PaddingScope& operator=(const PaddingScope&) = delete;

private:
    bool previous_;
};

// The fields a row moves with: every field of the destination, from the source field of the same name.
inline std::vector<std::pair<db::TField*, db::TField*>> FieldPairs(db::TtbTable& source, db::TtbTable& destination) {
    std::vector<std::pair<db::TField*, db::TField*>> pairs;
    for (int i = 0; i < destination.FieldCount(); ++i)
        if (db::TField* from = source.FindField(destination.Fields(i)->FieldName()))
            pairs.emplace_back(from, destination.Fields(i));
    return pairs;
}

}  // namespace vm7740
