#include "schedule/UserRights.h"

#include <cstdint>

#include "platform/rtl/StringUtils.h"
#include "schedule/dmSchedule.h"

namespace schedule {

// Every doubt answers read-only: a missing user id, user row or program row, or a level the mask cannot
// express, would otherwise hand full rights to anybody.
bool CheckUserRights(const std::string& encryptedUserId, const std::string& programName) {
    if (encryptedUserId.empty()) return true;
    db::TtbTable& users = dmSchedule->tblSysAccess;
    if (!PositionAtOrAfter(users, {encryptedUserId}) || users.FieldByName("UserId")->AsString() != encryptedUserId)
        return true;
    const int level = users.FieldByName("AcsLevel")->AsInteger();
    if (level < 1 || level > 31) return true;

    const std::string programNo = rtl::UpperCase(programName);
    db::TtbTable& programs = dmSchedule->tblAccessLevel;
    if (!PositionAtOrAfter(programs, {programNo}) ||
        rtl::UpperCase(programs.FieldByName("ProgramNo")->AsString()) != programNo)
        return true;
    const auto levelRed = static_cast<int32_t>(static_cast<int16_t>(programs.FieldByName("LevelRed")->AsInteger()));
    return (static_cast<int32_t>(1u << (level - 1)) & levelRed) > 0;
}

std::string ProgramNumberOf(const std::string& programPath) {
    std::string name = programPath;
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name = name.substr(0, dot);
    return name;
}

}  // namespace schedule
