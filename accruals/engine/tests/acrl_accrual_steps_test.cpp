// The common steps on their own: the carry-over date of a month and day.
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
    EXPECT_EQ(AcrlAccrualSteps::RuleIdentifier(300), "300 Hours");
    EXPECT_EQ(AcrlAccrualSteps::RuleIdentifier(37.5), "37.5 Hours");
}

}  // namespace
}  // namespace accruals::testing
