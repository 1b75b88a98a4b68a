// The integer list and the tab-stop list: bounds and their messages, find with duplicates, sort, add,
// assign, equality, the saving rules of the form properties, and the tab stops applied to a box.
#include <gtest/gtest.h>

#include <functional>

#include "reports/core/IntegerList.h"

namespace reports {
namespace {

using Ints = std::vector<int32_t>;

void Fill(TIntegerList& list, const Ints& items) {
    for (int32_t v : items) list.Add(v);
}

// The text of the error an action raises, or "".
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EOutOfRange& error) {
        return std::string("EOutOfRange: ") + error.what();
    } catch (const EListError& error) {
        return std::string("EListError: ") + error.what();
    }
    return "";
}

TEST(IntegerListTest, BoundsAndTheirMessages) {
    TIntegerList list;
    EXPECT_EQ(ErrorOf([&] { Fill(list, {-5, 0, 2147483647}); }), "");  // no bounds when created
    list.Clear();
    list.SetMin(5);
    EXPECT_EQ(list.Min(), 5);
    EXPECT_EQ(list.Max(), 5);
    EXPECT_EQ(ErrorOf([&] { list.Add(-100); }), "");  // equal bounds: none
    list.Clear();
    list.SetMax(20);
    EXPECT_EQ(ErrorOf([&] { list.Add(4); }), "EOutOfRange: Value must be within 5..20");
    EXPECT_EQ(ErrorOf([&] { list.Add(20); }), "");
    EXPECT_EQ(ErrorOf([&] { list.Put(0, 21); }), "EOutOfRange: Value must be within 5..20");
    EXPECT_EQ(ErrorOf([&] { list.Insert(0, 4); }), "EOutOfRange: Value must be within 5..20");
    EXPECT_EQ(ErrorOf([&] { list.Get(1); }), "EListError: List index out of bounds (1)");

    TIntegerList twelve;
    twelve.Add(12);
    EXPECT_EQ(ErrorOf([&] { twelve.SetMax(10); }),
              "EOutOfRange: Unable to set new maximum value.\rList contains values above 10");
    EXPECT_EQ(twelve.Max(), 0);
    EXPECT_EQ(ErrorOf([&] { twelve.SetMin(13); }),
              "EOutOfRange: Unable to set new minimum value.\rList contains values below 13");
    twelve.SetMin(30 - 30 + 1);  // below the item: accepted, and Max follows
    EXPECT_EQ(twelve.Min(), 1);
    EXPECT_EQ(twelve.Max(), 1);

    TRkTabStopList stops;
    EXPECT_EQ(stops.Min(), 0);
    EXPECT_EQ(stops.Max(), 2147483647);
    EXPECT_EQ(ErrorOf([&] { stops.Add(-1); }), "EOutOfRange: Value must be within 0..2147483647");
}

TEST(IntegerListTest, FindSortAddAndIndexOf) {
    TIntegerList list;
    Fill(list, {1, 3, 3, 3, 7});
    int index = -1;
    list.SetDuplicates(1);
    EXPECT_TRUE(list.Find(3, index));
    EXPECT_EQ(index, 1);  // the first of the equal items
    EXPECT_FALSE(list.Find(5, index));
    EXPECT_EQ(index, 4);  // where it would go
    EXPECT_FALSE(list.Find(9, index));
    EXPECT_EQ(index, 5);

    TIntegerList unsorted;
    Fill(unsorted, {5, 1, 4, 1, 9, 2, 6});
    EXPECT_EQ(unsorted.IndexOf(1), 1);
    EXPECT_EQ(unsorted.IndexOf(8), -1);
    unsorted.SetSorted(true);
    unsorted.Sort();  // left alone with the sorted flag
    EXPECT_EQ(unsorted.Items(), (Ints{5, 1, 4, 1, 9, 2, 6}));
    EXPECT_EQ(unsorted.Add(0), 7);  // appended, sorted flag or not
    unsorted.SetSorted(false);
    unsorted.Sort();
    EXPECT_EQ(unsorted.Items(), (Ints{0, 1, 1, 2, 4, 5, 6, 9}));
    unsorted.SetSorted(true);
    EXPECT_EQ(unsorted.IndexOf(6), 6);

    unsorted.Exchange(0, 7);
    unsorted.Move(0, 2);
    unsorted.Delete(0);
    EXPECT_EQ(unsorted.Items(), (Ints{1, 9, 2, 4, 5, 6, 0}));
}

