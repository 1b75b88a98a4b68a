// TUserInfo: one user's rights in the report program: the access level (9 administers every report
// profile), whether dollar amounts may be shown, the codes the user may see in each category (cost
// centers, departments, job classes, pay classes and the ten user-defined fields, from ACCESS_FIELDS), and
// the user's own report profiles. The record reflects the tables at its creation or last Reload.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "reports/core/ICfgFields.h"

namespace reports {

class TDM;

class TUserInfo {
public:
    // The logged-in user (HORALIS.INI [Log In] "User ID", trimmed). Raises rtl::Exception
    // "SYS_ACCESS: User name is not found!" for an id SYS_ACCESS does not hold.
    static std::unique_ptr<TUserInfo> Create(TDM& dm);
    // A given user, without the access level (left 0). Raises "User name is not found!".
    static std::unique_ptr<TUserInfo> CreateForUser(TDM& dm, const std::string& userId);

    TUserInfo(const TUserInfo&) = delete;
    TUserInfo& operator=(const TUserInfo&) = delete;

    const std::string& GetUserId() const { return userId_; }
    bool ShowDollars() const { return showDollars_; }
    int AccessLevel() const { return accessLevel_; }

    bool IsCostCenterAllowed(const std::string& code) const { return Allowed(kCostCenter, code); }
    bool IsDepartmentAllowed(const std::string& code) const { return Allowed(kDepartment, code); }
    bool IsJobClassAllowed(const std::string& code) const { return Allowed(kJobClass, code); }
    bool IsPayClassAllowed(const std::string& code) const { return Allowed(kPayClass, code); }
    // fieldNo 1 to 10.
    bool IsUserFieldAllowed(int fieldNo, const std::string& value) const;
    // False for an employee number EMP_MASTER does not hold; otherwise whether the employee's categories
    // and, when the employee has a USER_DEFINED_FIELDS row, the restricted user-defined fields are allowed.
    bool IsEmployeeAllowed(const std::string& empNo) const;

    // The user's own profiles (names as stored, with their RepId); the count.
    int GetProfiles(CodedList& list) const;
    // GetProfiles; for an administrator each name is followed by " [" + the user id + "]", and every other
    // report profile whose name is not among the user's own follows with its owner in brackets. The count
    // of the user's own profiles.
    int GetAllProfiles(CodedList& list) const;

    // Loads the restrictions and the profile list again.
    void Reload();

private:
    enum Category { kCostCenter = 0, kDepartment = 1, kJobClass = 2, kPayClass = 3 };
    static constexpr int kCategories = 14;  // ACCESS_FIELDS Field 0 to 13
    struct Restriction {
        std::vector<std::string> codes;
        bool restricted = false;
    };

    TUserInfo(TDM& dm, std::string userId) : dm_(dm), userId_(std::move(userId)) {}
    static std::unique_ptr<TUserInfo> Make(TDM& dm, const std::string& userId, bool withLevel, const char* notFound);
    bool Allowed(int category, const std::string& code) const;
    void LoadCategory(int category);
    void LoadProfiles();

    TDM& dm_;
    std::string userId_;
    int accessLevel_ = 0;
    bool showDollars_ = false;
    std::array<Restriction, kCategories> restrictions_;
    CodedList profiles_;
};

}  // namespace reports
