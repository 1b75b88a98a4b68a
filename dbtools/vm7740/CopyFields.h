// What the archive and merge modules share: their database alias, the string-padding scope of a step, the
// field pairs a row moves with, and closing a step's tables whatever happens.
#pragma once

#include <initializer_list>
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

// Closes the step's open tables when it ends (after its transaction was ended or rolled back).
struct TableCloser {
    std::vector<db::TtbTable*> tables;
    ~TableCloser() {
        for (db::TtbTable* t : tables) try {
                if (t->Active()) t->Close();
            } catch (...) {
                // The step's own error is the one passed on.
            }
    }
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
