// The history rules as plain cases: the value-name prefix, a confirmed text inserted or kept, the twenty
// values written back; and a round trip through the registry emulation.
#include <gtest/gtest.h>

#include "platform/testing/TempRoot.h"
#include "platform/win/Registry.h"
#include "selfilt/FilterHistory.h"

namespace selfilt {
namespace {

using Strings = std::vector<std::string>;

TEST(FilterHistoryTest, StripsOnlyTheLeadingValueName) {
    const struct {
        const char* entry;
        const char* stored;
    } cases[] = {
        {"Filter0=FIELD1 = 'A'", "FIELD1 = 'A'"},
        {"Filter12=x", "x"},
        {"filter3=x", "x"},
        {"FILTER=x", "x"},
        {"Filter3=Filter3=x", "Filter3=x"},  // a stored text holding the prefix comes back whole
        {"Filter3=a Filter3=b", "a Filter3=b"},
        {"Filter1=", ""},
        {"Other=x", "Other=x"},  // a value of another name keeps its name
        {"xFilter1=x", "xFilter1=x"},
    };
    for (const auto& c : cases) EXPECT_EQ(StripValueName(c.entry), c.stored) << c.entry;
}

TEST(FilterHistoryTest, AConfirmedTextGoesFirstUnlessItIsThere) {
    const struct {
        Strings before;
        const char* text;
        Strings after;
    } cases[] = {
        {{}, "", {""}},
        {{"a", "b"}, "c", {"c", "a", "b"}},
        {{"a", "b"}, "b", {"a", "b"}},       // an older entry keeps its place
        {{"a", "b"}, "B", {"B", "a", "b"}},  // case counts
        {{"", "a"}, "", {"", "a"}},
    };
    for (const auto& c : cases) {
        Strings entries = c.before;
        AddToFilterHistory(entries, c.text);
        EXPECT_EQ(entries, c.after) << c.text;
    }
}

TEST(FilterHistoryTest, TheFirstTwentyAreWrittenInListOrder) {
    Strings entries;
    for (int i = 0; i < 21; ++i) entries.push_back("e" + std::to_string(i));
    const auto values = FilterHistoryValues(entries);
    ASSERT_EQ(values.size(), 20u);
    EXPECT_EQ(values[0], (std::pair<std::string, std::string>{"Filter0", "e0"}));
    EXPECT_EQ(values[10], (std::pair<std::string, std::string>{"Filter10", "e10"}));
    EXPECT_EQ(values[19], (std::pair<std::string, std::string>{"Filter19", "e19"}));
    EXPECT_EQ(FilterHistoryValues({"x"}).size(), 1u);
}

TEST(FilterHistoryTest, SavingReplacesTheKeyAndLoadingReadsItBack) {
    testsupport::TempRoot root;
    win::TRegistry registry(win::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey("\\" + FilterHistoryKey(), true));
    registry.WriteString("Stale", "gone");
    registry.CreateKey("Sub");
    SaveFilterHistory(registry, {"a\r\nb", "c"});

    win::TRegistry reader(win::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reader.OpenKey("\\" + FilterHistoryKey(), false));
    EXPECT_EQ(reader.GetValueNames(), (Strings{"Filter0", "Filter1"}));
    EXPECT_TRUE(reader.GetKeyNames().empty());
    EXPECT_EQ(LoadFilterHistory(reader), (Strings{"a\r\nb", "c"}));
}

}  // namespace
}  // namespace selfilt
