/*
 * Exercises TdmMerge, which folds the rows of table copies in the merge folder back into the live
 * tables. An archived row replaces the live row with the same key and is otherwise added, while
 * live rows without a counterpart stay. Each test creates empty copies with Copy, fills them with
 * Add, runs one step or all of them through MergeAll and compares Rows of the live table. A fake
 * item bar records progress calls, a GTest responder stands in for message boxes, and
 * DestinationBeforePost lets a test refuse a post part-way through.
 */
#include <cstring>

#include "Vm7740Fixture.h"
#include "dbtools/vm7740/BtrUtil.h"
#include "dbtools/vm7740/TdmMerge.h"
#include "platform/btrieve/btrieve.h"
#include "platform/db/StringPadding.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/ui/GTestResponder.h"

namespace vm7740test {
namespace {

using vm7740::TdmMerge;

// Folder the merge steps read their copies from; SetUp creates it for every test.
constexpr const char* kMerge = "C:\\APPS\\HORALIS\\merge";

// Records the last range and position set and counts the steps; -1 marks a value never set.
struct FakeItemBar : vm7740::TItemBar {
    int minimum = -1, maximum = -1, position = -1, steps = 0;
    void SetItemRange(int min, int max) override {
        minimum = min;
        maximum = max;
    }
    void SetItemPosition(int p) override { position = p; }
    void StepItem() override { ++steps; }
};

class MergeTest : public Vm7740Test {
protected:
    void SetUp() override {
        Vm7740Test::SetUp();
        std::filesystem::create_directories(win::MapPath(kMerge));
    }
    // The copy of a table in the merge folder, empty.
    static std::string Copy(const std::string& table) {
        EXPECT_TRUE(vm7740::CreateEmptyTableCopy(table, kMerge));
        return std::string(kMerge) + "\\" + vm7740::LocationFileName(vm7740::GetTableLocation(table));
    }
    // A table with no copy in kMerge is passed over without a message, which the first test relies
    // on.
    void MergeAll() {
        merge.MergeEmpMaster();
        merge.MergeDlyHour();
        merge.MergeDlyPunch();
        merge.MergeSchAdvance();
        merge.MergeDlyAdd();
        merge.MergeSchAuto();
        merge.MergeSchIndividual();
        merge.MergeSchTemplate();
    }
    std::string Day(int delta) const { return rtl::DateToStr(d + delta); }
    // SerialNo is always 1, so two rows for the same employee and day offset share a key and one
    // replaces the other.
    Values Hour(const char* employee, int delta, const char* payCode, double wage = 0) const {
        return {
            {"EmpNo", employee}, {"CalcDate", d + delta}, {"SerialNo", 1}, {"PayCode", payCode}, {"ZoneWage", wage}};
    }
    TdmMerge merge;
};

TEST_F(MergeTest, ArchivedRowsReplaceOrJoinTheLiveRowsOfTheirKey) {
    // The copy replaces E1's row at d, leaves the one at d+1 and adds a row for E2.
    Add("DLY_HOUR", Hour("E1", 0, "OLD", 1.5));
    Add("DLY_HOUR", Hour("E1", 1, "KEP", 1.5));
    const std::string hours = Copy("DLY_HOUR");
    Add(hours, Hour("E1", 0, "NEW", 2.5));
    Add(hours, Hour("E2", 0, "ADD", 3.5));
    const std::string advance = Copy("SCH_ADVANCE");
    Add(advance, {{"EmpNo", "E1"}, {"AdvDate", d}, {"PayCode", "A"}});
    Add(advance, {{"EmpNo", "E1"}, {"AdvDate", d}, {"PayCode", "B"}});
    FakeItemBar bar;
    merge.ItemBar = &bar;

    const Names expected = {"E1|" + Day(0) + "|NEW|2.5", "E1|" + Day(1) + "|KEP|1.5", "E2|" + Day(0) + "|ADD|3.5"};
    const Names fields = {"EmpNo", "CalcDate", "PayCode", "ZoneWage"};
    // A second pass over the same copies must leave the same tables as the first.
    for (int run = 0; run < 2; ++run) {
        ui::TGTestResponder noBoxes;  // no SCH_TEMPLATE copy, nor any other: no message
        MergeAll();
        EXPECT_EQ(Rows("DLY_HOUR", fields), expected) << "run " << run;
        EXPECT_EQ(Rows("SCH_ADVANCE", {"EmpNo", "PayCode"}), Names{"E1|B"}) << "the later of two equal keys wins";
    }
    EXPECT_EQ(bar.minimum, 0);
    EXPECT_EQ(bar.position, 0);
    EXPECT_EQ(bar.maximum, 2);
    // One step per archived row: two hours and two advances per run, over two runs, gives 8.
    EXPECT_EQ(bar.steps, 2 * (2 + 2));
}

TEST_F(MergeTest, ANewEmployeeWithTheNextEmployeesBadgeIsShownOnceAndAdded) {
    Add("EMP_MASTER", {{"EmpNo", "E1"}, {"BagId", "111"}});
    Add("EMP_MASTER", {{"EmpNo", "E3"}, {"BagId", "333"}});
    const std::string employees = Copy("EMP_MASTER");
    Add(employees, {{"EmpNo", "E1"}, {"BagId", "999"}});
    // E2 brings badge 333, which E3, the next live employee, already has, along with two
    // auto-template values that must arrive.
    Add(employees, {{"EmpNo", "E2"}, {"BagId", "333"}, {"AutoTemplate1", 11}, {"AutoTemplate7", 17}});
    Add(employees, {{"EmpNo", "E4"}, {"BagId", "444"}});

    bool otherClientWrote = false;
    {
        ui::TGTestResponder responder;
        // The clash shows one box, answered OK; another client's write to EMP_MASTER must succeed
        // while it is up, so the table cannot be held locked then.
        responder.ExpectBox(ui::mrOk).WithText("Error! Samge badge id!").Meanwhile([&] {
            try {
                Add("EMP_MASTER", {{"EmpNo", "E9"}, {"BagId", "900"}});
                otherClientWrote = true;
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
        });
        merge.MergeEmpMaster();
    }
    EXPECT_TRUE(otherClientWrote);
    // E1's badge is replaced, E2 joins E3 despite sharing its badge, E4 is added and E9 from the
    // other client stays.
    EXPECT_EQ(Rows("EMP_MASTER", {"EmpNo", "BagId", "AutoTemplate1", "AutoTemplate7"}),
              (Names{"E1|999|0|0", "E2|333|11|17", "E3|333|0|0", "E4|444|0|0", "E9|900|0|0"}));
}

TEST_F(MergeTest, TemplatesArriveWithTheirShiftFields) {
    Add("SCH_TEMPLATE", {{"TempNo", 4}, {"Abbrev", "OLD"}});
    const std::string templates = Copy("SCH_TEMPLATE");
    Add(templates, {{"TempNo", 4},
                    {"Abbrev", "DAY"},
                    {"ShiftMode", 2},
                    {"CostCenter", "CC1"},
                    {"SchHour", 480},
                    {"LockInSchedule", "LOCK"},
                    {"StdStartTime", 800}});
    merge.MergeSchTemplate();
    EXPECT_EQ(Rows("SCH_TEMPLATE",
                   {"TempNo", "Abbrev", "ShiftMode", "CostCenter", "SchHour", "LockInSchedule", "StdStartTime"}),
              Names{"4|DAY|2|CC1|480|LOCK|800"});
}

TEST_F(MergeTest, ARefusedPostKeepsItsLiveRowAndTheRowsMergedBeforeIt) {
    const std::string hours = Copy("DLY_HOUR");
    for (int i = 0; i < 6; ++i) {
        Add("DLY_HOUR", Hour("E1", i, "OLD"));
        Add(hours, Hour("E1", i, "NEW"));
    }
    int posts = 0;
    // Throwing on the fifth post refuses the row at d+4.
    merge.DestinationBeforePost = [&](db::TtbTable&) {
        if (++posts == 5) throw rtl::Exception("refused");
    };
    const bool padding = db::StringPaddedSpaces();
    db::SetStringPaddedSpaces(false);
    EXPECT_THROW(merge.MergeDlyHour(), rtl::Exception);
    EXPECT_FALSE(db::StringPaddedSpaces());
    db::SetStringPaddedSpaces(padding);

    // The four rows posted before the refusal read NEW; the refused row and the one after it keep
    // OLD.
    EXPECT_EQ(Rows("DLY_HOUR", {"PayCode"}), (Names{"NEW", "NEW", "NEW", "NEW", "OLD", "OLD"}));
    // Both tables are closed: they open exclusively.
    for (const std::string& path : {win::MapPath("C:\\APPS\\HORALIS\\f_dhour.btr"), win::MapPath(hours)}) {
        uint8_t block[128] = {}, key[255] = {};
        // The path goes to the engine NUL-terminated in the key buffer, hence the extra byte.
        std::memcpy(key, path.c_str(), path.size() + 1);
        uint32_t length = 0;
        EXPECT_EQ(BTRCALL(btrieve::kOpOpen, block, nullptr, &length, key, 255, btrieve::kOpenExclusive), 0) << path;
        BTRCALL(btrieve::kOpClose, block, nullptr, &length, key, 255, 0);
    }
}

}  // namespace
}  // namespace vm7740test
