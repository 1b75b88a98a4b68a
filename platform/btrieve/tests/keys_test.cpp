// Key order per key type and flag: records are inserted in one order and must walk in the key's order,
// forwards and backwards.
#include <gtest/gtest.h>

#include <functional>

#include "platform/btrieve/tests/EngineFixture.h"

using namespace btrieve;
using namespace btrievetest;

namespace {

// Records: a 2-character label at 0, key fields from offset 2; 40 bytes.
constexpr uint16_t kLength = 40;

// One parameterised key-order case: the key's segments, the records to insert, and the labels in
// the order a walk along key 0 must visit them.
struct OrderCase {
    std::string name;
    // Segment positions are 1-based, so position 3 is byte offset 2, where the key fields begin.
    std::vector<Segment> segments;
    // Label and field bytes of each record, in insertion order.
    std::vector<std::pair<std::string, std::function<void(Record&)>>> records;
    std::vector<std::string> order;  // labels in key order
};

// Requires a non-empty string that ends in a digit. For example, "0012" becomes "001B" when
// positive and "001K" when negative. A last digit of 0 becomes '{' or '}'.
std::string Overpunch(const std::string& digits, bool negative) {
    // Numeric: the last digit carries the sign ('{' .. 'I' positive, '}' .. 'R' negative).
    std::string s = digits;
    const int last = s.back() - '0';
    s.back() = negative ? (last == 0 ? '}' : static_cast<char>('J' + last - 1))
                        : (last == 0 ? '{' : static_cast<char>('A' + last - 1));
    return s;
}

std::vector<OrderCase> Cases() {
    // Builds a filler that writes v as a 4-byte integer at offset 2, so it lands in a segment at
    // position 3.
    auto i4 = [](int64_t v) { return [v](Record& r) { r.Int(2, 4, v); }; };
    auto str = [](const std::string& s) { return [s](Record& r) { r.Str(2, s); }; };
    // Each expected order is the sort of the key values, not of the labels or the insertion order.
    // For example, in SegmentedMixedTypes the integer ranks first (e, then c, then the 1s). Next,
    // the descending string puts y before x. Last, the date puts d (2019) before a (2020).
    return {
        {"NegativeIntegers",
         {{3, 4, 0, kTypeInteger}},
         {{"a", i4(5)}, {"b", i4(-1)}, {"c", i4(-70000)}, {"d", i4(0)}, {"e", i4(70000)}},
         {"c", "b", "d", "a", "e"}},
        {"ShortAndLongIntegers",
         {{3, 2, kKeySegmented, kTypeInteger}, {5, 8, 0, kTypeInteger}},
         {{"a", [](Record& r) { r.Int(2, 2, -2).Int(4, 8, 1); }},
          {"b", [](Record& r) { r.Int(2, 2, -2).Int(4, 8, -(int64_t(1) << 40)); }},
          {"c", [](Record& r) { r.Int(2, 2, 300).Int(4, 8, 0); }},
          {"d", [](Record& r) { r.Int(2, 2, -300).Int(4, 8, 0); }}},
         {"d", "b", "a", "c"}},
        {"Floats8",
         {{3, 8, 0, kTypeFloat}},
         {{"a", [](Record& r) { r.Float(2, 8, 1.5); }},
          {"b", [](Record& r) { r.Float(2, 8, -2.25); }},
          {"c", [](Record& r) { r.Float(2, 8, -0.5); }},
          {"d", [](Record& r) { r.Float(2, 8, 1e10); }},
          {"e", [](Record& r) { r.Float(2, 8, 0.0); }}},
         {"b", "c", "e", "a", "d"}},
        {"Floats4",
         {{3, 4, 0, kTypeFloat}},
         {{"a", [](Record& r) { r.Float(2, 4, 3.0); }},
          {"b", [](Record& r) { r.Float(2, 4, -3.0); }},
          {"c", [](Record& r) { r.Float(2, 4, 0.25); }}},
         {"b", "c", "a"}},
        {"DatesAcrossYears",
         {{3, 4, 0, kTypeDate}},
         {{"a", [](Record& r) { r.Date(2, 1, 1, 2025); }},
          {"b", [](Record& r) { r.Date(2, 31, 12, 2024); }},
          {"c", [](Record& r) { r.Date(2, 2, 1, 2025); }},
          {"d", [](Record& r) { r.Date(2, 15, 6, 1999); }},
          {"e", [](Record& r) { r.Date(2, 1, 2, 2025); }}},
         {"d", "b", "a", "c", "e"}},
        {"Times",
         {{3, 4, 0, kTypeTime}},
         {{"a", [](Record& r) { r.Time(2, 13, 0, 0, 0); }},
          {"b", [](Record& r) { r.Time(2, 9, 59, 59, 99); }},
          {"c", [](Record& r) { r.Time(2, 10, 0, 0, 0); }},
          {"d", [](Record& r) { r.Time(2, 9, 59, 59, 98); }}},
         {"d", "b", "c", "a"}},
        {"CaseInsensitiveStrings",
         {{3, 10, kKeyDuplicates | kKeyCaseInsensitive, kTypeString}},
         {{"a", str("beta")}, {"b", str("ALPHA")}, {"c", str("Alpha")}, {"d", str("gamma")}, {"e", str("\n")}},
         {"e", "b", "c", "a", "d"}},
        {"CaseSensitiveStrings",
         {{3, 10, kKeyDuplicates, kTypeString}},
         {{"a", str("beta")}, {"b", str("ALPHA")}, {"c", str("alpha")}, {"d", str("alph")}},
         {"b", "d", "c", "a"}},
        {"DescendingIntegers",
         {{3, 4, kKeyDescending, kTypeInteger}},
         {{"a", i4(5)}, {"b", i4(-1)}, {"c", i4(100)}},
         {"c", "a", "b"}},
        {"DescendingStrings",
         {{3, 10, kKeyDescending, kTypeString}},
         {{"a", str("ab")}, {"b", str("abc")}, {"c", str("b")}, {"d", str("a")}},
         {"c", "b", "a", "d"}},
        {"SegmentedMixedTypes",
         {{3, 2, kKeySegmented | kKeyDuplicates, kTypeInteger},
          {5, 8, kKeySegmented | kKeyDuplicates | kKeyDescending, kTypeString},
          {13, 4, kKeyDuplicates, kTypeDate}},
         {{"a", [](Record& r) { r.Int(2, 2, 1).Str(4, "x").Date(12, 1, 1, 2020); }},
          {"b", [](Record& r) { r.Int(2, 2, 1).Str(4, "y").Date(12, 1, 1, 2020); }},
          {"c", [](Record& r) { r.Int(2, 2, 0).Str(4, "a").Date(12, 1, 1, 2020); }},
          {"d", [](Record& r) { r.Int(2, 2, 1).Str(4, "x").Date(12, 1, 1, 2019); }},
          {"e", [](Record& r) { r.Int(2, 2, -1).Str(4, "z").Date(12, 1, 1, 2030); }}},
         {"e", "c", "b", "d", "a"}},
        {"Currency",
         {{3, 8, 0, kTypeCurrency}},
         {{"a", [](Record& r) { r.Int(2, 8, 12345); }},
          {"b", [](Record& r) { r.Int(2, 8, -10000); }},
          {"c", [](Record& r) { r.Int(2, 8, 0); }}},
         {"b", "c", "a"}},
        {"UnsignedBinary",
         {{3, 2, 0, kTypeUnsignedBinary}},
         {{"a", [](Record& r) { r.Int(2, 2, 0x0100); }},
          {"b", [](Record& r) { r.Int(2, 2, 0x00FF); }},
          {"c", [](Record& r) { r.Int(2, 2, 0xFFFF); }}},
         {"b", "a", "c"}},
        {"Logical",
         {{3, 1, kKeyDuplicates, kTypeLogical}},
         {{"a", [](Record& r) { r.Int(2, 1, 1); }}, {"b", [](Record& r) { r.Int(2, 1, 0); }}},
         {"b", "a"}},
        {"ZString",
         {{3, 10, 0, kTypeZString}},
         {{"a", [](Record& r) { r.Str(2, std::string("ab\0zz", 5)); }},
          {"b", [](Record& r) { r.Str(2, std::string("a\0zzz", 5)); }},
          {"c", [](Record& r) { r.Str(2, std::string("ab c\0", 5)); }}},
         {"b", "a", "c"}},
        {"LString",
         {{3, 10, 0, kTypeLString}},
         {{"a", [](Record& r) { r.Str(2, std::string("\2abzzz", 6)); }},
          {"b", [](Record& r) { r.Str(2, std::string("\1azzzz", 6)); }},
          {"c", [](Record& r) { r.Str(2, std::string("\3aazzz", 6)); }}},
         {"b", "c", "a"}},
        {"Numeric",
         {{3, 4, 0, kTypeNumeric}},
         {{"a", str(Overpunch("0012", false))},
          {"b", str(Overpunch("0012", true))},
          {"c", str(Overpunch("0003", true))},
          {"d", str(Overpunch("0100", false))},
          {"e", str(Overpunch("0000", false))}},
         {"b", "c", "e", "a", "d"}},
    };
}

// gtest prints a parameter with PrintTo in failure messages, so a failing case shows its name
// instead of its raw bytes.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class BtrieveKeyOrderTest : public BtrieveTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(BtrieveKeyOrderTest, WalksInKeyOrder) {
    const OrderCase& c = GetParam();
    // The case's segments are passed to SpecBuffer, and the record length is kLength.
    ASSERT_EQ(Create(Linux("k.btr"), SpecBuffer(kLength, 1, c.segments)), 0);
    EngineFile file(kLength);
    ASSERT_EQ(file.Open(Linux("k.btr")), 0);
    // Insertion follows the case's list. That list differs from the key order, so a walk that
    // returned rows as inserted would fail.
    for (const auto& [label, fill] : c.records) {
        Record r(kLength);
        r.Str(0, label);
        fill(r);
        ASSERT_EQ(file.Insert(r.bytes), 0) << label;
    }
    std::vector<std::string> forward = file.Walk(0, 0, 1);
    EXPECT_EQ(forward, c.order);
    // Walking backwards must visit exactly the forward order reversed, duplicates included.
    std::vector<std::string> backward(c.order.rbegin(), c.order.rend());
    EXPECT_EQ(file.Walk(0, 0, 1, true), backward);
    // Each record is found again by its own key value.
    for (const auto& [label, fill] : c.records) {
        // The record is filled but has no label. Bytes 0 and 1 lie outside every segment, so the
        // key is the same as that of the inserted record.
        Record r(kLength);
        fill(r);
        std::string key;
        // Concatenating each segment's bytes in segment order rebuilds the full key buffer. Here
        // position - 1 turns the 1-based position into an offset.
        for (const Segment& s : c.segments) key += r.bytes.substr(s.position - 1, s.length);
        ASSERT_EQ(file.Get(kOpGetEqual, 0, key), 0) << label;
    }
}

