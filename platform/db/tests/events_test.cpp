// Table events and their order, exceptions from before-events, and data sources with the links a
// data-aware control uses to follow the cursor and push its edits.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/db/EDatabaseError.h"
#include "platform/db/TDataSource.h"
#include "platform/db/tests/TableFixture.h"

namespace db {
namespace {

using Log = std::vector<std::string>;

class EventsTest : public testing::TableFixture {
protected:
    // A closed EMP_MASTER component whose every event writes its name into the log.
    std::unique_ptr<TtbTable> Logged() {
        auto t = std::make_unique<TtbTable>();
        t->SetDatabaseName(testing::kAlias);
        t->SetTableName("EMP_MASTER");
        Hook(*t, "");
        return t;
    }
    void Hook(TtbTable& t, const std::string& prefix) {
        auto note = [this, prefix](const char* name) {
            return [this, prefix, name](TtbTable&) { log.push_back(prefix + name); };
        };
        t.BeforeOpen = note("BeforeOpen");
        t.AfterOpen = note("AfterOpen");
        t.BeforeClose = note("BeforeClose");
        t.AfterClose = note("AfterClose");
        t.BeforeInsert = note("BeforeInsert");
        t.AfterInsert = note("AfterInsert");
        t.BeforeEdit = note("BeforeEdit");
        t.AfterEdit = note("AfterEdit");
        t.BeforePost = note("BeforePost");
        t.AfterPost = note("AfterPost");
        t.BeforeCancel = note("BeforeCancel");
        t.AfterCancel = note("AfterCancel");
        t.BeforeDelete = note("BeforeDelete");
        t.AfterDelete = note("AfterDelete");
        t.BeforeScroll = note("BeforeScroll");
        t.AfterScroll = note("AfterScroll");
        t.OnNewRecord = note("OnNewRecord");
    }
    Log Take() { return std::exchange(log, {}); }

