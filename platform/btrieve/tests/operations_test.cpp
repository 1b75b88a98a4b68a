// Operations of the engine on files of a few records: positioning, walking, writes and their statuses.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/btrieve/tests/EngineFixture.h"

using namespace btrieve;
using namespace btrievetest;

namespace {

// Employees: 0 number (int 4, key 0 unique), 4 name (string 20, key 1 duplicates, case-insensitive),
// 24 pay (int 4, not a key); 28 bytes.
constexpr uint16_t kLength = 28;
std::string EmployeeSpec() {
    return SpecBuffer(kLength, 2,
                      {{1, 4, 0, kTypeInteger}, {5, 20, kKeyDuplicates | kKeyModifiable | kKeyCaseInsensitive,
                                                 kTypeString}});
}
std::string Employee(int number, const std::string& name, int pay = 0) {
    return Record(kLength, ' ').Int(0, 4, number).Str(4, name).Int(24, 4, pay).bytes;
}

class OperationsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        path = "C:\\DATA\\EMP.BTR";
        root.WriteFile("drive_c/DATA/.keep", "");
        ASSERT_EQ(Create(path, EmployeeSpec()), 0);
        ASSERT_EQ(file.Open(path), 0);
    }
    void Fill(const std::vector<std::pair<int, std::string>>& rows) {
        for (const auto& [n, name] : rows) ASSERT_EQ(file.Insert(Employee(n, name)), 0) << n;
    }
    std::string path;
    EngineFile file{kLength};
};

TEST_F(OperationsTest, WalksBothKeysBothWays) {
    Fill({{30, "carol"}, {-5, "Bob"}, {12, "alice"}, {7, "bob"}});
    EXPECT_EQ(file.Walk(0, 4, 5), (std::vector<std::string>{"Bob  ", "bob  ", "alice", "carol"}));
    EXPECT_EQ(file.Walk(0, 4, 5, true), (std::vector<std::string>{"carol", "alice", "bob  ", "Bob  "}));
    EXPECT_EQ(file.Walk(1, 4, 5), (std::vector<std::string>{"alice", "Bob  ", "bob  ", "carol"}));
    EXPECT_EQ(file.Walk(1, 4, 5, true), (std::vector<std::string>{"carol", "bob  ", "Bob  ", "alice"}));
    EXPECT_EQ(file.StepWalk(4, 5), (std::vector<std::string>{"carol", "Bob  ", "alice", "bob  "}));
    EXPECT_EQ(file.StepWalk(4, 5, true), (std::vector<std::string>{"bob  ", "alice", "Bob  ", "carol"}));
}

TEST_F(OperationsTest, GetEqualAndItsNeighbours) {
    Fill({{10, "a"}, {20, "b"}, {30, "c"}});
    const std::string k20 = Record(4).Int(0, 4, 20).bytes;
    const std::string k25 = Record(4).Int(0, 4, 25).bytes;
    struct Case {
        uint16_t op;
        std::string key;
        int16_t status;
        std::string name;
    };
    const std::vector<Case> cases = {
        {kOpGetEqual, k20, 0, "b"},        {kOpGetEqual, k25, 4, ""},
        {kOpGetGreater, k20, 0, "c"},      {kOpGetGreaterOrEqual, k20, 0, "b"},
        {kOpGetGreaterOrEqual, k25, 0, "c"}, {kOpGetLess, k20, 0, "a"},
        {kOpGetLessOrEqual, k20, 0, "b"},  {kOpGetLessOrEqual, k25, 0, "b"},
        {kOpGetGreater, Record(4).Int(0, 4, 30).bytes, 9, ""},
        {kOpGetLess, Record(4).Int(0, 4, 10).bytes, 9, ""},
        {kOpGetGreaterOrEqual, Record(4).Int(0, 4, -100).bytes, 0, "a"},
        {kOpGetLessOrEqual, Record(4).Int(0, 4, 1000).bytes, 0, "c"},
    };
    for (const Case& c : cases) {
        file.record.assign(kLength, 'x');
        EXPECT_EQ(file.Get(c.op, 0, c.key), c.status) << c.op;
        if (c.status == 0) {
            EXPECT_EQ(file.record.substr(4, 1), c.name) << c.op;
            EXPECT_EQ(file.dataLength, kLength);
            EXPECT_EQ(std::string(reinterpret_cast<char*>(file.key), 4), file.record.substr(0, 4));
        } else {
            EXPECT_EQ(file.record, std::string(kLength, 'x')) << "a failed get leaves the data buffer";
        }
    }
}

TEST_F(OperationsTest, StatusesOfMisuse) {
    Fill({{1, "a"}});
    EngineFile fresh(kLength);
    ASSERT_EQ(fresh.Open(path), 0);
    EXPECT_EQ(fresh.Call(kOpGetNext, 0), kStatusInvalidPositioning);
    EXPECT_EQ(fresh.Delete(), kStatusInvalidPositioning);
    EXPECT_EQ(file.Get(kOpGetFirst, 0), 0);
    EXPECT_EQ(file.Call(kOpGetNext, 1), kStatusDifferentKeyNumber);
    EXPECT_EQ(file.Get(kOpGetFirst, 2), kStatusInvalidKeyNumber);
    file.record.resize(kLength - 1);
    EXPECT_EQ(file.Get(kOpGetFirst, 0), kStatusDataBufferTooShort);
    EXPECT_EQ(file.Insert(Employee(2, "b").substr(0, kLength - 1)), kStatusDataBufferTooShort);
    EngineFile closed(kLength);
    EXPECT_EQ(closed.Get(kOpGetFirst, 0), kStatusFileNotOpen);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(file.Get(kOpGetFirst, 0), kStatusFileNotOpen);
}

}  // namespace
