// The common steps on their own: the carry-over date of a month and day.
#include "accruals/engine/AcrlRuleIdentifier.h"
#include "accruals/engine/tests/AcrlEngineTest.h"
#include "platform/rtl/Exception.h"

namespace accruals::testing {
namespace {

TEST(AcrlAccrualStepsTest, CarryOverDatesOfAMonthAndDay) {
    EXPECT_EQ(DateToText(AcrlAccrualSteps::CarryOverDate("7/3", 1998)), "7/3/1998");
    EXPECT_EQ(DateToText(AcrlAccrualSteps::CarryOverDate("07/03", 1998)), "7/3/1998");
    // 29 February of a common year is 1 March; of a leap year, itself.
    EXPECT_EQ(DateToText(AcrlAccrualSteps::CarryOverDate("2/29", 2025)), "3/1/2025");
    EXPECT_EQ(DateToText(AcrlAccrualSteps::CarryOverDate("02/29", 2024)), "2/29/2024");
    EXPECT_THROW(AcrlAccrualSteps::CarryOverDate("xx", 2024), rtl::EConvertError);
}

TEST(AcrlRuleIdentifierTest, NamesARuleByItsPolicyType) {
    struct Case {
        const char* type;
        double hoursWorked, fromTime;
        const char* fromInterval;
        const char* identifier;
    };
    const Case cases[] = {{"HoursWorked", 300, 0, "", "300 Hours"},        {"HoursWorked", 37.5, 0, "", "37.5 Hours"},
                          {"HoursWorked", 40, 5, "Days", "40 Hours"},      {"AdvancedCalc", 0, 5, "Years", "5 Years"},
                          {"AdvancedCalc", 40, 1827, "Days", "1827 Days"}, {"", 40, 5, "Years", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(RuleIdentifier(c.type, c.hoursWorked, c.fromTime, c.fromInterval), c.identifier) << c.type;
}

}  // namespace
}  // namespace accruals::testing
