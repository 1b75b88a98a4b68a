#include "poller/records/TRelaySchedule.h"

#include "platform/db/TtbTable.h"
#include "platform/rtl/Conversions.h"
#include "poller/data/Tdm.h"
#include "poller/records/Utils.h"

namespace poller {

void TRelaySchedule::Clear() {
    SchedId = 0;
    SchedName.clear();
    while (!items_.empty()) items_.erase(items_.begin());
}

void TRelaySchedule::AddItem(uint8_t dur, const std::string& sun, const std::string& mon, const std::string& tue,
                             const std::string& wed, const std::string& thu, const std::string& fri,
                             const std::string& sat, const std::string& hol) {
    auto item = std::make_unique<TRelayScheduleItem>();
    item->SetValues(dur, sun, mon, tue, wed, thu, fri, sat, hol);
    items_.push_back(std::move(item));
}

void TRelaySchedule::LoadHeader(db::TtbTable& table) {
    SchedId = table.FieldByName("SCHED_ID")->AsInteger();
    SchedName = table.FieldByName("SCHED_NAME")->AsString();
}

void TRelaySchedule::LoadItems() {
    Tdm* dm = Tdm::Instance();
    if (!dm) return;
    db::TtbTable& t = dm->tblRelayDetSrch;
    if (!t.Active()) t.Open();
    SetTableFilter(t, "SCHED_ID=" + rtl::IntToStr(SchedId));
    for (t.First(); !t.Eof(); t.Next()) {
        const auto text = [&](const char* name) { return t.FieldByName(name)->AsString(); };
        AddItem(static_cast<uint8_t>(t.FieldByName("DUR")->AsInteger()), text("SUN"), text("MON"), text("TUE"),
                text("WED"), text("THU"), text("FRI"), text("SAT"), text("HOL"));
    }
}

}  // namespace poller
