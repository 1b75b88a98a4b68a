// The report field catalogue over an installation's USER_DEFINED_NAMES.
#include <gtest/gtest.h>

#include "reports/core/ICfgFields.h"
#include "reports/core/tests/ReportsFixture.h"

namespace reports {
namespace {

class FieldCatalogueTest : public testing::ReportsTest {};

TEST_F(FieldCatalogueTest, FixedAndUserDefinedNamesColumnsAndLists) {
    fixture::TableWriter& names = Install().Table("USER_DEFINED_NAMES");
    names.Text("Field1", "  Region ").Text("Field2", "Region").Text("Field10", "Shoe size").Post();
    names.Text("Field1", "Second row").Post();
    Start();
    BuildFieldCatalogue(dm->tbTableUSER_DEFINED_NAMES);
    EXPECT_FALSE(dm->tbTableUSER_DEFINED_NAMES.Active());

    EXPECT_EQ(FieldDisplayName(0), "Full Name");
    EXPECT_EQ(FieldDisplayName(13), "Retirement Date");
    EXPECT_EQ(FieldDisplayName(14), "Region");
    EXPECT_EQ(FieldDisplayName(15), "Region");
    EXPECT_EQ(FieldDisplayName(16), "");
    EXPECT_EQ(FieldDisplayName(23), "Shoe size");
    EXPECT_EQ(FieldDisplayName(24), "");
    EXPECT_EQ(FieldCodeOfName("REGION"), 14) << "the lower code of two equal names";
    EXPECT_EQ(FieldCodeOfName("social security #"), 11);
    EXPECT_EQ(FieldCodeOfName("Nothing"), -1);
    EXPECT_EQ(FieldColumnName(0), "RptFullName");
    EXPECT_EQ(FieldColumnName(11), "RptSSN");
    EXPECT_EQ(FieldColumnName(14), "RptUDF1");
    EXPECT_EQ(FieldColumnName(23), "RptUDF10");

    CodedList list;
    ListReportFields(list, true);
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list.front(), (CodedName{"Cost Center", 1}));
    EXPECT_EQ(list.back(), (CodedName{"Payroll Id", 7}));
    ListReportFields(list, false);
    ASSERT_EQ(list.size(), 23u) << "Full Name is never listed";
    EXPECT_EQ(list[13], (CodedName{"Region", 14}));
    ListLabourFields(list);
    const CodedList labour = {{"Date", 24},     {"Cost Center", 1}, {"Department", 2},
                              {"Job Class", 3}, {"Pay Code", 25},   {"Zone", 26}};
    EXPECT_EQ(list, labour);
    EXPECT_EQ(LabourFieldName(25), "Pay Code");
    EXPECT_EQ(LabourFieldName(4), "");

    // A rebuild takes the current names; an empty table leaves the ten names empty.
    dm->tbTableUSER_DEFINED_NAMES.Open();
    while (!dm->tbTableUSER_DEFINED_NAMES.IsEmpty()) dm->tbTableUSER_DEFINED_NAMES.Delete();
    dm->tbTableUSER_DEFINED_NAMES.Close();
    BuildFieldCatalogue(dm->tbTableUSER_DEFINED_NAMES);
    EXPECT_EQ(FieldDisplayName(14), "");
    EXPECT_EQ(FieldCodeOfName("Region"), -1);
}

}  // namespace
}  // namespace reports
