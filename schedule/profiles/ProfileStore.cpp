/*
 * Loads and saves the schedule editor's range profiles: one PROFILE_NAME row per profile and one
 * PROFILE_SETS row per property value. Each TProfileStore owns a database component with a unique
 * name, and each load or save opens fresh table objects bound to it. Saving deletes all the user's
 * rows and appends the given profiles inside one transaction, calling OnRowWritten after every
 * row. Loading rebuilds each TRangeSelection from its property rows, joining list properties back
 * into text lines.
 */
#include "schedule/profiles/ProfileStore.h"

#include <atomic>
#include <cmath>

#include "platform/db/TtbTable.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/StringUtils.h"

namespace schedule {
namespace {

using selection::TextLines;

std::string DatabaseComponentName() {
    // One component per store: each is an engine client with its own transaction.
    static std::atomic<int> count{0};
    // Pre-increment makes the first name ProfileManager1. The atomic keeps names distinct even
    // when stores are created on several threads.
    return "ProfileManager" + std::to_string(++count);
}

int IntOf(const std::string& text, int missing) {
    const std::string trimmed = rtl::Trim(text);
    // Blank text gives missing. Other text reaches StrToInt trimmed, so "  7 " gives 7.
    return trimmed.empty() ? missing : rtl::StrToInt(trimmed);
}

bool OwnRow(db::TtbTable& names, const std::string& scrambledUserId) {
    // Only rows of application 2 count, and trailing blanks on either side of the user id are
    // ignored.
    return names.FieldByName("AppId")->AsInteger() == kScheduleAppId &&
           rtl::TrimRight(names.FieldByName("UserId")->AsString()) == rtl::TrimRight(scrambledUserId);
}

// The values of one property of a profile, in the order they were appended.
std::vector<std::string> ReadPropertyList(db::TtbTable& sets, int repId, int property) {
    std::vector<std::string> values;
    // The range limits the cursor to this RepId and property. CancelRange gives the next call the
    // whole table back.
    sets.SetRange({repId, property}, {repId, property});
    for (sets.First(); !sets.Eof(); sets.Next()) values.push_back(sets.FieldByName("Value")->AsString());
    sets.CancelRange();
    return values;
}

std::string ReadProperty(db::TtbTable& sets, int repId, int property) {
    const std::vector<std::string> values = ReadPropertyList(sets, repId, property);
    // A single-valued property takes its first row. A missing property gives "", which IntOf turns
    // into its default.
    return values.empty() ? std::string() : values.front();
}

}  // namespace

std::vector<std::pair<int, std::string>> ProfilePropertyRows(const TRangeSelection& profile) {
    std::vector<std::pair<int, std::string>> rows;
    const auto list = [&](int property, const std::string& text) {
        // Each line becomes its own row, so a list of three employees adds three ppEmployees rows.
        for (const std::string& line : TextLines(text)) rows.emplace_back(property, line);
    };
    const auto one = [&](int property, const std::string& value) { rows.emplace_back(property, value); };
    list(ppEmployees, profile.Employees);
    list(ppJobClasses, profile.JobClasses);
    list(ppCostCenters, profile.CostCenters);
    list(ppDepartments, profile.Departments);
    list(ppPayClasses, profile.PayClasses);
    list(ppExcludedEmployees, profile.ExcludedEmployees);
    one(ppRangeKind, rtl::IntToStr(profile.RangeKind));
    one(ppRangePayClass, profile.RangePayClass);
    one(ppForward, profile.Forward ? "1" : "0");
    one(ppBackward, profile.Backward ? "1" : "0");
    one(ppUntil, profile.Until ? "1" : "0");
    one(ppCount, rtl::IntToStr(profile.Count));
    one(ppCountUnit, rtl::IntToStr(profile.CountUnit));
    // Dates are stored as whole day numbers, so floor turns 45000.6 into "45000".
    one(ppStartDate, rtl::IntToStr(static_cast<int64_t>(std::floor(profile.StartDate))));
    one(ppEndDate, rtl::IntToStr(static_cast<int64_t>(std::floor(profile.EndDate))));
    return rows;
}

bool CompareProfiles(const TRangeSelection& a, const TRangeSelection& b) {
    // Owner decides unless the owners are equal ignoring case. ProfileName then breaks the tie.
    if (const int byOwner = rtl::CompareText(a.Owner, b.Owner)) return byOwner < 0;
    return rtl::CompareText(a.ProfileName, b.ProfileName) < 0;
}

TProfileStore::TProfileStore(const std::string& aliasName) {
    database_.SetDatabaseName(DatabaseComponentName());
    database_.SetAliasName(aliasName);
}

TProfileStore::~TProfileStore() = default;

std::unique_ptr<db::TtbTable> TProfileStore::OpenTable(const std::string& name, const std::string& index) {
    auto table = std::make_unique<db::TtbTable>();
    // Each table binds to the store's component by its unique name, so its writes go through that
    // component.
    table->SetDatabaseName(database_.DatabaseName());
    table->SetTableName(name);
    table->SetIndexName(index);
    table->Open();
    return table;
}

std::vector<TRangeSelection> TProfileStore::LoadProfiles(const std::string& scrambledUserId) {
    // The names table walks in RepId order. The sets index on RepId+Property is what the ranges in
    // ReadPropertyList and DeleteUserProfiles select on.
    auto names = OpenTable("PROFILE_NAME", " 0 - RepId");
    auto sets = OpenTable("PROFILE_SETS", " 0 - RepId+Property");
    std::vector<TRangeSelection> profiles;
    for (names->First(); !names->Eof(); names->Next()) {
        if (!OwnRow(*names, scrambledUserId)) continue;
        const int repId = names->FieldByName("RepId")->AsInteger();
        TRangeSelection p;
        // Owner is the argument itself, which OwnRow matched with trailing blanks ignored.
        p.Owner = scrambledUserId;
        p.ProfileName = names->FieldByName("RepName")->AsString();
        p.Employees = selection::LinesText(ReadPropertyList(*sets, repId, ppEmployees));
        p.CostCenters = selection::LinesText(ReadPropertyList(*sets, repId, ppCostCenters));
        p.JobClasses = selection::LinesText(ReadPropertyList(*sets, repId, ppJobClasses));
        p.Departments = selection::LinesText(ReadPropertyList(*sets, repId, ppDepartments));
        p.PayClasses = selection::LinesText(ReadPropertyList(*sets, repId, ppPayClasses));
        p.ExcludedEmployees = selection::LinesText(ReadPropertyList(*sets, repId, ppExcludedEmployees));
        p.RangeKind = IntOf(ReadProperty(*sets, repId, ppRangeKind), 0);
        p.RangePayClass = ReadProperty(*sets, repId, ppRangePayClass);
        p.Forward = IntOf(ReadProperty(*sets, repId, ppForward), 0) != 0;
        p.Backward = IntOf(ReadProperty(*sets, repId, ppBackward), 0) != 0;
        p.Until = IntOf(ReadProperty(*sets, repId, ppUntil), 0) != 0;
        p.Count = IntOf(ReadProperty(*sets, repId, ppCount), 0);
        // CountUnit defaults to -1, unlike the other numbers, which default to 0.
        p.CountUnit = IntOf(ReadProperty(*sets, repId, ppCountUnit), -1);
        // Dates come back as whole day numbers, matching how ProfilePropertyRows stored them.
        p.StartDate = IntOf(ReadProperty(*sets, repId, ppStartDate), 0);
        p.EndDate = IntOf(ReadProperty(*sets, repId, ppEndDate), 0);
        profiles.push_back(std::move(p));
    }
    return profiles;
}

void TProfileStore::DeleteUserProfiles(db::TtbTable& names, db::TtbTable& sets, const std::string& scrambledUserId) {
    names.First();
    // Next is called only on rows that are kept, because Delete already moves the cursor on.
    while (!names.Eof()) {
        if (!OwnRow(names, scrambledUserId)) {
            names.Next();
            continue;
        }
        const int repId = names.FieldByName("RepId")->AsInteger();
        // A range on RepId alone covers every property row of the profile.
        sets.SetRange({repId}, {repId});
        // No step is needed because Delete moves to the following row inside the range. The loop
        // ends when the range is empty.
        for (sets.First(); !sets.IsEmpty() && !sets.Eof();) {
            sets.Delete();
            RowWritten();
        }
        sets.CancelRange();
        // The cursor then stands on the row that follows.
        names.Delete();
        // RowWritten may throw, and SaveProfiles then rolls the whole save back.
        RowWritten();
    }
}

void TProfileStore::AppendProfile(db::TtbTable& names, db::TtbTable& sets, const TRangeSelection& profile) {
    names.Append();
    names.FieldByName("AppId")->SetAsInteger(kScheduleAppId);
    names.FieldByName("UserId")->SetAsString(profile.Owner);
    names.FieldByName("RepName")->SetAsString(profile.ProfileName);
    names.Post();
    RowWritten();
    // RepId is read after Post, and every property row takes the number the posted name row
    // carries.
    const int repId = names.FieldByName("RepId")->AsInteger();
    for (const auto& [property, value] : ProfilePropertyRows(profile)) {
        sets.Append();
        sets.FieldByName("RepId")->SetAsInteger(repId);
        sets.FieldByName("Property")->SetAsInteger(property);
        sets.FieldByName("Value")->SetAsString(value);
        sets.Post();
        RowWritten();
    }
}

void TProfileStore::SaveProfiles(const std::string& scrambledUserId,
                                 const std::vector<const TRangeSelection*>& profiles) {
    auto names = OpenTable("PROFILE_NAME", " 0 - RepId");
    auto sets = OpenTable("PROFILE_SETS", " 0 - RepId+Property");
    // Both tables are opened before the transaction starts, so a failing open raises before
    // anything is written.
    database_.StartTransaction();
    try {
        DeleteUserProfiles(*names, *sets, scrambledUserId);
        for (const TRangeSelection* profile : profiles) AppendProfile(*names, *sets, *profile);
        database_.Commit();
    } catch (...) {
        if (database_.InTransaction()) {
            // Cancel drops any pending Append or edit on both tables before the rollback. The
            // error is rethrown whether or not a transaction was open.
            names->Cancel();
            sets->Cancel();
            database_.Rollback();
        }
        throw;
    }
}

}  // namespace schedule
