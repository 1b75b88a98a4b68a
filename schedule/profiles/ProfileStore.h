// The schedule editor's range profiles in PROFILE_NAME and PROFILE_SETS (application 2): loading the
// logged-in user's profiles, and writing them back, deleting the user's old rows first, in one
// transaction so that a failure half-way loses nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/TtbDatabase.h"
#include "shared/selection/RangeSelection.h"

namespace db {
class TtbTable;
}

namespace schedule {

using selection::TRangeSelection;

// PROFILE_NAME `AppId` of the schedule editor's profiles (the report program's are 1).
inline constexpr int kScheduleAppId = 2;

// Property codes of PROFILE_SETS for application 2.
enum TProfileProperty : int {
    ppEmployees = 1,
    ppCostCenters = 2,
    ppJobClasses = 3,
    ppDepartments = 4,
    ppPayClasses = 5,
    ppExcludedEmployees = 6,
    ppRangeKind = 7,
    ppRangePayClass = 8,
    ppForward = 9,
    ppBackward = 10,
    ppUntil = 11,
    ppCount = 12,
    ppCountUnit = 13,
    ppStartDate = 14,
    ppEndDate = 15,
};

// The PROFILE_SETS rows of a profile in the order they are appended: properties 1, 3, 2, 4, 5, 6, then 7
// to 15; a list property has one row per line and none when it is empty.
std::vector<std::pair<int, std::string>> ProfilePropertyRows(const TRangeSelection& profile);

// Order of the profile list: Owner, then ProfileName, both without regard to case.
bool CompareProfiles(const TRangeSelection& a, const TRangeSelection& b);

class TProfileStore {
public:
    // The store works through a database component of its own on the alias, so that its transaction
    // covers exactly its own writes.
    explicit TProfileStore(const std::string& aliasName = "Time & Attendance");
    ~TProfileStore();
    TProfileStore(const TProfileStore&) = delete;
    TProfileStore& operator=(const TProfileStore&) = delete;

    // Every application-2 profile of the user, in PROFILE_NAME order.
    std::vector<TRangeSelection> LoadProfiles(const std::string& scrambledUserId);

    // Replaces every application-2 profile of the user with `profiles` (new RepId numbers), in one
    // transaction: on any error nothing is changed and the error is raised.
    void SaveProfiles(const std::string& scrambledUserId, const std::vector<const TRangeSelection*>& profiles);

    // Called after every row the save writes or deletes; a test makes it fail half-way.
    std::function<void()> OnRowWritten;

    db::TtbDatabase& Database() { return database_; }

private:
    std::unique_ptr<db::TtbTable> OpenTable(const std::string& name, const std::string& index);
    void DeleteUserProfiles(db::TtbTable& names, db::TtbTable& sets, const std::string& scrambledUserId);
    void AppendProfile(db::TtbTable& names, db::TtbTable& sets, const TRangeSelection& profile);
    void RowWritten() {
        if (OnRowWritten) OnRowWritten();
    }

    db::TtbDatabase database_;
};

}  // namespace schedule
