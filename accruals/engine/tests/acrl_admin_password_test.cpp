/*
 * Checks the administrator password store under a temporary root: before any store only the
 * built-in default matches, as a whole string; after SetAdminPassword the default stops matching
 * and the INI setting holds a salted hash, not the text.
 */
#include <gtest/gtest.h>

#include "accruals/engine/AcrlAdminPassword.h"
#include "platform/testing/TempRoot.h"
#include "platform/win/IniFile.h"

namespace {

using AdminPasswordTest = testsupport::RootTest;

TEST_F(AdminPasswordTest, DefaultsToTheInstallationPasswordUntilOneIsStored)
{
    EXPECT_TRUE(accruals::IsAdminPassword("2831"));
    EXPECT_FALSE(accruals::IsAdminPassword("2832"));
    EXPECT_FALSE(accruals::IsAdminPassword(""));
    EXPECT_FALSE(accruals::IsAdminPassword("28311"));
}

TEST_F(AdminPasswordTest, StoredPasswordReplacesTheDefaultAndIsNeverKeptInTheClear)
{
    accruals::SetAdminPassword("s3cret");
    EXPECT_TRUE(accruals::IsAdminPassword("s3cret"));
    EXPECT_FALSE(accruals::IsAdminPassword("2831"));

    const std::string stored = win::TIniFile("VM8800.INI").ReadString("Administrator", "Password Hash", "");
    EXPECT_EQ(stored.find("s3cret"), std::string::npos);
    // The setting begins with its salt up to the first colon, so hashing the password again with
    // that salt must give the whole setting.
    const std::string salt = stored.substr(0, stored.find(':'));
    EXPECT_EQ(stored, accruals::AdminPasswordHash(salt, "s3cret"));

    // A second store salts anew: equal passwords do not give equal settings.
    accruals::SetAdminPassword("s3cret");
    EXPECT_NE(win::TIniFile("VM8800.INI").ReadString("Administrator", "Password Hash", ""), stored);
}

}  // namespace
