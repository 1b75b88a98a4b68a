#include "reports/core/UserInfo.h"

#include <algorithm>

#include "platform/rtl/Exception.h"
#include "platform/rtl/StringUtils.h"
#include "reports/core/DataModule.h"
#include "reports/core/IProperties.h"
#include "shared/LoginUserId.h"
#include "shared/UserIdScramble.h"

namespace reports {
namespace {

// An ACCESS_FIELDS value that opens the whole category. Only blanks are trimmed around it: the general
// trim would take the line feed itself away.
bool IsAllValuesMarker(const std::string& value) {
    const size_t first = value.find_first_not_of(' ');
    const size_t last = value.find_last_not_of(' ');
    return first != std::string::npos && last == first && value[first] == '\n';
}

}  // namespace

std::unique_ptr<TUserInfo> TUserInfo::Create(TDM& dm) {
    return Make(dm, rtl::Trim(shared::ReadLoginUserId(shared::LoginIdRead::Whole)), true,
                "SYS_ACCESS: User name is not found!");
}

std::unique_ptr<TUserInfo> TUserInfo::CreateForUser(TDM& dm, const std::string& userId) {
    return Make(dm, userId, false, "User name is not found!");
}

std::unique_ptr<TUserInfo> TUserInfo::Make(TDM& dm, const std::string& userId, bool withLevel, const char* notFound) {
    std::unique_ptr<TUserInfo> info(new TUserInfo(dm, userId));
    db::TtbTable& access = dm.tbTableSYS_ACCESS;
    access.SetIndexName(" 0 - UserId");
    if (!LocateByField(access, shared::ToAngou(userId), "UserId")) throw rtl::Exception(notFound);
    info->showDollars_ = access.FieldByName("PayRate")->AsInteger() == 0;
    if (withLevel) info->accessLevel_ = access.FieldByName("AcsLevel")->AsInteger();
    info->Reload();
    return info;
}

void TUserInfo::Reload() {
    profiles_.clear();
    for (Restriction& r : restrictions_) r = Restriction{};
    for (int category : {kCostCenter, kDepartment, kJobClass, kPayClass}) LoadCategory(category);
    LoadProfiles();
    for (int category = 4; category < kCategories; ++category) LoadCategory(category);
}

void TUserInfo::LoadCategory(int category) {
    db::TtbTable& fields = dm_.tbTableACCESS_FIELDS;
    fields.SetIndexName(" 0 - UserID+Field+FieldValue");
    const std::string scrambled = shared::ToAngou(userId_);
    const int width = fields.FieldByName("UserID")->Size();
    Restriction& r = restrictions_[category];
    r = Restriction{};
    r.restricted = category != kDepartment;
    fields.SetRange({scrambled, category}, {rtl::PadRight(scrambled, width), category});
    try {
        for (fields.First(); !fields.Eof(); fields.Next()) {
            if (rtl::Trim(fields.FieldByName("UserID")->AsString()) != scrambled ||
                fields.FieldByName("Field")->AsInteger() != category)
                continue;
            const std::string value = fields.FieldByName("FieldValue")->AsString();
            if (IsAllValuesMarker(value)) {
                if (category != kDepartment) {
                    r.restricted = false;
                    r.codes.clear();
                }
                break;
            }
            r.codes.push_back(rtl::Trim(value));
        }
    } catch (...) {
        fields.CancelRange();
        throw;
    }
    fields.CancelRange();
    // A user without department rows sees every department.
    if (category == kDepartment) r.restricted = !r.codes.empty();
}

void TUserInfo::LoadProfiles() {
    db::TtbTable& names = dm_.tbTablePROFILE_NAME;
    names.SetIndexName(" 2 - UserId+AppId");
    const std::string scrambled = shared::ToAngou(userId_);
    const int width = names.FieldByName("UserId")->Size();
    names.SetRange({scrambled, kReportAppId}, {rtl::PadRight(scrambled, width), kReportAppId});
    try {
        for (names.First(); !names.Eof(); names.Next())
            profiles_.push_back({names.FieldByName("RepName")->AsString(), names.FieldByName("RepId")->AsInteger()});
    } catch (...) {
        names.CancelRange();
        throw;
    }
    names.CancelRange();
}

bool TUserInfo::Allowed(int category, const std::string& code) const {
    const Restriction& r = restrictions_[category];
    const std::string trimmed = rtl::Trim(code);
    if (!r.restricted || trimmed.empty()) return true;
    return std::find(r.codes.begin(), r.codes.end(), trimmed) != r.codes.end();
}

bool TUserInfo::IsUserFieldAllowed(int fieldNo, const std::string& value) const {
    if (fieldNo < 1 || fieldNo > 10) return true;
    return Allowed(3 + fieldNo, value);
}

bool TUserInfo::IsEmployeeAllowed(const std::string& empNo) const {
    db::TtbTable& master = dm_.tbTableEMP_MASTER;
    const std::string number = rtl::Trim(empNo);
    if (master.IndexName() != " 0 - EmpNo") master.SetIndexName(" 0 - EmpNo");
    if (!LocateByField(master, number, "EmpNo")) return false;
    const auto value = [&](const char* field) { return rtl::Trim(master.FieldByName(field)->AsString()); };
    if (!IsCostCenterAllowed(value("CstCenter")) || !IsDepartmentAllowed(value("DptNo")) ||
        !IsJobClassAllowed(value("JobClass")) || !IsPayClassAllowed(value("PayClass")))
        return false;

    db::TtbTable& userFields = dm_.tbTableUSER_DEFINED_FIELDS;
    if (!LocateByField(userFields, number, "Employee Number")) return true;
    for (int n = 1; n <= 10; ++n) {
        if (!restrictions_[3 + n].restricted) continue;
        if (!IsUserFieldAllowed(n, rtl::Trim(userFields.FieldByName("Field" + std::to_string(n))->AsString())))
            return false;
    }
    return true;
}

int TUserInfo::GetProfiles(CodedList& list) const {
    list = profiles_;
    return static_cast<int>(profiles_.size());
}

int TUserInfo::GetAllProfiles(CodedList& list) const {
    const int own = GetProfiles(list);
    if (accessLevel_ != 9) return own;
    for (CodedName& entry : list) entry.name += " [" + userId_ + "]";

    db::TtbTable& names = dm_.tbTablePROFILE_NAME;
    names.SetIndexName(" 1 - AppId+UserId");
    names.SetRange({kReportAppId}, {kReportAppId});
    try {
        for (names.First(); !names.Eof(); names.Next()) {
            const std::string name = names.FieldByName("RepName")->AsString();
            const int repId = names.FieldByName("RepId")->AsInteger();
            const bool ownName =
                std::any_of(profiles_.begin(), profiles_.end(), [&](const CodedName& p) { return p.name == name; });
            if (ownName) continue;
            const std::string owner = shared::UnscrambleUserId(rtl::Trim(names.FieldByName("UserId")->AsString()));
            list.push_back({name + " [" + owner + "]", repId});
        }
    } catch (...) {
        names.CancelRange();
        throw;
    }
    names.CancelRange();
    return own;
}

}  // namespace reports
