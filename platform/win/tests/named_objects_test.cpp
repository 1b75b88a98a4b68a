/*
 * Exercises named mutexes and semaphores, checking when a second creator sees the name as already
 * taken. A helper child takes a mutex and signals readiness by creating a file, which the tests
 * poll before probing. Killing the child must release its object, closing the last handle must
 * free the name, and a child started while this process holds a lock must not keep it.
 * ObjectFileName turns object names into file names.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <QFileInfo>

#include "platform/testing/TempRoot.h"
#include "platform/win/NamedObjects.h"
#include "platform/win/Processes.h"
#include "platform/win/SystemErrors.h"
#include "platform/win/tests/ChildProgram.h"

namespace {

using testsupport::RootTest;
using wintest::ChildCommand;
using wintest::WaitUntil;

class NamedObjectsTest : public RootTest {
protected:
    bool Exists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }
};

TEST_F(NamedObjectsTest, MutexHeldByAChildIsFreedWhenTheChildIsKilled) {
    const std::string ready = root.File("ready");
    auto child = win::Process::Create(ChildCommand("mutex AccrualsMutex " + ready));
    ASSERT_TRUE(child);
    // Probing before the ready file appears would race the child and could create the mutex here
    // first.
    ASSERT_TRUE(WaitUntil([&] { return Exists(ready); }));

    auto second = win::CreateMutex("AccrualsMutex");
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->AlreadyExists());
    EXPECT_EQ(second->LastError(), win::kErrorAlreadyExists);
    second.reset();  // closing the second handle leaves the child's object alone
    auto semaphore = win::CreateSemaphore("AccrualsMutex", 0, 1);
    EXPECT_TRUE(semaphore->AlreadyExists()) << "mutexes and semaphores share one name space";

    ASSERT_EQ(::kill(child->Pid(), SIGKILL), 0);
    // A death by signal is reported as 128 plus the signal number: 128 + 9 = 137 for SIGKILL.
    EXPECT_EQ(child->Wait(), 128 + SIGKILL);

    auto mine = win::CreateMutex("AccrualsMutex");
    ASSERT_TRUE(mine);
    EXPECT_FALSE(mine->AlreadyExists());
    EXPECT_EQ(mine->LastError(), 0);
}

TEST_F(NamedObjectsTest, TheFirstHandleHoldsTheObjectUntilItCloses) {
    auto first = win::CreateSemaphore("NqGpYyh", 0, 1);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->AlreadyExists());
    EXPECT_TRUE(win::CreateSemaphore("NqGpYyh", 0, 1)->AlreadyExists());
    EXPECT_FALSE(win::CreateMutex("nqgpyyh")->AlreadyExists()) << "names are case-sensitive";
    first.reset();
    EXPECT_FALSE(win::CreateSemaphore("NqGpYyh", 0, 1)->AlreadyExists());
    // Unnamed objects are never shared.
    auto unnamed = win::CreateMutex("");
    // Both this mutex and the held unnamed one are new objects, even though the first is still
    // open.
    EXPECT_FALSE(win::CreateMutex("")->AlreadyExists());
}

TEST_F(NamedObjectsTest, ChildrenDoNotInheritTheLocks) {
    auto mutex = win::CreateMutex("vm4400Mutex");
    ASSERT_FALSE(mutex->AlreadyExists());
    const std::string ready = root.File("ready");
    auto child = win::Process::Create(ChildCommand("mutex OtherMutex " + ready));
    ASSERT_TRUE(child);
    ASSERT_TRUE(WaitUntil([&] { return Exists(ready); }));
    mutex.reset();
    EXPECT_FALSE(win::CreateMutex("vm4400Mutex")->AlreadyExists()) << "the running child kept the lock";
    ::kill(child->Pid(), SIGKILL);
    child->Wait();
}

TEST(ObjectFileName, KeepsNamesApartAndInsideTheFolder) {
    struct Case {
        const char* name;
        const char* file;
    } cases[] = {
        {"AccrualsMutex", "AccrualsMutex"},
        {"VM6600", "VM6600"},
        {"a_b-c", "a_b-c"},
        {"Global\\x", "Global%5Cx"},
        {"../x", "%2E%2E%2Fx"},
        {"a b", "a%20b"},
        {"a%20b", "a%2520b"},
    };
    // In these cases letters, digits, '_' and '-' stay as they are, and other characters become
    // %XX of their byte. '%' itself becomes %25, so "a b" and "a%20b" cannot collide, and "../x"
    // turns into one name with no separator.
    for (const auto& c : cases) EXPECT_EQ(win::ObjectFileName(c.name), c.file) << c.name;
}

}  // namespace
