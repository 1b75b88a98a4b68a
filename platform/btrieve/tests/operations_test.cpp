// Operations of the engine on files of a few records: positioning, walking, writes and their statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/btrieve/tests/EngineFixture.h"

using namespace btrieve;
using namespace btrievetest;

namespace {

// Employees: 0 number (int 4, key 0 unique, modifiable), 4 name (string 20, key 1 duplicates, case-insensitive),
// 24 pay (int 4, not a key); 28 bytes.
constexpr uint16_t kLength = 28;
// The key positions in the spec count from 1, so the entries at 1 and 5 describe the number at
// record offset 0 and the name at offset 4. Each entry gives position, length, flags and type.
std::string EmployeeSpec() {
    return SpecBuffer(kLength, 2,
                      {{1, 4, kKeyModifiable, kTypeInteger},
                       {5, 20, kKeyDuplicates | kKeyModifiable | kKeyCaseInsensitive, kTypeString}});
}
// The record is filled with spaces before the fields are written, so short names come back padded.
// For example, Employee(7, "bob") holds "bob  " in bytes 4 to 8. The pay at offset 24 is part of
// no key.
std::string Employee(int number, const std::string& name, int pay = 0) {
    return Record(kLength, ' ').Int(0, 4, number).Str(4, name).Int(24, 4, pay).bytes;
}

// Each test starts from a newly created, empty EMP.BTR that is already open in file.
class BtrieveOperationsTest : public BtrieveTest {
protected:
    void SetUp() override {
        BtrieveTest::SetUp();
        path = "C:\\DATA\\EMP.BTR";
        // Writing a placeholder creates drive_c/DATA below the root, so that C:\DATA\EMP.BTR has a
        // folder to be created in.
        root.WriteFile("drive_c/DATA/.keep", "");
        ASSERT_EQ(Create(path, EmployeeSpec()), 0);
        ASSERT_EQ(file.Open(path), 0);
    }
    // An ASSERT that fails here returns only from Fill, not from the test. The streamed number
    // names the row that failed.
    void Fill(const std::vector<std::pair<int, std::string>>& rows) {
        for (const auto& [n, name] : rows) ASSERT_EQ(file.Insert(Employee(n, name)), 0) << n;
    }
    std::string path;
    // The buffers are sized for the 28-byte record.
    EngineFile file{kLength};
};

TEST_F(BtrieveOperationsTest, WalksBothKeysBothWays) {
    Fill({{30, "carol"}, {-5, "Bob"}, {12, "alice"}, {7, "bob"}});
    // Key 0 compares as a signed integer, so -5 (Bob) comes first and 30 (carol) last. Each walk
    // returns the 5 name bytes from offset 4.
    EXPECT_EQ(file.Walk(0, 4, 5), (std::vector<std::string>{"Bob  ", "bob  ", "alice", "carol"}));
    EXPECT_EQ(file.Walk(0, 4, 5, true), (std::vector<std::string>{"carol", "alice", "bob  ", "Bob  "}));
    // On the case-insensitive key, "Bob" and "bob" are equal duplicates and come back in the order
    // they were inserted. The reversed walk below also reverses them.
    EXPECT_EQ(file.Walk(1, 4, 5), (std::vector<std::string>{"alice", "Bob  ", "bob  ", "carol"}));
    EXPECT_EQ(file.Walk(1, 4, 5, true), (std::vector<std::string>{"carol", "bob  ", "Bob  ", "alice"}));
    // A physical walk follows the order the records were stored in, which here is the order they
    // were inserted.
    EXPECT_EQ(file.StepWalk(4, 5), (std::vector<std::string>{"carol", "Bob  ", "alice", "bob  "}));
    EXPECT_EQ(file.StepWalk(4, 5, true), (std::vector<std::string>{"bob  ", "alice", "Bob  ", "carol"}));
}

TEST_F(BtrieveOperationsTest, GetEqualAndItsNeighbours) {
    Fill({{10, "a"}, {20, "b"}, {30, "c"}});
    // The key buffers are 4 bytes and are laid out like the number field, so they can be compared
    // directly with record bytes 0 to 3.
    const std::string k20 = Record(4).Int(0, 4, 20).bytes;
    const std::string k25 = Record(4).Int(0, 4, 25).bytes;
    struct Case {
        uint16_t op;
        std::string key;
        int16_t status;
        std::string name;
    };
    // Since 25 is absent, get equal answers 4, greater-or-equal lands on 30 and less-or-equal on
    // 20. Stepping past either end answers 9. Keys far outside the range land on the first or last
    // record.
    const std::vector<Case> cases = {
        {kOpGetEqual, k20, 0, "b"},
        {kOpGetEqual, k25, 4, ""},
        {kOpGetGreater, k20, 0, "c"},
        {kOpGetGreaterOrEqual, k20, 0, "b"},
        {kOpGetGreaterOrEqual, k25, 0, "c"},
        {kOpGetLess, k20, 0, "a"},
        {kOpGetLessOrEqual, k20, 0, "b"},
        {kOpGetLessOrEqual, k25, 0, "b"},
        {kOpGetGreater, Record(4).Int(0, 4, 30).bytes, 9, ""},
        {kOpGetLess, Record(4).Int(0, 4, 10).bytes, 9, ""},
        {kOpGetGreaterOrEqual, Record(4).Int(0, 4, -100).bytes, 0, "a"},
        {kOpGetLessOrEqual, Record(4).Int(0, 4, 1000).bytes, 0, "c"},
    };
    for (const Case& c : cases) {
        // The data buffer is filled with 'x' so that a failed get can be shown to have left it
        // untouched.
        file.record.assign(kLength, 'x');
        EXPECT_EQ(file.Get(c.op, 0, c.key), c.status) << c.op;
        if (c.status == 0) {
            EXPECT_EQ(file.record.substr(4, 1), c.name) << c.op;
            EXPECT_EQ(file.dataLength, kLength);
            // After a successful get, the key buffer holds the found record's key. Here that is
            // the record's own first 4 bytes.
            EXPECT_EQ(std::string(reinterpret_cast<char*>(file.key), 4), file.record.substr(0, 4));
        } else {
            EXPECT_EQ(file.record, std::string(kLength, 'x')) << "a failed get leaves the data buffer";
        }
    }
}

TEST_F(BtrieveOperationsTest, StatusesOfMisuse) {
    Fill({{1, "a"}});
    // A second open of the same file has no position yet, so get next and delete both answer
    // invalid positioning.
    EngineFile fresh(kLength);
    ASSERT_EQ(fresh.Open(path), 0);
    EXPECT_EQ(fresh.Call(kOpGetNext, 0), kStatusInvalidPositioning);
    EXPECT_EQ(fresh.Delete(), kStatusInvalidPositioning);
    EXPECT_EQ(file.Get(kOpGetFirst, 0), 0);
    // file is positioned on key 0, so moving on through key 1 is refused.
    EXPECT_EQ(file.Call(kOpGetNext, 1), kStatusDifferentKeyNumber);
    // Key 2 does not exist; the spec defines only keys 0 and 1.
    EXPECT_EQ(file.Get(kOpGetFirst, 2), kStatusInvalidKeyNumber);
    // A buffer one byte shorter than the record is refused both for reading and for inserting.
    file.record.resize(kLength - 1);
    EXPECT_EQ(file.Get(kOpGetFirst, 0), kStatusDataBufferTooShort);
    EXPECT_EQ(file.Insert(Employee(2, "b").substr(0, kLength - 1)), kStatusDataBufferTooShort);
    EngineFile closed(kLength);
    EXPECT_EQ(closed.Get(kOpGetFirst, 0), kStatusFileNotOpen);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(file.Get(kOpGetFirst, 0), kStatusFileNotOpen);
}

TEST_F(BtrieveOperationsTest, UpdateChangingTheKeyMovesThePosition) {
    Fill({{10, "a"}, {20, "b"}, {30, "c"}, {40, "d"}});
    ASSERT_EQ(file.Get(kOpGetEqual, 0, Record(4).Int(0, 4, 20).bytes), 0);
    // Moving 20 to 35: the walk goes on from the record's new place.
    ASSERT_EQ(file.Update(Employee(35, "b")), 0);
    // After the update, the key buffer already holds the new value 35.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(file.key), 4), Record(4).Int(0, 4, 35).bytes);
    ASSERT_EQ(file.Call(kOpGetNext, 0), 0);
    EXPECT_EQ(file.record.substr(4, 1), "d");
    // Two steps back from 40 pass 35 and reach 30.
    ASSERT_EQ(file.Call(kOpGetPrevious, 0), 0);
    ASSERT_EQ(file.Call(kOpGetPrevious, 0), 0);
    EXPECT_EQ(file.record.substr(4, 1), "c");
    // Changing another key than the walk's leaves the walk alone.
    ASSERT_EQ(file.Update(Employee(30, "zz")), 0);
    ASSERT_EQ(file.Call(kOpGetNext, 0), 0);
    EXPECT_EQ(file.record.substr(4, 1), "b");
    // The update moved the record rather than adding one, so the file still holds 4 records.
    EXPECT_EQ(file.Walk(0, 0, 1).size(), 4u);
}

TEST_F(BtrieveOperationsTest, UnmodifiableKeyAndDuplicateOnUpdate) {
    // Flags 0 make the only key unique and unmodifiable.
    ASSERT_EQ(Create("C:\\DATA\\FIXED.BTR", SpecBuffer(kLength, 1, {{1, 4, 0, kTypeInteger}})), 0);
    EngineFile fixed(kLength);
    ASSERT_EQ(fixed.Open("C:\\DATA\\FIXED.BTR"), 0);
    ASSERT_EQ(fixed.Insert(Employee(1, "a")), 0);
    ASSERT_EQ(fixed.Insert(Employee(2, "b")), 0);
    // The insert left the position on record 2, so changing its number to 3 is refused. The next
    // line changes only the name, which belongs to no key in this file.
    EXPECT_EQ(fixed.Update(Employee(3, "b")), kStatusKeyNotModifiable);
    EXPECT_EQ(fixed.Update(Employee(2, "changed")), 0);
    Fill({{1, "a"}, {2, "b"}});
    ASSERT_EQ(file.Get(kOpGetFirst, 0), 0);
    // Record 1's number would become 2, which clashes with the unique key 0.
    EXPECT_EQ(file.Update(Employee(2, "a")), kStatusDuplicateKey);
    ASSERT_EQ(file.Get(kOpGetFirst, 0), 0);
    // The first 5 bytes cover the number and the first letter of the name.
    EXPECT_EQ(file.record.substr(0, 5), Employee(1, "a").substr(0, 5)) << "the refused update changed nothing";
}

TEST_F(BtrieveOperationsTest, DeleteDuringAWalk) {
    Fill({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}});
    std::string seen;
    int16_t status = file.Get(kOpGetFirst, 0);
    while (status == 0) {
        seen += file.record.substr(4, 1);
        // For these small numbers, the first byte holds the whole value.
        const int number = file.record[0];
        if (number % 2 == 0) {
            // Deleting the current record does not stop the walk. Get next still moves on to the
            // following record, which is why all five names are seen.
            EXPECT_EQ(file.Delete(), 0);
        }
        status = file.Call(kOpGetNext, 0);
    }
    EXPECT_EQ(status, kStatusEndOfFile);
    EXPECT_EQ(seen, "abcde");
    EXPECT_EQ(file.Walk(0, 4, 1), (std::vector<std::string>{"a", "c", "e"}));
    // After deleting the current record, previous finds the record before it.
    ASSERT_EQ(file.Get(kOpGetEqual, 0, Record(4).Int(0, 4, 3).bytes), 0);
    ASSERT_EQ(file.Delete(), 0);
    // After a delete there is no current record to update.
    EXPECT_EQ(file.Update(Employee(3, "c")), kStatusInvalidPositioning);
    // The previous record before the deleted 3 is 1, because 2 was deleted in the walk above.
    ASSERT_EQ(file.Call(kOpGetPrevious, 0), 0);
    EXPECT_EQ(file.record.substr(4, 1), "a");
}