// The case name becomes the test name, so every name must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Types, BtrieveKeyOrderTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// A string key ignores trailing blanks and zero bytes: a value written blank-padded and the same value
// written zero-terminated are one key value.
TEST_F(BtrieveTest, PaddedAndTerminatedStringsAreOneKey) {
    ASSERT_EQ(Create(Linux("s.btr"), SpecBuffer(kLength, 1, {{3, 10, 0, kTypeString}})), 0);
    EngineFile file(kLength);
    ASSERT_EQ(file.Open(Linux("s.btr")), 0);
    // Key 0 has no duplicates flag, so a second record with the same key value must be refused.
    ASSERT_EQ(file.Insert(Record(kLength).Str(2, "SMITH     ").bytes), 0);
    // This is the same 10 bytes with zeros instead of blanks. It counts as the same key and is
    // refused.
    EXPECT_EQ(file.Insert(Record(kLength).Str(2, std::string("SMITH\0\0\0\0\0", 10)).bytes), kStatusDuplicateKey);
    // This one differs only in its last byte, which is inside the key, so it is a new value and is
    // accepted.
    EXPECT_EQ(file.Insert(Record(kLength).Str(2, "SMITH    X").bytes), 0);
    // The short search value "SMITH" matches the padded key. The record comes back exactly as
    // stored, blanks included.
    EXPECT_EQ(file.Get(kOpGetEqual, 0, "SMITH"), 0);
    EXPECT_EQ(file.record.substr(2, 10), "SMITH     ");
}

