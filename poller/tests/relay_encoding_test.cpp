// Bell schedules in the three forms the terminals take: the hand readers' 100-entry table with its
// per-row error flags, the Kronos time list, and the CMI text of today's bells.
#include <gtest/gtest.h>

#include "platform/rtl/Clock.h"
#include "poller/records/TRelaySchedule.h"

namespace poller {
namespace {

struct Row {
    int dur;
    const char* day[8];  // Sunday to Saturday, holiday
};

void Fill(TRelaySchedule& schedule, const std::vector<Row>& rows) {
    for (const Row& r : rows)
        schedule.AddItem(static_cast<uint8_t>(r.dur), r.day[0], r.day[1], r.day[2], r.day[3], r.day[4], r.day[5],
                         r.day[6], r.day[7]);
}

std::array<int, 4> Entry(const TRsiBellSchedule& table, int n) {
    const uint8_t* e = table.data() + 4 * (n - 1);
    return {e[0], e[1], e[2], e[3]};
}

TEST(BellTable, EncodingAndErrorFlags) {
    struct Case {
        const char* what;
        std::vector<Row> rows;
        bool clean;
        std::vector<uint16_t> errors;             // per row
        std::vector<std::array<int, 4>> entries;  // minute, hour, duration, day mask from entry 1
    };
    const Case cases[] = {
        {"one time on Monday and Friday",
         {{5, {"", "08:00", "", "", "", "08:00", "", ""}}},
         true,
         {0},
         {{0, 8, 5, 34}}},
        {"a second row repeats Monday 08:00",
         {{5, {"", "08:00", "", "", "", "", "", ""}}, {3, {"", "08:00", "", "", "", "", "", ""}}},
         false,
         {0, 514},
         {{0, 8, 5, 2}}},
        {"duration 0 with a time", {{0, {"", "", "12:00", "", "", "", "", ""}}}, false, {1024}, {{0, 12, 0, 4}}},
        {"duration 0 at midnight is no error", {{0, {"00:00", "", "", "", "", "", "", ""}}}, true, {0}, {{0, 0, 0, 1}}},
        {"duration 33 for each new time",
         {{33, {"", "07:00", "07:00", "", "", "", "", ""}}, {33, {"", "", "", "07:00", "", "", "", ""}}},
         false,
         {1024, 0},
         {{0, 7, 33, 14}}},
        {"25:00 takes an entry all the same",
         {{5, {"", "", "", "", "25:00", "", "", ""}}},
         false,
         {256 + 16},
         {{0, 25, 5, 16}}},
        // Entries read "08:00": "8:00" takes a new one each time, "08:00" finds the first.
        {"8:00 never matches an entry",
         {{5, {"", "8:00", "8:00", "08:00", "", "", "", ""}}},
         true,
         {0},
         {{0, 8, 5, 2 + 8}, {0, 8, 5, 4}}},
        {"holidays carry bit 128", {{2, {"", "", "", "", "", "", "", "09:30"}}}, true, {0}, {{30, 9, 2, 128}}},
        {"a text that does not read", {{5, {"xx", "", "", "", "", "", "", ""}}}, false, {256 + 1}, {{255, 255, 5, 1}}},
        // Midnight takes an entry of its own: it is not lost when the next new time fills that entry.
        {"midnight and then a new time",
         {{1, {"00:00", "", "", "", "", "", "", ""}}, {4, {"", "06:15", "", "", "", "", "", ""}}},
         true,
         {0, 0},
         {{0, 0, 1, 1}, {15, 6, 4, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TRelaySchedule schedule;
        Fill(schedule, c.rows);
        TRsiBellSchedule table;
        table.fill(0xEE);
        EXPECT_EQ(schedule.Encode(table), c.clean);
        for (size_t i = 0; i < c.errors.size(); ++i) EXPECT_EQ(schedule.Items(static_cast<int>(i)).Errors, c.errors[i]);
        for (size_t n = 0; n < c.entries.size(); ++n) EXPECT_EQ(Entry(table, static_cast<int>(n + 1)), c.entries[n]);
        EXPECT_EQ(Entry(table, static_cast<int>(c.entries.size() + 1)), (std::array<int, 4>{0, 0, 0, 0}));
        EXPECT_EQ(schedule.Validate(), c.clean);
    }
}

TEST(BellTable, AtMostNinetyNineDistinctTimes) {
    const auto schedule = [](int times) {
        auto s = std::make_unique<TRelaySchedule>();
        for (int i = 0; i < times; ++i) {
            const auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
            s->AddItem(1, "", two(1 + i / 60) + ":" + two(i % 60), "", "", "", "", "", "");
        }
        return s;
    };
    TRsiBellSchedule table;
    EXPECT_TRUE(schedule(99)->Encode(table));
    EXPECT_FALSE(schedule(100)->Encode(table));
    EXPECT_EQ(Entry(table, 100), (std::array<int, 4>{39, 2, 1, 2}));  // 02:39 filled the last entry
    EXPECT_FALSE(schedule(101)->Encode(table));
    EXPECT_EQ(FindBellEntry("02:39", table, 101), 100);
    EXPECT_EQ(FindBellEntry("02:40", table, 101), 101);
    EXPECT_EQ(FindBellEntry("02:39", table, 100), 101);  // entries from the next free one on are not searched
}

TEST(BellTable, KronosTimesAndTodaysBells) {
    TRelaySchedule schedule;
    Fill(schedule, {{3, {"", "13:30", "13:30", "", "", "", "", "07:00"}},
                    {5, {"", "8:05", "", "", "", "", "13:30", ""}},
                    {2, {"", "", "", "", "", "", "", ""}}});
    std::vector<TKronosTime> times;
    schedule.BuildKronosTimes(times);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(times[0].Text, "13:30");
    // Bits 0, Monday (2), Tuesday (3) and Saturday (7) cleared; the largest duration 5 above.
    EXPECT_EQ(times[0].Value, 5 * 256 + (255 & ~1 & ~(1 << 2) & ~(1 << 3) & ~(1 << 7)));
    EXPECT_EQ(times[1].Text, "8:05");
    EXPECT_EQ(times[1].Value, 5 * 256 + (255 & ~1 & ~(1 << 2)));

    rtl::ManualClock monday{rtl::EncodeDate(2026, 12, 14) + 0.5};
    rtl::ClockOverride useMonday{monday};
    std::string text = "stale";
    schedule.TodayBellText(text);
    EXPECT_EQ(text, "050008051330");
    rtl::ManualClock sunday{rtl::EncodeDate(2026, 12, 13)};
    rtl::ClockOverride useSunday{sunday};
    schedule.TodayBellText(text);
    EXPECT_EQ(text, "");  // the holiday time is never today's

    TRelaySchedule empty;
    TRsiBellSchedule table;
    table.fill(1);
    EXPECT_TRUE(empty.Encode(table));
    EXPECT_EQ(table, TRsiBellSchedule{});
    empty.BuildKronosTimes(times);
    EXPECT_TRUE(times.empty());
}

}  // namespace
}  // namespace poller