TEST_F(BtrieveOperationsTest, PositionsAndDirectReads) {
    Fill({{1, "a"}, {2, "b"}, {3, "c"}});
    ASSERT_EQ(file.Get(kOpGetEqual, 0, Record(4).Int(0, 4, 2).bytes), 0);
    // Get position writes a 4-byte position into the data buffer and sets dataLength to 4.
    ASSERT_EQ(file.Call(kOpGetPosition, 0), 0);
    EXPECT_EQ(file.dataLength, 4u);
    const std::string position = file.record.substr(0, 4);

    ASSERT_EQ(file.Get(kOpGetFirst, 0), 0);
    // Get direct reads its position from the first 4 bytes of the data buffer.
    file.record.replace(0, 4, position);
    ASSERT_EQ(file.Call(kOpGetDirect, 1), 0);
    EXPECT_EQ(file.record.substr(4, 1), "b");
    ASSERT_EQ(file.Call(kOpGetNext, 1), 0) << "get direct positions on the key it names";
    EXPECT_EQ(file.record.substr(4, 1), "c");

    ASSERT_EQ(file.Get(kOpGetEqual, 0, Record(4).Int(0, 4, 2).bytes), 0);
    ASSERT_EQ(file.Delete(), 0);
    file.record.replace(0, 4, position);
    // The position of a deleted record is refused, and so is a zero position.
    EXPECT_EQ(file.Call(kOpGetDirect, 0), kStatusInvalidRecordAddress);
    file.record.replace(0, 4, std::string(4, '\0'));
    EXPECT_EQ(file.Call(kOpGetDirect, 0), kStatusInvalidRecordAddress);
}

