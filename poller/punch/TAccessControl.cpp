#include "poller/punch/TAccessControl.h"

#include <map>

#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"

namespace poller {
namespace {

int Number(const std::string& record, size_t position, size_t width, int unreadable) {
    return rtl::StrToIntDef(record.substr(position, width), unreadable);
}

}  // namespace

TAccessControl::TAccessControl() : table_(std::make_unique<db::TtbTable>()) {
    table_->SetDatabaseName("Time & Attendance");
    table_->SetTableName("ACCESS_CONTROL");
    try {
        table_->Open();
    } catch (const std::exception&) {
        // An access-control log that cannot be opened costs the rows only, never the punches.
        table_.reset();
    }
}

TAccessControl::~TAccessControl() {
    if (table_ && table_->Active()) table_->Close();
}

void TAccessControl::SetTermNumber(const std::string& text) {
    if (text.size() == 1)
        termNumber_ = "0" + text;
    else if (text.size() == 2)
        termNumber_ = text;
}

void TAccessControl::LoadFromPunchRecord(const std::string& record) {
    std::string rec = record;
    rec.resize(64, ' ');
    badgeNumber_ = rec.substr(3, 9);
    termType_ = rec.substr(0, 2);
    year_ = Number(rec, 12, 4, 1);
    month_ = Number(rec, 16, 2, 1);
    day_ = Number(rec, 18, 2, 1);
    swipeTime_ = Number(rec, 20, 2, 0) * 60 + Number(rec, 22, 2, 0);
    swipeType_ = 50;
}

void TAccessControl::Fill() {
    table_->FieldByName("LocName")->SetAsString(locName_);
    table_->FieldByName("TermNumber")->SetAsString(termNumber_);
    table_->FieldByName("TermName")->SetAsString(termName_);
    table_->FieldByName("TermType")->SetAsString(termType_);
    table_->FieldByName("Program")->SetAsString(program_);
    table_->FieldByName("BadgeNumber")->SetAsString(badgeNumber_);
    table_->FieldByName("EmpNumber")->SetAsString(empNumber_);
    table_->FieldByName("SwipeDate")->SetAsDateTime(rtl::EncodeDate(year_, month_, day_));
    table_->FieldByName("SwipeTime")->SetAsInteger(swipeTime_);
    table_->FieldByName("SwipeType")->SetAsInteger(swipeType_);
}

std::vector<std::string> TAccessControl::HeldKey() const {
    std::vector<std::string> key;
    for (const char* name : {"LocName", "TermNumber", "BadgeNumber", "SwipeDate", "SwipeTime", "SwipeType"})
        key.push_back(table_->FieldByName(name)->AsString());
    return key;
}

bool TAccessControl::Post() {
    if (!table_ || !table_->Active()) return false;
    try {
        table_->Append();
        Fill();
        table_->Post();
        return true;
    } catch (const std::exception&) {
        // A refused row is not reported; the caller writes the punch record all the same.
        try {
            table_->Cancel();
        } catch (const std::exception&) {
        }
        return false;
    }
}

void TAccessControl::PostOwed(const std::vector<std::string>& records) {
    if (records.empty() || !table_ || !table_->Active()) return;
    std::vector<std::vector<std::string>> keys;
    // Per owed key, how many rows the table holds that no earlier owed record has matched.
    std::map<std::vector<std::string>, int> held;
    try {
        // Each owed row's key as the table would store it: filled into a record that is never posted.
        for (const std::string& record : records) {
            LoadFromPunchRecord(record);
            table_->Append();
            Fill();
            keys.push_back(HeldKey());
            table_->Cancel();
            held.emplace(keys.back(), 0);
        }
        for (table_->First(); !table_->Eof(); table_->Next()) {
            const auto found = held.find(HeldKey());
            if (found != held.end()) ++found->second;
        }
    } catch (const std::exception&) {
        // Unread, a row may be doubled: the owed rows are given up as a refused row is.
        try {
            table_->Cancel();
        } catch (const std::exception&) {
        }
        return;
    }
    for (size_t i = 0; i < records.size(); ++i) {
        int& count = held[keys[i]];
        if (count > 0) {
            --count;
            continue;
        }
        LoadFromPunchRecord(records[i]);
        Post();
    }
}

}  // namespace poller