TEST_F(BtrieveTest, DuplicatesKeepInsertionOrderBothWays) {
    ASSERT_EQ(Create(Linux("d.btr"), SpecBuffer(kLength, 1, {{3, 2, kKeyDuplicates, kTypeInteger}})), 0);
    EngineFile file(kLength);
    ASSERT_EQ(file.Open(Linux("d.btr")), 0);
    // Value 1 is held by b and d, and value 2 by a, c and e. Each run must stay in insertion order
    // in both directions.
    const std::vector<std::pair<std::string, int>> rows = {{"a", 2}, {"b", 1}, {"c", 2}, {"d", 1}, {"e", 2}};
    for (const auto& [label, v] : rows) ASSERT_EQ(file.Insert(Record(kLength).Str(0, label).Int(2, 2, v).bytes), 0);
    EXPECT_EQ(file.Walk(0, 0, 1), (std::vector<std::string>{"b", "d", "a", "c", "e"}));
    EXPECT_EQ(file.Walk(0, 0, 1, true), (std::vector<std::string>{"e", "c", "a", "d", "b"}));
    // Get equal finds the first duplicate; walking back and forth across the run of duplicates.
    ASSERT_EQ(file.Get(kOpGetEqual, 0, Record(2).Int(0, 2, 2).bytes), 0);
    EXPECT_EQ(file.record.substr(0, 1), "a");
    std::string path;
    // Starting at a, Next twice visits c and e. Previous three times then goes back through c and
    // a and leaves the run at d, the last record with value 1.
    for (uint16_t op : {kOpGetNext, kOpGetNext, kOpGetPrevious, kOpGetPrevious, kOpGetPrevious}) {
        ASSERT_EQ(file.Call(op, 0), 0);
        path += file.record.substr(0, 1);
    }
    EXPECT_EQ(path,
              "ceca"
              "d");
    // Get less stands just before the run, get greater just after it.
    ASSERT_EQ(file.Get(kOpGetLess, 0, Record(2).Int(0, 2, 2).bytes), 0);
    EXPECT_EQ(file.record.substr(0, 1), "d");
    // Get greater with 1 lands on the first record of the higher run (a).
    ASSERT_EQ(file.Get(kOpGetGreater, 0, Record(2).Int(0, 2, 1).bytes), 0);
    EXPECT_EQ(file.record.substr(0, 1), "a");
}