TEST_F(BtrieveOperationsTest, KeyOnlyGetsLeaveTheDataBuffer) {
    Fill({{5, "e"}, {3, "c"}});
    for (uint16_t op : {kOpGetFirst, kOpGetLast}) {
        file.record.assign(kLength, 'x');
        // Adding the key-only bias fills only the key buffer. The key holds 3 for get first and 5
        // for get last.
        ASSERT_EQ(file.Get(op + kKeyOnlyBias, 0), 0);
        EXPECT_EQ(file.record, std::string(kLength, 'x'));
        EXPECT_EQ(file.key[0], op == kOpGetFirst ? 3 : 5);
    }
    // Key-only gets still set the position: previous from 5 reaches 3.
    ASSERT_EQ(file.Call(kOpGetPrevious + kKeyOnlyBias, 0), 0);
    EXPECT_EQ(file.key[0], 3);
    // With a lock bias the get behaves as without it.
    ASSERT_EQ(file.Get(kOpGetFirst + kBiasSingleNoWait, 0), 0);
    EXPECT_EQ(file.record.substr(4, 1), "c");
}

TEST_F(BtrieveOperationsTest, AWalkSeesWritesOfAnotherOpen) {
    // This inserts the even numbers 0 to 38.
    for (int i = 0; i < 40; i += 2) ASSERT_EQ(file.Insert(Employee(i, "r")), 0);
    EngineFile writer(kLength);
    ASSERT_EQ(writer.Open(path), 0);
    ASSERT_EQ(file.Get(kOpGetFirst, 0), 0);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(file.Call(kOpGetNext, 0), 0);  // rows are read ahead by now
    EXPECT_EQ(file.record[0], 10);
    // The writer's insert of 11 and delete of 12 happen after file has read ahead. The next two
    // gets must still see 11 and then skip straight to 14.
    ASSERT_EQ(writer.Insert(Employee(11, "new")), 0);
    ASSERT_EQ(writer.Get(kOpGetEqual, 0, Record(4).Int(0, 4, 12).bytes), 0);
    ASSERT_EQ(writer.Delete(), 0);
    ASSERT_EQ(file.Call(kOpGetNext, 0), 0);
    EXPECT_EQ(file.record[0], 11);
    ASSERT_EQ(file.Call(kOpGetNext, 0), 0);
    EXPECT_EQ(file.record[0], 14);
    // The same for a physical walk.
    ASSERT_EQ(file.Call(kOpStepFirst, 0), 0);
    ASSERT_EQ(file.Call(kOpStepNext, 0), 0);
    ASSERT_EQ(file.Call(kOpStepNext, 0), 0);
    ASSERT_EQ(writer.Get(kOpGetEqual, 0, Record(4).Int(0, 4, 6).bytes), 0);
    ASSERT_EQ(writer.Delete(), 0);
    ASSERT_EQ(file.Call(kOpStepNext, 0), 0);
    EXPECT_EQ(file.record[0], 8);
}

