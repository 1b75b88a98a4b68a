/*
 * Thin wrappers over the shared password routines: the check and the store name the
 * shared::kAccrualAdminPassword setting, and the hash uses the caller's salt.
 */
#include "accruals/engine/AcrlAdminPassword.h"

#include "shared/password/PasswordSetting.h"

namespace accruals {

std::string AdminPasswordHash(const std::string& salt, const std::string& password) {
    return shared::PasswordHash(salt, password);
}

bool IsAdminPassword(const std::string& entered) {
    return shared::IsStoredPassword(shared::kAccrualAdminPassword, entered);
}

void SetAdminPassword(const std::string& password) { shared::StorePassword(shared::kAccrualAdminPassword, password); }

}  // namespace accruals
