// The shared lock file: holders share it, and one takes it alone only when no other holder remains.
#include <gtest/gtest.h>

#include "platform/testing/TempRoot.h"
#include "platform/win/SharedLockFile.h"

namespace win {
namespace {

class SharedLockFileTest : public testsupport::RootTest {};

TEST_F(SharedLockFileTest, ExclusiveOnlyForTheLastHolder) {
    const std::string path = root.File("work.lck");
    auto first = SharedLockFile::Open(path);
    auto second = SharedLockFile::Open(path);
    ASSERT_TRUE(first && second) << "holders share the lock";
    EXPECT_FALSE(first->TryExclusive()) << "another holder remains";
    EXPECT_FALSE(first->Exclusive());
    second.reset();
    auto third = SharedLockFile::Open(path);
    ASSERT_TRUE(third);
    EXPECT_TRUE(third->TryExclusive()) << "the failed try gave the first holder's lock up";
    EXPECT_TRUE(third->Exclusive());
    EXPECT_TRUE(third->TryExclusive());
    EXPECT_EQ(SharedLockFile::Open(root.File("missing/folder/work.lck")), nullptr);
}

}  // namespace
}  // namespace win