// Gets answered from rows read ahead position exactly as reads from the file do. A long sequence of gets on
// both keys (duplicate names in two cases) and steps, mostly moving on in one direction as range reads do,
// with jumps and another open's inserts and deletes in between, is compared call by call with an open whose
// rows ahead are dropped (get direct to the same record) before each call, so that it reads the file.
TEST_F(BtrieveOperationsTest, GetsAnsweredAheadPositionAsReadsFromTheFileDo) {
    const std::vector<std::string> names = {"ann", "Ann", "bob", "BOB", "cy", "dee", "Dee", "eve"};
    // The numbers are 0, 3, ..., 177. Names cycle through eight values, so the same name recurs
    // and pairs differing only by case are duplicates on key 1.
    for (int i = 0; i < 60; ++i) ASSERT_EQ(file.Insert(Employee(i * 3, names[i % names.size()])), 0);
    // Some probes match names, others fall between them ("AZ", "cz") or past them all ("zz").
    const std::vector<std::string> probes = {"a", "ann", "AZ", "bob", "c", "cy", "cz", "dee", "eve", "zz"};
    EngineFile writer(kLength), oracle(kLength);
    ASSERT_EQ(writer.Open(path), 0);
    ASSERT_EQ(oracle.Open(path), 0);

    // A fixed seed makes every run take the same sequence of calls.
    uint32_t seed = 20261215;
    auto random = [&seed](int n) {
        // This is a linear congruential step. The low bits repeat quickly, so the result is drawn
        // from bit 8 upward.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
    };
    const uint16_t kUp[] = {kOpGetEqual, kOpGetGreaterOrEqual, kOpGetGreater, kOpGetNext, kOpStepNext};
    const uint16_t kDown[] = {kOpGetLess, kOpGetLessOrEqual, kOpGetPrevious, kOpStepPrevious};
    const uint16_t kEnds[] = {kOpGetFirst, kOpGetLast, kOpStepFirst, kOpStepLast};
    // logical and logicalKey record whether the last successful call was a get, and on which key.
    // Get next and get previous are only valid from such a position.
    int keyNumber = 0, logicalKey = 0, number = 0, probe = 0, inserted = 0;
    bool logical = true, up = true;
    ASSERT_EQ(file.Get(kOpGetFirst, 0), 0);
    for (int call = 0; call < 2000; ++call) {
        // Both flips happen at call 0, so the run starts moving downward on key 1.
        if (call % 250 == 0) up = !up;
        if (call % 400 == 0) keyNumber = 1 - keyNumber;
        if (random(40) == 0) {
            // Another open writes: an insert between two records, or a delete of one the file does not stand on.
            int32_t current;
            std::memcpy(&current, file.record.data(), 4);
            const int victim = random(60) * 3;
            if (random(2) == 0) {
                ++inserted;
                const int16_t status =
                    writer.Insert(Employee((inserted * 7 % 60) * 3 + 1 + inserted / 60 % 2, names[random(8)]));
                ASSERT_TRUE(status == 0 || status == kStatusDuplicateKey) << status;
            } else if (victim != current && writer.Get(kOpGetEqual, 0, Record(4).Int(0, 4, victim).bytes) == 0) {
                ASSERT_EQ(writer.Delete(), 0);
            }
        }
        uint16_t op;
        const int pick = random(20);
        if (pick == 0)
            op = kEnds[random(4)];
        else
            op = up ? kUp[random(5)] : kDown[random(4)];
        bool walk = op == kOpGetNext || op == kOpGetPrevious;
        const bool step = op == kOpStepNext || op == kOpStepPrevious || op == kOpStepFirst || op == kOpStepLast;
        // Without a logical position on the same key, get next or get previous would fail. They
        // are turned into a search in the same direction instead.
        if (walk && !(logical && logicalKey == keyNumber)) {
            op = up ? kOpGetGreaterOrEqual : kOpGetLessOrEqual;
            walk = false;
        }
        // Values that mostly move on a little in the walk's direction, sometimes anywhere.
        if (random(10) == 0) {
            // This jumps anywhere from -10 to 189.
            number = random(200) - 10;
            probe = random(static_cast<int>(probes.size()));
        } else {
            number += up ? random(4) : -random(4);
            if (random(3) == 0) probe = std::clamp(probe + (up ? 1 : -1), 0, static_cast<int>(probes.size()) - 1);
        }
        // Key 0 takes a 4-byte number, and key 1 takes a name.
        const std::string value = keyNumber == 0 ? Record(4).Int(0, 4, number).bytes : probes[probe];

        // The oracle stands on the file's record with nothing read ahead.
        uint8_t position[4] = {};
        uint32_t positionLength = sizeof position;
        ASSERT_EQ(file.CallWith(kOpGetPosition, position, positionLength, 0), 0);
        std::string direct(kLength, '\0');
        std::memcpy(direct.data(), position, 4);
        uint32_t directLength = kLength;
        // The oracle is placed on the same record, on the key of the last logical get, or with -1
        // after a step. That leaves it nothing read ahead.
        ASSERT_EQ(
            oracle.CallWith(kOpGetDirect, direct.data(), directLength, static_cast<int8_t>(logical ? logicalKey : -1)),
            0);

        // Steps and walks carry no key value. Every other operation searches with value.
        const int16_t got = step || walk ? file.Call(op, static_cast<int8_t>(keyNumber))
                                         : file.Get(op, static_cast<int8_t>(keyNumber), value);
        const int16_t expected = step || walk ? oracle.Call(op, static_cast<int8_t>(keyNumber))
                                              : oracle.Get(op, static_cast<int8_t>(keyNumber), value);
        ASSERT_EQ(got, expected) << "call " << call << ", operation " << op << ", key " << keyNumber;
        // A failed call leaves the tracked position state as it was.
        if (got == 0) {
            ASSERT_EQ(file.record, oracle.record) << "call " << call << ", operation " << op << ", key " << keyNumber;
            logical = !step;
            logicalKey = keyNumber;
        }
    }
}

TEST_F(BtrieveOperationsTest, ConflictWhenAnotherOpenChangedTheRecord) {
    Fill({{1, "a"}});
    EngineFile other(kLength);
    ASSERT_EQ(other.Open(path), 0);
    ASSERT_EQ(file.Get(kOpGetFirst, 0), 0);
    ASSERT_EQ(other.Get(kOpGetFirst, 0), 0);
    // The other open changes the record after file has read it. file's update and delete then
    // answer conflict until file reads the record again.
    ASSERT_EQ(other.Update(Employee(1, "a", 100)), 0);
    EXPECT_EQ(file.Update(Employee(1, "a", 200)), kStatusConflict);
    EXPECT_EQ(file.Delete(), kStatusConflict);
    ASSERT_EQ(file.Get(kOpGetFirst, 0), 0);
    EXPECT_EQ(file.Update(Employee(1, "a", 200)), 0) << "after reading again the update goes through";
}

}  // namespace
