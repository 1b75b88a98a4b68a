// Master-detail links through a data source: following the master's moves, closes, table switches
// and a removed and restored source; key searches and filters on a linked detail; new rows.
#include <gtest/gtest.h>

#include "platform/db/EDatabaseError.h"
#include "platform/db/TDataSource.h"
#include "platform/db/tests/TableFixture.h"

namespace db {
namespace {

using testing::Day;
using Rows = std::vector<std::string>;

class MasterDetailTest : public testing::TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        AddHours();
        master = Open("EMP_MASTER");
        for (const char* no : {"E1", "E2", "E3", "E4"}) Add(*master, {{"EmpNo", no}, {"LstName", "Name"}});
        master->First();
        source.SetDataSet(master.get());
        detail = Open("DLY_HOUR");
        detail->SetMasterSource(&source);
        detail->SetMasterFields("EmpNo");
    }

    Rows DetailEmployees() {
        Rows rows;
        for (detail->First(); !detail->Eof(); detail->Next()) {
            std::string e = detail->FieldByName("EmpNo")->AsString();
            if (rows.empty() || rows.back() != e) rows.push_back(e);
        }
        return rows;
    }

    std::unique_ptr<TtbTable> master;
    TDataSource source;
    std::unique_ptr<TtbTable> detail;
};

TEST_F(MasterDetailTest, DetailFollowsTheMastersCurrentRow) {
    EXPECT_EQ(DetailEmployees(), Rows{"E1"});
    EXPECT_EQ(detail->RecordCount(), 6);
    master->Next();
    EXPECT_EQ(detail->FieldByName("EmpNo")->AsString(), "E2");  // already on the new employee's first row
    EXPECT_EQ(DetailEmployees(), Rows{"E2"});
    master->Last();  // E4 has no hours
    EXPECT_TRUE(detail->IsEmpty());
    EXPECT_TRUE(detail->Eof() && detail->Bof());
    EXPECT_EQ(detail->RecordCount(), 0);
    ASSERT_TRUE(master->FindKey({"E3"}));
    EXPECT_EQ(DetailEmployees(), Rows{"E3"});
    master->Prior();
    EXPECT_EQ(DetailEmployees(), Rows{"E2"});
}

TEST_F(MasterDetailTest, NoRowWhileTheMasterIsClosedOrEmptyAndFollowsATableSwitch) {
    master->Close();
    EXPECT_TRUE(detail->IsEmpty());
    EXPECT_EQ(detail->RecordCount(), 0);
    EXPECT_FALSE(detail->FindKey({"E1"}));

    // The working table is pointed at another table and opened again.
    auto work = Open("ACCRUAL_EMP");
    Add(*work, {{"EmpNo", "E3"}});
    work->Close();
    master->SetTableName("ACCRUAL_EMP");
    master->Open();
    EXPECT_EQ(DetailEmployees(), Rows{"E3"});
    master->EmptyTable();
    EXPECT_TRUE(detail->IsEmpty());
    master->Close();
    master->SetTableName("EMP_MASTER");
    master->Open();
    EXPECT_EQ(DetailEmployees(), Rows{"E1"});
}