TEST(IntegerListTest, AssignCopiesItemsNotBoundsAndEquals) {
    TIntegerList bounded;
    bounded.SetMax(100);
    Fill(bounded, {10, 20});
    TIntegerList open;
    open.Add(500);
    open.Assign(bounded);
    EXPECT_EQ(open.Items(), (Ints{10, 20}));
    EXPECT_EQ(open.Max(), 0);
    EXPECT_TRUE(open.Equals(bounded));
    open.Add(500);  // still without bounds
    EXPECT_FALSE(open.Equals(bounded));
    TIntegerList reversed;
    Fill(reversed, {20, 10});
    EXPECT_FALSE(reversed.Equals(bounded));
}

TEST(IntegerListTest, FormPropertiesAreSavedByTheirRules) {
    using A = TIntegerListFiler::Ancestor;
    TIntegerList same, other, empty;
    Fill(same, {10});
    Fill(other, {6, 25});
    TRkTabStopList stops;
    stops.Add(10);
    struct Case {
        const char* what;
        const TIntegerList* list;
        A ancestor;
        const TIntegerList* ancestorList;
        std::map<std::string, Ints> saved;
    } const cases[] = {
        {"no ancestor, items", &stops, A::None, nullptr, {{"Max", {2147483647}}, {"Integers", {10}}}},
        {"no ancestor, empty", &empty, A::None, nullptr, {}},
        {"equal ancestor", &stops, A::IntegerList, &same, {{"Max", {2147483647}}}},
        {"different ancestor", &stops, A::IntegerList, &other, {{"Max", {2147483647}}, {"Integers", {10}}}},
        {"ancestor of another class", &empty, A::OtherClass, nullptr, {{"Integers", {}}}},
    };
    for (const Case& c : cases) {
        TIntegerListFiler filer;
        filer.ancestor = c.ancestor;
        filer.ancestorList = c.ancestorList;
        c.list->DefineProperties(filer);
        EXPECT_EQ(filer.properties, c.saved) << c.what;
    }
    // Reading back: bounds through their setters, the items replacing the list's.
    TIntegerListFiler filer;
    filer.properties = {{"Min", {2}}, {"Max", {40}}, {"Integers", {6, 25}}};
    TIntegerList read;
    read.Add(30);  // within the bounds read; replaced by the items read
    read.ReadProperties(filer);
    EXPECT_EQ(read.Items(), (Ints{6, 25}));
    EXPECT_EQ(read.Min(), 2);
    EXPECT_EQ(read.Max(), 40);
}

TEST(IntegerListTest, TabStopsApplyTheFirstThousandTimesFour) {
    TRkTabStopList stops;
    std::vector<Ints> applied;
    stops.SetApplier([&](const Ints& units) { applied.push_back(units); });
    stops.Add(10);
    stops.Add(25);
    stops.Put(0, 6);
    ASSERT_EQ(applied.size(), 3u);
    EXPECT_EQ(applied.back(), (Ints{24, 100}));
    stops.Delete(1);
    EXPECT_EQ(applied.back(), Ints{24});
    for (int i = 1; i <= 1000; ++i) stops.Add(i);  // 1,001 stops
    ASSERT_EQ(stops.Count(), 1001);
    EXPECT_EQ(applied.back().size(), 1000u);
    EXPECT_EQ(applied.back().front(), 24);
    EXPECT_EQ(applied.back().back(), 999 * 4);
}

}  // namespace
}  // namespace reports
