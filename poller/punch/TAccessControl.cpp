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

// Between the names of an owed text: no name a terminal or location is given holds it, nor CR or LF.
constexpr char kNameSeparator = '\x1f';
constexpr size_t kRecordText = 64;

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

std::string TAccessControl::OwedText(const std::string& record) const {
    std::string text = record.substr(0, kRecordText);
    text.resize(kRecordText, ' ');
    return text + kNameSeparator + locName_ + kNameSeparator + termNumber_ + kNameSeparator + termName_;
}

void TAccessControl::LoadOwed(const std::string& owed) {
    if (owed.size() > kRecordText && owed[kRecordText] == kNameSeparator) {
        std::vector<std::string> names;
        for (size_t at = kRecordText + 1;;) {
            const size_t end = owed.find(kNameSeparator, at);
            names.push_back(owed.substr(at, end == std::string::npos ? std::string::npos : end - at));
            if (end == std::string::npos) break;
            at = end + 1;
        }
        if (names.size() == 3) {
            locName_ = names[0];
            termNumber_ = names[1];
            termName_ = names[2];
        }
    }
    LoadFromPunchRecord(owed.substr(0, kRecordText));
}

void TAccessControl::PostOwed(const std::vector<std::string>& owed) {
    if (owed.empty() || !table_ || !table_->Active()) return;
    // The names set now are those of the rows posted after the owed ones.
    const std::string locName = locName_, termNumber = termNumber_, termName = termName_;
    const auto restoreNames = [&] {
        locName_ = locName;
        termNumber_ = termNumber;
        termName_ = termName;
    };
    std::vector<std::vector<std::string>> keys;
    // Per owed key, how many rows the table holds that no earlier owed record has matched.
    std::map<std::vector<std::string>, int> held;
    try {
        // Each owed row's key as the table would store it: filled into a record that is never posted.
        for (const std::string& text : owed) {
            restoreNames();
            LoadOwed(text);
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
        restoreNames();
        return;
    }
    for (size_t i = 0; i < owed.size(); ++i) {
        int& count = held[keys[i]];
        if (count > 0) {
            --count;
            continue;
        }
        restoreNames();
        LoadOwed(owed[i]);
        Post();
    }
    restoreNames();
}

}  // namespace poller
