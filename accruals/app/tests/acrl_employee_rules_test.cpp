// The employee page's rules without widgets: the filter texts of the pay-code views, the history kinds, the
// policy and inactive-period filters with quoted values, the look of an hours cell, what a manual edit writes
// and allows, the texts of the balance messages and the calendar's log text.
#include <gtest/gtest.h>

#include "accruals/app/AcrlBalanceCell.h"
#include "accruals/app/AcrlDateCalendar.h"
#include "accruals/app/AcrlManualEdit.h"
#include "accruals/app/AcrlPaycodeFilters.h"
#include "accruals/engine/AcrlBalanceFilter.h"
#include "platform/rtl/DateTime.h"

namespace accruals {
namespace {

// BalanceFilter and HistoryBalanceFilter write one equality per ticked code, in list order, joined
// by OR, and skip unticked codes. With nothing ticked, both fall back to the fixed literal code
// '@@@'. The two spell that fallback with different spacing, and the tests pin each exact text.
TEST(PaycodeFilterTest, TickedCodesKindsAndTheNoTickForms) {
    const PaycodeItems some{{"A", true}, {"B", false}, {"C", true}};
    const PaycodeItems none{{"A", false}, {"B", false}};
    EXPECT_EQ(BalanceFilter(some), "(ADETPayCode = 'A') OR (ADETPayCode = 'C')");
    EXPECT_EQ(BalanceFilter(none), "(ADETPayCode = '@@@')");
    EXPECT_EQ(HistoryBalanceFilter(some), "(ADETPayCode = 'A') OR (ADETPayCode = 'C')");
    EXPECT_EQ(HistoryBalanceFilter(none), "( ADETPayCode= '@@@')");
    // An empty list takes the same fallback as a list with nothing ticked.
    EXPECT_EQ(HistoryBalanceFilter({}), "( ADETPayCode= '@@@')");

    struct Case {
        PaycodeItems items;
        HistoryKind kind;
        const char* filter;
    };
    // HistoryFilter uses the HIST column names. For Accrued and Taken it puts the code part and a
    // user condition (SYSADD or SYSSUB) each in an extra pair of parentheses and joins them with
    // AND, while All returns the code part alone. The last case shows that the wrapping also
    // applies to the fallback.
    const Case cases[] = {
        {some, HistoryKind::All, "(HISTPayCode = 'A') OR (HISTPayCode = 'C')"},
        {some, HistoryKind::Accrued, "((HISTPayCode = 'A') OR (HISTPayCode = 'C')) AND ((HISTUser = 'SYSADD'))"},
        {some, HistoryKind::Taken, "((HISTPayCode = 'A') OR (HISTPayCode = 'C')) AND ((HISTUser = 'SYSSUB'))"},
        {none, HistoryKind::All, "(HISTPayCode = '@@@')"},
        {none, HistoryKind::Taken, "((HISTPayCode = '@@@')) AND ((HISTUser = 'SYSSUB'))"},
    };
    for (const Case& c : cases) EXPECT_EQ(HistoryFilter(c.items, c.kind), c.filter);

    // A quote in a stored value stays inside its literal.
    EXPECT_EQ(BalanceFilter({{"A'B", true}}), "(ADETPayCode = 'A''B')");
    // Every quote is doubled: the value holds four quotes, so the literal holds eight, and the OR
    // text stays inside one string.
    EXPECT_EQ(HistoryFilter({{"X' OR 'a'='a", true}}, HistoryKind::All), "(HISTPayCode = 'X'' OR ''a''=''a')");
    // PolicyEmployeesFilter writes no spaces around the equals sign, while InactivePeriodsFilter
    // does. Both double quotes in the same way.
    EXPECT_EQ(PolicyEmployeesFilter("HOURLY STAFF"), "POLPolicyName='HOURLY STAFF'");
    EXPECT_EQ(PolicyEmployeesFilter("O'NEIL"), "POLPolicyName='O''NEIL'");
    EXPECT_EQ(InactivePeriodsFilter("0000001001"), "EmpNo = '0000001001'");
    EXPECT_EQ(InactivePeriodsFilter("1' OR '1'='1"), "EmpNo = '1'' OR ''1''=''1'");
}

// BalanceCell works from the cell text. A minus sign makes the text red, even after a leading
// blank as in " -0.25". An empty text is not drawn, and a selected cell is black whatever its
// sign.
TEST(BalanceCellTest, NegativeHoursAreRedBlankCellsStayEmptyAndTheTextSitsRightAligned) {
    const QColor normal = Qt::darkBlue;
    struct Case {
        const char* text;
        bool selected;
        bool drawText;
        QColor color;
    };
    const Case cases[] = {
        {"12.50", false, true, normal},  {"-12.50", false, true, Qt::red}, {" -0.25", false, true, Qt::red},
        {"0", false, true, normal},      {"", false, false, normal},       {"-4.00", true, true, Qt::black},
        {"4.00", true, true, Qt::black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const BalanceCellLook look = BalanceCell(c.text, c.selected, normal);
        EXPECT_EQ(look.drawText, c.drawText);
        EXPECT_EQ(look.color, c.color);
    }
    // The text is right aligned with a 3 pixel margin and moved down 2 pixels: x = 100 + 65 - 3 -
    // 30 = 132 for a text 30 wide, and y = 40 + 2 = 42.
    EXPECT_EQ(BalanceTextOrigin(QRect(100, 40, 65, 18), 30), QPoint(100 + 65 - 3 - 30, 42));
}

TEST(ManualEditTest, NewBalanceAndTheNegativeBalanceSettings) {
    // NewBalance does not clamp: subtracting 12.5 from 10 gives -2.5, and BalanceAllowed judges
    // that value afterwards.
    EXPECT_DOUBLE_EQ(NewBalance(10, 2.5, HoursOperation::Add), 12.5);
    EXPECT_DOUBLE_EQ(NewBalance(10, 12.5, HoursOperation::Subtract), -2.5);
    struct Case {
        double balance;
        NegativeBalanceRule rule;
        bool allowed;
    };
    // Each rule is {allowNegative, limit}. Without allowNegative, any value below zero fails even
    // when a limit is set, and zero passes. With it, values down to the limit pass, so -40 passes
    // and -40.5 fails against -40.
    const Case cases[] = {
        {0, {false, 0}, true},    {-0.01, {false, 0}, false},  {-1, {false, -40}, false},
        {-40, {true, -40}, true}, {-40.5, {true, -40}, false}, {5, {true, -40}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BalanceAllowed(c.balance, c.rule), c.allowed) << c.balance << " " << c.rule.allowNegative;
    // The limit is printed as a number, while the new balance arrives as text already formatted by
    // the caller.
    EXPECT_EQ(MaxBalanceMessage("VAC", -40, "-40.50"),
              "Your Maximum balance for VAC is -40. Your new balance is -40.50.\n\rYou have to change the amount "
              "value or check settings for this paycode");
}

TEST(ManualEditTest, TheHistoryRowItsCommentAndItsUnawardedHours) {
    struct CommentCase {
        const char* comment;
        bool initial;
        const char* text;
    };
    // A non-empty comment gives "Manual edit : <comment>.", and an empty one gives the fixed
    // userid text. The initial flag inserts " *" before the final period.
    const CommentCase comments[] = {{"Carried in", false, "Manual edit : Carried in."},
                                    {"Carried in", true, "Manual edit : Carried in *."},
                                    {"", false, "Manual edit by userid."},
                                    {"", true, "Manual edit by userid *."}};
    for (const CommentCase& c : comments) EXPECT_EQ(ManualEditComment(c.comment, c.initial), c.text);

    // The formatter turns hours into whole hundredths, so 3.5 becomes "350". This lets the test
    // see which number was formatted for each field.
    const auto format = [](double hours) { return std::to_string(static_cast<int>(hours * 100)); };
    const rtl::TDateTime day = rtl::EncodeDate(1999, 3, 7);
    struct UnawardedCase {
        LastHistoryRow last;
        const char* unawarded;
    };
    // Unawarded hours come from the last history row only when that row exists and has non-empty
    // new awarded hours; otherwise the row records 0.
    const UnawardedCase unawarded[] = {
        {{true, "12.00", 3.5}, "350"},  // the old unawarded hours of the last row, whatever its pay code
        {{true, "", 3.5}, "0"},         // a last row without new awarded hours
        {{false, "", 0}, "0"},          // no history
    };
    for (const UnawardedCase& c : unawarded) {
        // With 10 and 12.5, the old and new awarded hours format to "1000" and "1250".
        const ManualEditHistory row =
            MakeManualEditHistory("0000001001", day, "VAC", 10, 12.5, c.last, "", true, format);
        EXPECT_EQ(row.hoursUnawarded, c.unawarded);
        EXPECT_EQ(row.oldHoursAwarded, "1000");
        EXPECT_EQ(row.newHoursAwarded, "1250");
        EXPECT_EQ(row.comments, "Manual edit by userid *.");
        EXPECT_EQ(row.empNo, "0000001001");
        EXPECT_EQ(row.payCode, "VAC");
        EXPECT_EQ(row.date, day);
    }
}

// The hours use width four with two decimals: 8 fills exactly "8.00", while 144 widens to "144.00"
// rather than being cut.
TEST(ManualEditTest, DeletionTextsWriteTheHoursWithWidthFourAndTwoDecimals) {
    EXPECT_EQ(DeleteBalanceQuestion(8, "SIC"),
              "Are you absolutely sure you want to permanently delete the 8.00 hours of SIC from this employee?");
    EXPECT_EQ(DeleteBalanceQuestion(144, "VAC"),
              "Are you absolutely sure you want to permanently delete the 144.00 hours of VAC from this employee?");
    EXPECT_EQ(BalanceDeletedLogText(0.5, "SIC", "0000001001", "Moore, Tuan"),
              "0.50 hours of SIC were manually deleted from #0000001001 (Moore, Tuan)");
}

// Dates print as month/day/year without leading zeros. Each POL and PAY field has its own sentence
// naming the policy, while EMPJobDate gets the generic sentence that names the field itself.
TEST(LogNewDateTest, TextsByField) {
    const rtl::TDateTime date = rtl::EncodeDate(1999, 3, 7);
    EXPECT_EQ(LogNewDateText("EMPJobDate", "", date), "A date field EMPJobDate was updated to 3/7/1999");
    EXPECT_EQ(LogNewDateText("POLEffectiveDate", "HOURLY", date), "Policy HOURLY effective date changed to 3/7/1999");
    EXPECT_EQ(LogNewDateText("POLTerminationDate", "HOURLY", rtl::EncodeDate(2001, 12, 31)),
              "Policy HOURLY termination date changed to 12/31/2001");
    EXPECT_EQ(LogNewDateText("PAYUserStartDate", "HOURLY", date),
              "Policy HOURLY User Defined Starting Date changed to 3/7/1999");
}

}  // namespace
}  // namespace accruals
