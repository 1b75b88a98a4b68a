#include "poller/records/TLocationList.h"

#include "platform/db/TtbTable.h"

namespace poller {

void TLocationList::Load() {
    TExtList<TLocation>::Load();
    db::TtbTable table;
    table.SetDatabaseName("Time & Attendance");
    table.SetTableName("BIO_SYS_CONFIG");
    table.SetIndexName(" 0 - LOC_ID");
    table.Open();
    if (!table.Active()) return;
    for (table.First(); !table.Eof(); table.Next()) {
        auto location = std::make_unique<TLocation>();
        location->Load(table);
        Add(std::move(location));
    }
}

}  // namespace poller