TEST_F(MasterDetailTest, RemovedAndRestoredSourceAndAMasterSourceWithoutFields) {
    detail->SetMasterSource(nullptr);
    EXPECT_EQ(DetailEmployees(), (Rows{"E1", "E2", "E3"}));
    master->Next();
    detail->SetMasterSource(&source);
    EXPECT_EQ(DetailEmployees(), Rows{"E2"});

    // A source without fields links nothing.
    detail->SetMasterFields("");
    EXPECT_EQ(DetailEmployees(), (Rows{"E1", "E2", "E3"}));
    detail->SetMasterFields("EmpNo");
    EXPECT_EQ(DetailEmployees(), Rows{"E2"});

    // A disabled source does not link either; enabling it links again.
    source.SetEnabled(false);
    EXPECT_EQ(DetailEmployees(), (Rows{"E1", "E2", "E3"}));
    source.SetEnabled(true);
    EXPECT_EQ(DetailEmployees(), Rows{"E2"});

    // The source is destroyed: the detail is unlinked and shows every row.
    auto temporary = std::make_unique<TDataSource>();
    temporary->SetDataSet(master.get());
    detail->SetMasterSource(temporary.get());
    temporary.reset();
    EXPECT_EQ(detail->MasterSource(), nullptr);
    EXPECT_EQ(DetailEmployees(), (Rows{"E1", "E2", "E3"}));
    master->Next();  // no longer followed
    EXPECT_EQ(DetailEmployees(), (Rows{"E1", "E2", "E3"}));

    auto tooMany = Open("DLY_HOUR", "10 - PayCode+EmpNo");
    tooMany->SetMasterSource(&source);
    EXPECT_THROW(tooMany->SetMasterFields("EmpNo;LstName;FstName"), EDatabaseError);
    EXPECT_THROW(tooMany->SetMasterFields("NoSuchField"), EDatabaseError);
    EXPECT_EQ(tooMany->MasterFields(), "");
    master->Next();  // the master moves on without trouble
    EXPECT_EQ(tooMany->RecordCount(), 18);
}

TEST_F(MasterDetailTest, KeySearchesAndFiltersOnALinkedDetail) {
    master->Next();  // E2
    EXPECT_FALSE(detail->FindKey({"E1", Day(2024, 1, 1)}));
    EXPECT_FALSE(detail->FindKey({"E3"}));
    EXPECT_EQ(detail->FieldByName("EmpNo")->AsString(), "E2");
    EXPECT_TRUE(detail->FindKey({"E2", Day(2024, 1, 2)}));
    EXPECT_EQ(Row(*detail, {"CalcDate", "PayCode"}), "1/2/2024|OT");
    detail->FindNearest({"E1"});  // before the link: its first row
    EXPECT_EQ(Row(*detail, {"EmpNo", "CalcDate", "PayCode"}), "E2|1/1/2024|OT");
    detail->FindNearest({"E2", Day(2024, 1, 9)});
    EXPECT_TRUE(detail->Eof());
    EXPECT_TRUE(detail->Locate("PayCode", {"REG"}, 0));
    EXPECT_EQ(detail->FieldByName("EmpNo")->AsString(), "E2");

    // Filter and link together: both hold; the filter's date bounds narrow the linked walk.
    detail->SetFilter("CalcDate >= '1/2/2024' AND CalcDate <= '1/3/2024' AND PayCode = 'REG'");
    detail->SetFiltered(true);
    EXPECT_EQ(Walk(*detail, {"EmpNo", "CalcDate"}), (Rows{"E2|1/2/2024", "E2|1/3/2024"}));
    master->Next();
    EXPECT_EQ(Walk(*detail, {"EmpNo", "CalcDate"}), (Rows{"E3|1/2/2024", "E3|1/3/2024"}));
    EXPECT_EQ(detail->RecordCount(), 2);
}

TEST_F(MasterDetailTest, MasterMovePostsTheDetailsEditAndNewRowsCarryTheLink) {
    detail->Edit();
    detail->FieldByName("Hours")->SetAsInteger(999);
    master->Next();
    EXPECT_EQ(detail->State(), TDataSetState::dsBrowse);
    master->Prior();
    ASSERT_TRUE(detail->FindKey({"E1", Day(2024, 1, 1), "OT"}));
    EXPECT_EQ(detail->FieldByName("Hours")->AsInteger(), 999);

    detail->Append();
    EXPECT_EQ(detail->FieldByName("EmpNo")->AsString(), "E1");
    detail->FieldByName("CalcDate")->SetAsDateTime(Day(2024, 1, 9));
    detail->FieldByName("PayCode")->SetAsString("VAC");
    detail->Post();
    EXPECT_EQ(detail->RecordCount(), 7);

    // While the master's controls are disabled the detail stays; enabling brings it along once.
    master->DisableControls();
    master->Next();
    master->Next();
    EXPECT_EQ(DetailEmployees(), Rows{"E1"});
    master->EnableControls();
    EXPECT_EQ(DetailEmployees(), Rows{"E3"});
}

}  // namespace
}  // namespace db
