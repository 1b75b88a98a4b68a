// Loading a whole table into an owning list: a table component of its own on "Time & Attendance",
// opened in the order of the given index and freed in every case; one record per row, loaded with the
// record's Load (or LoadFromTable for the plain records). A record whose load raises is freed and the
// error passes on; a table that stays closed leaves the list empty.
#pragma once

#include <memory>
#include <string>

#include "platform/db/TtbTable.h"
#include "platform/rtl/StringUtils.h"

namespace poller {

inline constexpr const char* kDatabaseAlias = "Time & Attendance";

template <class TRecord, class TList>
void LoadTableRows(TList& list, const char* tableName, const char* indexName) {
    list.Clear();
    db::TtbTable table;
    table.SetDatabaseName(kDatabaseAlias);
    table.SetTableName(tableName);
    table.SetIndexName(indexName);
    table.Open();
    if (!table.Active()) return;
    for (table.First(); !table.Eof(); table.Next()) {
        auto record = std::make_unique<TRecord>();
        if constexpr (requires { record->LoadFromTable(table); })
            record->LoadFromTable(table);
        else
            record->Load(table);
        list.Add(std::move(record));
    }
}

// The first item whose text (textOf(item)), trimmed, is the trimmed argument; null when none.
template <class TList, class TextOf>
auto FindTrimmed(const TList& list, const std::string& text, TextOf textOf) -> decltype(list.Items(0)) {
    const std::string wanted = rtl::Trim(text);
    for (const auto& item : list)
        if (rtl::Trim(textOf(*item)) == wanted) return item.get();
    return nullptr;
}

}  // namespace poller