    Log log;
};

TEST_F(EventsTest, OrderAroundOpenScrollInsertPostEditCancelDeleteAndClose) {
    auto emp = Logged();
    emp->Open();
    EXPECT_EQ(Take(), (Log{"BeforeOpen", "AfterOpen"}));  // empty: no scroll

    emp->Append();
    EXPECT_EQ(Take(), (Log{"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}));
    emp->FieldByName("EmpNo")->SetAsString("E1");
    emp->Post();
    EXPECT_EQ(Take(), (Log{"BeforePost", "AfterPost"}));
    emp->Insert();
    emp->FieldByName("EmpNo")->SetAsString("E2");
    Take();
    emp->First();  // the pending insert is posted before the move
    EXPECT_EQ(Take(), (Log{"BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}));
    emp->Edit();
    EXPECT_EQ(Take(), (Log{"BeforeEdit", "AfterEdit"}));
    emp->Next();  // nothing changed: the edit is cancelled
    EXPECT_EQ(Take(), (Log{"BeforeCancel", "AfterCancel", "BeforeScroll", "AfterScroll"}));
    emp->Insert();
    Take();
    emp->Cancel();
    EXPECT_EQ(Take(), (Log{"BeforeCancel", "AfterCancel"}));
    EXPECT_TRUE(emp->FindKey({"E1"}));
    EXPECT_EQ(Take(), (Log{"BeforeScroll", "AfterScroll"}));
    EXPECT_FALSE(emp->FindKey({"E9"}));
    EXPECT_EQ(Take(), (Log{"BeforeScroll"}));  // nothing found: the cursor did not move
    emp->Delete();
    EXPECT_EQ(Take(), (Log{"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}));
    emp->Close();
    EXPECT_EQ(Take(), (Log{"BeforeClose", "AfterClose"}));
    emp->Open();
    EXPECT_EQ(Take(), (Log{"BeforeOpen", "AfterOpen", "BeforeScroll", "AfterScroll"}));
    emp->MoveBy(5);
    EXPECT_EQ(Take(), (Log{"BeforeScroll", "AfterScroll"}));

    // A detail following its master scrolls too, before the master's AfterScroll.
    Add(*emp, {{"EmpNo", "E3"}});
    TDataSource source;
    source.SetDataSet(emp.get());
    auto hours = Open("DLY_HOUR");
    hours->SetMasterSource(&source);
    hours->SetMasterFields("EmpNo");
    Hook(*hours, "detail ");
    emp->First();
    Take();
    emp->Next();
    EXPECT_EQ(Take(), (Log{"BeforeScroll", "detail BeforeScroll", "detail AfterScroll", "AfterScroll"}));
}

TEST_F(EventsTest, BeforePostRaisingKeepsTheEditAndWritesNothing) {
    auto emp = Logged();
    emp->Open();
    emp->BeforePost = [](TtbTable& t) {
        if (t.FieldByName("LstName")->AsString().empty()) throw rtl::Exception("Name required");
        // A rule may rewrite a field before the row is written.
        std::string no = t.FieldByName("EmpNo")->AsString();
        if (no.size() == 1) t.FieldByName("EmpNo")->SetAsString("0" + no);
    };
    emp->Append();
    emp->FieldByName("EmpNo")->SetAsString("7");
    EXPECT_THROW(emp->Post(), rtl::Exception);
    EXPECT_EQ(emp->State(), TDataSetState::dsInsert);
    EXPECT_THROW(emp->First(), rtl::Exception);  // the auto-post raises as well
    EXPECT_EQ(emp->State(), TDataSetState::dsInsert);
    EXPECT_EQ(emp->RecordCount(), 0);
    emp->FieldByName("LstName")->SetAsString("Seven");
    emp->Post();
    EXPECT_EQ(emp->FieldByName("EmpNo")->AsString(), "07");

    emp->Edit();
    emp->FieldByName("LstName")->SetAsString("");
    EXPECT_THROW(emp->Post(), rtl::Exception);
    EXPECT_EQ(emp->State(), TDataSetState::dsEdit);
    emp->Cancel();
    emp->Refresh();
    EXPECT_EQ(emp->FieldByName("LstName")->AsString(), "Seven");
}

TEST_F(EventsTest, OtherBeforeEventsAbortTheirOperation) {
    auto emp = Logged();
    emp->Open();
    for (const char* no : {"E1", "E2"}) Add(*emp, {{"EmpNo", no}});
    emp->First();
    auto refuse = [](TtbTable&) { throw rtl::Exception("refused"); };

    emp->BeforeScroll = refuse;
    EXPECT_THROW(emp->Next(), rtl::Exception);
    emp->BeforeScroll = nullptr;
    EXPECT_EQ(emp->FieldByName("EmpNo")->AsString(), "E1");

    emp->BeforeDelete = refuse;
    EXPECT_THROW(emp->Delete(), rtl::Exception);
    EXPECT_EQ(emp->RecordCount(), 2);
    emp->BeforeInsert = refuse;
    EXPECT_THROW(emp->Append(), rtl::Exception);
    EXPECT_EQ(emp->State(), TDataSetState::dsBrowse);
    emp->BeforeEdit = refuse;
    EXPECT_THROW(emp->Edit(), rtl::Exception);
    EXPECT_EQ(emp->State(), TDataSetState::dsBrowse);
    emp->BeforeClose = refuse;
    EXPECT_THROW(emp->Close(), rtl::Exception);
    EXPECT_TRUE(emp->Active());
    emp->BeforeClose = nullptr;
    emp->Close();
    emp->BeforeOpen = refuse;
    EXPECT_THROW(emp->Open(), rtl::Exception);
    EXPECT_FALSE(emp->Active());

    // Defaults set in OnNewRecord are not a change: moving on drops such a row.
    emp->BeforeOpen = emp->BeforeInsert = emp->BeforeEdit = emp->BeforeDelete = nullptr;
    emp->Open();
    emp->OnNewRecord = [](TtbTable& t) { t.FieldByName("LstName")->SetAsString("Default"); };
    emp->Append();
    EXPECT_EQ(emp->FieldByName("LstName")->AsString(), "Default");
    EXPECT_FALSE(emp->Modified());
    emp->First();
    EXPECT_EQ(emp->RecordCount(), 2);
}

TEST_F(EventsTest, DataSourcesAndFieldLinksFollowTheCursorAndPushEdits) {
    auto emp = Open("EMP_MASTER");
    for (const char* no : {"E1", "E2"}) Add(*emp, {{"EmpNo", no}, {"LstName", std::string("Name") + no}});
    emp->First();

    TDataSource source;
    int dataChanges = 0;
    Log states;
    source.OnDataChange = [&](TDataSource&, TField*) { ++dataChanges; };
    source.OnStateChange = [&](TDataSource& s) {
        states.push_back(s.State() == TDataSetState::dsEdit ? "edit" : "other");
    };
    source.SetDataSet(emp.get());

    // A control showing LstName: it shows the field again on every change and writes its text back
    // when the table asks.
    TFieldDataLink link;
    std::string shown, typed;
    link.SetFieldName("LstName");
    link.OnDataChange = [&] { shown = link.Field() ? link.Field()->AsString() : ""; };
    link.OnUpdateData = [&] { link.Field()->SetAsString(typed); };
    link.SetDataSource(&source);
    EXPECT_EQ(shown, "NameE1");
    emp->Next();
    EXPECT_EQ(shown, "NameE2");
    EXPECT_GT(dataChanges, 0);

    // The user types: the control enters edit state, marks its change; the move posts it.
    ASSERT_TRUE(link.Edit());
    EXPECT_EQ(states.back(), "edit");
    typed = "Typed";
    link.Modified();
    emp->First();
    EXPECT_EQ(emp->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(shown, "NameE1");
    ASSERT_TRUE(emp->FindKey({"E2"}));
    EXPECT_EQ(shown, "Typed");

    // Disabled source or controls: nothing arrives; enabling controls sends one change.
    source.SetEnabled(false);
    dataChanges = 0;
    emp->First();
    EXPECT_EQ(dataChanges, 0);
    EXPECT_EQ(shown, "");  // an inactive link shows nothing
    EXPECT_FALSE(link.Active());
    source.SetEnabled(true);
    EXPECT_EQ(shown, "NameE1");
    emp->DisableControls();
    emp->DisableControls();
    dataChanges = 0;
    emp->Next();
    emp->EnableControls();
    EXPECT_EQ(dataChanges, 0);
    EXPECT_EQ(shown, "NameE1");
    emp->EnableControls();
    EXPECT_EQ(dataChanges, 1);
    EXPECT_EQ(shown, "Typed");

    // The table closes: the link turns inactive; the table goes away: the source lets it go.
    emp->Close();
    EXPECT_FALSE(link.Active());
    EXPECT_EQ(link.Field(), nullptr);
    emp.reset();
    EXPECT_EQ(source.DataSet(), nullptr);
}

}  // namespace
}  // namespace db
