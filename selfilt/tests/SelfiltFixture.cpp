/*
 * Each test starts with a reset application and a manual clock fixed half a day past the encoded
 * date, and tears down in the reverse order. Install lays out only the two user-defined tables
 * from the fixture catalogue. AddNames and AddFields write rows through one helper, and Commit
 * publishes them. Install must run before AddNames, AddFields or Commit, because they go through
 * installation_.
 */
#include "selfilt/tests/SelfiltFixture.h"

#include "platform/rtl/DateTime.h"
#include "platform/ui/Application.h"
#include "tools/fixture/Catalogue.h"

namespace selfilt::testing {

void SelfiltTest::SetUp() {
    ui::Application().Reset();
    // The override is built only after the time is set, so anything reading the clock sees the
    // fixed time from the start.
    clock.SetNow(rtl::EncodeDate(2023, 1, 11) + 0.5);
    clockOverride_ = std::make_unique<rtl::ClockOverride>(clock);
}

void SelfiltTest::TearDown() {
    // The installation goes first, while the override still supplies the fixed time, and only then
    // is the clock released.
    installation_.reset();
    clockOverride_.reset();
    ui::Application().Reset();
}

void SelfiltTest::Install() {
    fixture::InstallationOptions options;
    const fixture::Catalogue& catalogue = fixture::Catalogue::Instance();
    for (const char* name : {"USER_DEFINED_FIELDS", "USER_DEFINED_NAMES"})
        options.tables.push_back(catalogue.Table(name));
    installation_ = std::make_unique<fixture::Installation>(options);
}

namespace {

void WriteRow(fixture::TableWriter& table, const std::string& empNo, const Fields& values) {
    table.Text("Employee Number", empNo);
    // Writes the columns Field1 to Field10 from values[0] to values[9]; Fields holds exactly ten
    // entries, so n never passes its end.
    for (int n = 0; n < 10; ++n) table.Text("Field" + std::to_string(n + 1), values[n]);
    table.Post();
}

}  // namespace

// The names row carries an empty employee number.
void SelfiltTest::AddNames(const Fields& names) { WriteRow(installation_->Table("USER_DEFINED_NAMES"), "", names); }

void SelfiltTest::AddFields(const std::string& empNo, const Fields& values) {
    WriteRow(installation_->Table("USER_DEFINED_FIELDS"), empNo, values);
}

void SelfiltTest::Commit() { installation_->Commit(); }

std::string SelfiltTest::WindowsFile(const std::string& relative) const {
    return root.File("drive_c/WINDOWS/" + relative);
}

}  // namespace selfilt::testing
