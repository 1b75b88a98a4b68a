// Which data-log elements make one record, and which cannot: the assembly driven as the poll drives it (a
// record that the next element does not continue is abandoned, a complete one cleared).
#include <gtest/gtest.h>

#include "poller/rsi/RsiRecordAssembly.h"

namespace {

using namespace poller;

struct Element {
    uint32_t type;
    uint32_t subCode;
    uint8_t badge;  // the last byte of the ID; 0 for none
};

TRsiDataLogRecord Make(const Element& e) {
    TRsiDataLogRecord record{};
    RsiSet32(record.data(), kRsiLogType, e.type);
    RsiSet32(record.data(), kRsiLogSubCode, e.subCode);
    record[kRsiLogId + 4] = e.badge;
    return record;
}

// One letter per element: A alone, H held, C complete, R refused; "!" before it when the element left the
// record being built incomplete.
std::string Steps(const std::vector<Element>& elements, TRsiRecordAssembly assembly = TRsiRecordAssembly()) {
    std::string steps;
    for (const Element& e : elements) {
        const TRsiDataLogRecord record = Make(e);
        if (assembly.Building() && !assembly.Continues(record)) {
            steps += "!";
            assembly.Clear();
        }
        switch (assembly.Take(record)) {
            case TRsiRecordAssembly::TStep::Alone:
                steps += "A";
                break;
            case TRsiRecordAssembly::TStep::Held:
                steps += "H";
                break;
            case TRsiRecordAssembly::TStep::Complete:
                steps += "C";
                assembly.Clear();
                break;
            case TRsiRecordAssembly::TStep::Refused:
                steps += "R";
                break;
        }
    }
    return steps;
}

TEST(RsiRecordAssembly, ElementsOfOneRecordBelongTogether) {
    struct Case {
        const char* name;
        std::vector<Element> elements;
        const char* steps;
    } cases[] = {
        {"punches and other events stand alone", {{7, 0, 1}, {7, 33, 1}, {1, 0, 1}, {21, 0, 1}, {0, 0, 0}}, "AAAAA"},
        {"all transfer", {{7, 35, 1}, {7, 36, 1}, {7, 37, 1}, {7, 0, 1}}, "HHCA"},
        {"hours entry", {{15, 21, 1}, {15, 8, 1}, {15, 0, 1}}, "HHC"},
        {"amount entry", {{15, 21, 1}, {15, 9, 1}, {15, 0, 1}}, "HHC"},
        {"second punch", {{15, 255, 1}, {15, 0, 1}, {7, 0, 1}}, "HCA"},
        {"another type-15 sequence, badge from its second element", {{15, 50, 0}, {15, 1, 1}, {15, 2, 1}}, "HHC"},
        // Elements that can only continue a record, with none being built.
        {"all transfer without its start", {{7, 36, 1}, {7, 37, 1}}, "RR"},
        {"type-15 parts without their start", {{15, 8, 1}, {15, 9, 1}, {15, 0, 1}}, "RRR"},
        // A record that the next element does not continue is left incomplete; the element is taken afresh.
        {"all transfer cut by a punch", {{7, 35, 1}, {7, 36, 1}, {7, 0, 1}}, "HH!A"},
        {"all transfer out of order", {{7, 35, 1}, {7, 37, 1}}, "H!R"},
        {"all transfer of two badges", {{7, 35, 1}, {7, 36, 2}, {7, 37, 2}}, "H!RR"},
        {"all transfer restarted", {{7, 35, 1}, {7, 35, 1}, {7, 36, 1}, {7, 37, 1}}, "H!HHC"},
        {"hours entry cut by the end of the log", {{15, 21, 1}, {15, 8, 1}, {0, 0, 0}}, "HH!A"},
        {"entry code followed by a closing element", {{15, 21, 1}, {15, 0, 1}}, "H!R"},
        {"hours entry of two badges", {{15, 21, 1}, {15, 8, 2}}, "H!R"},
        {"hours entry restarted by a second punch", {{15, 21, 1}, {15, 255, 1}, {15, 0, 1}}, "H!HC"},
        {"second punch cut by a template", {{15, 255, 1}, {1, 0, 1}, {15, 0, 1}}, "H!AR"},
        {"second punch of another type", {{15, 255, 1}, {7, 0, 1}}, "H!A"},
        {"third element of another badge", {{15, 50, 0}, {15, 1, 1}, {15, 2, 3}}, "HH!H"},
    };
    for (const Case& c : cases) EXPECT_EQ(Steps(c.elements), c.steps) << c.name;
}

TEST(RsiRecordAssembly, HeldElementsFromAnEarlierReadAreContinued) {
    EXPECT_EQ(Steps({{7, 37, 4}}, TRsiRecordAssembly({Make({7, 35, 4}), Make({7, 36, 4})})), "C");
    EXPECT_EQ(Steps({{15, 0, 4}}, TRsiRecordAssembly({Make({15, 255, 4})})), "C");
    EXPECT_EQ(Steps({{15, 8, 4}, {15, 0, 4}}, TRsiRecordAssembly({Make({15, 21, 4})})), "HC");
    EXPECT_EQ(Steps({{7, 36, 5}}, TRsiRecordAssembly({Make({7, 35, 4})})), "!R");
}

}  // namespace