TEST_F(BtrieveTest, NullKeysStayOutOfTheirPath) {
    // Key 0: null when all segments hold blanks; key 1: null when any segment is zero.
    ASSERT_EQ(Create(Linux("n.btr"), SpecBuffer(kLength, 2,
                                                {{3, 4, kKeyNullAll | kKeyDuplicates | kKeySegmented, kTypeString, ' '},
                                                 {7, 4, kKeyNullAll | kKeyDuplicates, kTypeString, ' '},
                                                 {11, 2, kKeyNullAny | kKeySegmented, kTypeInteger, 0},
                                                 {13, 2, kKeyNullAny, kTypeInteger, 0}})),
              0);
    EngineFile file(kLength);
    ASSERT_EQ(file.Open(Linux("n.btr")), 0);
    auto row = [](const char* label, const char* a, const char* b, int c, int d) {
        // The record is filled with blanks, so any byte not written holds the key 0 null value.
        return Record(kLength, ' ').Str(0, label).Str(2, a).Str(6, b).Int(10, 2, c).Int(12, 2, d).bytes;
    };
    // Record a has both key 0 segments blank, so key 0 is null. Both integers are non-zero, so a
    // is key 1's only entry.
    ASSERT_EQ(file.Insert(row("a", "    ", "    ", 1, 1), 1), 0);
    // Records b and c each have one non-blank segment, so they are in key 0. Each has one zero
    // integer, so key 1 is null.
    ASSERT_EQ(file.Insert(row("b", "x   ", "    ", 0, 2), 0), 0);
    ASSERT_EQ(file.Insert(row("c", "    ", "y   ", 3, 0), 0), 0);
    ASSERT_EQ(file.Insert(row("d", "    ", "    ", 0, 0), -1), 0);
    // Record e repeats d's values, and key 1 allows no duplicates. It is still accepted, because
    // neither key of e is in a path.
    ASSERT_EQ(file.Insert(row("e", "    ", "    ", 0, 0), -1), 0) << "null keys are never duplicates";
    // Record c sorts before b: its first segment is all blanks, which compares below "x   ".
    EXPECT_EQ(file.Walk(0, 0, 1), (std::vector<std::string>{"c", "b"}));
    EXPECT_EQ(file.Walk(1, 0, 1), (std::vector<std::string>{"a"}));
    // The step walk goes by record, not by key, so all five records appear, including those whose
    // keys are all null.
    EXPECT_EQ(file.StepWalk(0, 1).size(), 5u);
}

TEST_F(BtrieveTest, AutoIncrementAssignsTheNextValue) {
    // One autoincrement key of 4 bytes at offset 2, with no duplicates allowed.
    ASSERT_EQ(Create(Linux("a.btr"), SpecBuffer(kLength, 1, {{3, 4, 0, kTypeAutoIncrement}})), 0);
    EngineFile file(kLength);
    ASSERT_EQ(file.Open(Linux("a.btr")), 0);
    auto insert = [&file](int64_t value) {
        const int16_t status = file.Insert(Record(kLength).Int(2, 4, value).bytes);
        // The value is decoded from record bytes 2 to 5 with the low byte first, so 0B 00 00 00
        // reads as 11. Here Record(0).bytes is an empty string, so the sum is a std::string.
        return status == 0 ? Record(0).bytes +
                                 std::to_string(int32_t(uint8_t(file.record[2]) | uint8_t(file.record[3]) << 8 |
                                                        uint8_t(file.record[4]) << 16 | uint8_t(file.record[5]) << 24))
                           : "status " + std::to_string(status);
    };
    // A zero in the field asks for a value. Each one is one more than the highest value stored so
    // far.
    EXPECT_EQ(insert(0), "1");
    EXPECT_EQ(insert(0), "2");
    // A non-zero value is kept as written and raises the highest value to 10. The next zero
    // therefore yields 11.
    EXPECT_EQ(insert(10), "10");
    EXPECT_EQ(insert(0), "11");
    // A second 10 repeats a value of a key that allows no duplicates, so the insert is refused
    // with its status.
    EXPECT_EQ(insert(10), "status 5");
    // The key buffer holds the assigned value as well.
    EXPECT_EQ(file.key[0], 12 - 1);
}

}  // namespace
