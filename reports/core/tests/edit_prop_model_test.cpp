// The report-properties dialog's model: the defaults of a new profile and its owner, the load errors and
// the clean-up of codes, sort fields and sections, the save and load round trips of every kind of setting,
// and saves that fail inside their transaction or meet another transaction.
#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/Clock.h"
#include "platform/rtl/DayNumbers.h"
#include "reports/core/EditPropModel.h"
#include "reports/core/ExceptionCodes.h"
#include "reports/core/IProperties.h"
#include "reports/core/tests/RunFixture.h"
#include "shared/UserIdScramble.h"

namespace reports {
namespace {

using testing::Properties;
using Strings = std::vector<std::string>;

class EditPropModelTest : public testing::RunTest {
protected:
    rtl::ManualClock clock{rtl::EncodeDate(2026, 6, 3) + rtl::EncodeTime(9, 30, 0, 0)};
    rtl::ClockOverride useClock{clock};

    void SetUp() override {
        RunTest::SetUp();
        // The logged-in user of the installation.
        Install().Table("SYS_ACCESS").Text("UserId", shared::ToAngou("ADMIN")).Integer("AcsLevel", 9).Post();
        for (int field : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})
            Install()
                .Table("ACCESS_FIELDS")
                .Text("UserID", shared::ToAngou("ADMIN"))
                .Integer("Field", field)
                .Text("FieldValue", "\n")
                .Post();
        Member("1001");
        Member("1002", "D2");
    }
    TEditPropModel& Model() {
        if (!model) model = std::make_unique<TEditPropModel>(Running(), [this] { return printers; });
        return *model;
    }
    // A profile the dialog can open: the base profile with an information type.
    Properties Openable() const {
        Properties p = BaseProfile();
        p[prop::kInformationType] = {"1"};
        return p;
    }
    std::string LoadError(const Properties& p, const std::string& owner = "BOSS") {
        const int repId = Profile(p, owner);
        try {
            Model().LoadProfile(repId);
        } catch (const std::exception& error) {
            return error.what();
        }
        return "";
    }
    // The rows of a profile's code, as stored.
    Strings Stored(int repId, int code) {
        Strings values;
        ReadPropertyList(*dm, repId, code, values);
        return values;
    }
    std::string Owner(int repId) { return GetProfileOwner(*dm, repId); }

    std::vector<std::string> printers = {"Laser 1", "Plotter"};
    std::unique_ptr<TEditPropModel> model;
};

TEST_F(EditPropModelTest, ANewProfilesDefaults) {
    TEditPropModel& m = Model();
    m.SetOwner("CLERK");
    m.NewProfile();
    const TProfileData& d = m.data;
    EXPECT_EQ(d.repId, 0);
    EXPECT_EQ(d.intervalType, 2);
    EXPECT_EQ(d.infoType, 1);
    EXPECT_EQ(d.firstDate, rtl::EncodeDate(2026, 6, 3));
    EXPECT_EQ(d.lastDate, d.firstDate);
    CodedList info;
    for (int code : {1, 2, 3, 4, 6, 7}) info.push_back({FieldDisplayName(code), code});
    EXPECT_EQ(d.infoFields, info);
    EXPECT_EQ(info[3].name, "Employee #");
    ASSERT_EQ(d.exceptions.size(), 30u);
    for (int i = 1; i <= 30; ++i) EXPECT_EQ(d.exceptions[i - 1], (CodedName{ExceptionCode(i), i}));
    EXPECT_EQ(d.sections, (std::array<int, 6>{0, 0, 1, 0, 1, 0}));
    EXPECT_EQ(d.destination, 1);
    EXPECT_EQ(d.fileName, "VM6600.doc");
    EXPECT_EQ(d.fileFormat, 10);
    EXPECT_EQ(d.totalFormat, 1);
    EXPECT_EQ(d.sortCount, 0);
    EXPECT_EQ(d.sorts[2].code, -1);
    // Every code the owner may see, in table order.
    EXPECT_EQ(d.costCenters, (Strings{"C1", "C2"}));
    EXPECT_EQ(d.departments, Strings{"D1"});
    EXPECT_EQ(d.jobClasses, Strings{"J1"});
    EXPECT_EQ(d.payClasses, Strings{"W"});
}

TEST_F(EditPropModelTest, TheOwnerOfANewProfile) {
    TEditPropModel& m = Model();
    const std::string name = "Mine";
    m.NewProfile();  // the logged-in user
    ASSERT_TRUE(m.SaveProfile(&name));
    EXPECT_EQ(Owner(m.ProfileId()), "ADMIN");
    m.SetOwner("CLERK");  // an administrator makes one for another user
    m.NewProfile();
    ASSERT_TRUE(m.SaveProfile(&name));
    EXPECT_EQ(Owner(m.ProfileId()), "CLERK");
    // After a third user's profile was loaded, a new profile belongs to that user.
    m.LoadProfile(Profile(Openable(), "BOSS"));
    m.NewProfile();
    ASSERT_TRUE(m.SaveProfile(&name));
    EXPECT_EQ(Owner(m.ProfileId()), "BOSS");
    // The same name again for the same owner: nothing written.
    const int before = m.ProfileId();
    EXPECT_FALSE(m.SaveProfile(&name));
    EXPECT_EQ(m.ProfileId(), before);
}

TEST_F(EditPropModelTest, LoadErrors) {
    struct Case {
        const char* what;
        std::function<void(Properties&)> change;
        const char* error;
        const char* owner = "BOSS";
    };
    const Case cases[] = {
        {"no report type", [](Properties& p) { p.erase(prop::kInformationType); }, "Wrong report type in properties!"},
        {"no interval", [](Properties& p) { p.erase(prop::kDateInterval); }, "No interval type in proerties!"},
        {"type 0 without class",
         [](Properties& p) {
             p[prop::kDateInterval] = {"0"};
             p.erase(prop::kIntervalFirst);
         },
         "Wrong pay class in properties!"},
        {"type 1 without class",
         [](Properties& p) {
             p[prop::kDateInterval] = {"1"};
             p[prop::kIntervalFirst] = {""};
         },
         "Wrong pay class in properties!"},
        {"type 6 without first", [](Properties& p) { p.erase(prop::kIntervalFirst); }, "No first date in properties!"},
        {"type 6 without last", [](Properties& p) { p.erase(prop::kIntervalLast); }, "No last date in properties!"},
        {"interval 7", [](Properties& p) { p[prop::kDateInterval] = {"7"}; }, "Wrong interval type in properties!"},
        {"sort 2 page break",
         [](Properties& p) {
             p[prop::kSortCount] = {"2"};
             for (int part : {1, 2, 3, 4}) p[prop::SortFieldOption(1, part)] = {"0"};
             for (int part : {1, 3, 4}) p[prop::SortFieldOption(2, part)] = {"0"};
         },
         "Wrong page break info for sorting field 2 !"},
        {"unknown owner", [](Properties&) {}, "User name is not found!", "GHOST"},
        {"pay class gone",
         [](Properties& p) {
             p[prop::kDateInterval] = {"0"};
             p[prop::kIntervalFirst] = {"ZZ"};
         },
         "Undefind Pay Class: ZZ"},
    };
    for (const Case& c : cases) {
        Properties p = Openable();
        c.change(p);
        EXPECT_EQ(LoadError(p, c.owner), c.error) << c.what;
    }
}

TEST_F(EditPropModelTest, LoadingCleansUpCodesSortFieldsAndSections) {
    Properties p = Openable();
    p[prop::kCostCenters] = {"C2", "ZZ", "C1"};
    p[prop::kDepartments] = {"D2", "D1"};
    p[prop::kEmployeesAdded] = {"1002", "1001", "9999"};
    p[prop::kEmployeesRemoved] = {"9999", "1002"};
    p[prop::kInformationFields] = {"1", "4"};
    p[prop::kSortCount] = {"3"};
    const char* const sorts[3][5] = {{"3", "1", "1", "0", "0"},   // Job Class: no longer shown
                                     {"4", "0", "0", "1", "0"},   // moves up to slot 1
                                     {"0", "0", "0", "0", "1"}};  // Full Name, slot 2
    for (int n = 1; n <= 3; ++n) {
        p[prop::SortField(n)] = {sorts[n - 1][0]};
        for (int part = 1; part <= 4; ++part) p[prop::SortFieldOption(n, part)] = {sorts[n - 1][part]};
    }
    p[prop::kTotalFormat] = {"2"};
    ASSERT_EQ(LoadError(p, "CLERK"), "");
    const TProfileData& d = model->data;
    EXPECT_EQ(d.costCenters, (Strings{"C2", "C1"}));
    EXPECT_EQ(d.departments, Strings{"D1"});  // D2 not allowed to CLERK
    EXPECT_EQ(d.added, Strings{"1001"});
    EXPECT_EQ(d.removed, Strings{"1002"});
    EXPECT_EQ(d.sortCount, 2);
    EXPECT_EQ(d.sorts[0], (TSortSlot{4, 0, 0, 1, 0}));
    EXPECT_EQ(d.sorts[1], (TSortSlot{0, 0, 0, 0, 1}));
    EXPECT_EQ(d.sorts[2], TSortSlot{});
    EXPECT_EQ(d.totalFormat, 1);  // no dollars for CLERK: code 12 is not read

    // Sections: rows from the last to the first; an unknown code sets punches and exceptions alone.
    struct Case {
        Strings rows;
        std::array<int, 6> sections;
    } const cases[] = {
        {{"4", "2", "5"}, {0, 0, 1, 0, 1, 1}},
        {{"0", "9", "3"}, {1, 0, 1, 0, 1, 0}},  // 3 first, then 9 resets, then 0
        {{"2", "5"}, {0, 0, 0, 0, 0, 1}},       // exceptions information off without punches
    };
    for (const Case& c : cases) {
        p[prop::kSections] = c.rows;
        ASSERT_EQ(LoadError(p), "");
        EXPECT_EQ(model->data.sections, c.sections) << c.rows.front();
    }
}

TEST_F(EditPropModelTest, SaveAndLoadRoundTrips) {
    TEditPropModel& m = Model();
    const auto saved = [&](const std::function<void(TProfileData&)>& change) {
        m.SetOwner("BOSS");
        m.NewProfile();
        change(m.data);
        const std::string name = "Round trip " + std::to_string(++profiles_);
        EXPECT_TRUE(m.SaveProfile(&name));
        return m.ProfileId();
    };

    // Format 1 stores its characters in brackets and loads them back without.
    int repId = saved([](TProfileData& d) {
        d.fileFormat = 1;
        d.quote = "#";
        d.separator = "#####";
    });
    EXPECT_EQ(Stored(repId, prop::kFormatOption), Strings{"<#>"});
    EXPECT_EQ(Stored(repId, prop::kSeparators), Strings{"<#####>"});
    m.LoadProfile(repId);
    EXPECT_EQ(m.data.quote, "#");
    EXPECT_EQ(m.data.separator, "#####");

    // HTML always under its own name.
    repId = saved([](TProfileData& d) {
        d.fileFormat = 13;
        d.formatNumber = 2;
        d.fileName = "C:\\OUT\\REPORT.HTM";
    });
    EXPECT_EQ(Stored(repId, prop::kFileName), Strings{"VM6600.htm"});
    EXPECT_EQ(Stored(repId, prop::kFormatOption), Strings{"2"});

    // Mail without a To or an Exchange profile: no mail codes at all.
    repId = saved([](TProfileData& d) {
        d.destination = 3;
        d.subject = "Hours";
    });
    for (int code : {50, 51, 52, 53, 54}) EXPECT_TRUE(Stored(repId, code).empty()) << code;

    // The Exchange password is never written, and a stored one is not read.
    repId = saved([](TProfileData& d) {
        d.destination = 3;
        d.mailKind = 2;
        d.exchangeProfile = "Payroll";
        d.exchangeFolder = "Reports";
        d.exchangePassword = "secret";
    });
    EXPECT_EQ(Stored(repId, 50), Strings{"2"});
    EXPECT_EQ(Stored(repId, 51), Strings{"Payroll"});
    EXPECT_TRUE(Stored(repId, 53).empty());
    WriteProperty(*dm, repId, 53, shared::ToAngou("secret"));
    m.LoadProfile(repId);
    EXPECT_EQ(m.data.exchangeFolder, "Reports");
    EXPECT_EQ(m.data.exchangePassword, "");

    // Mail of kind 1 with every field.
    repId = saved([](TProfileData& d) {
        d.destination = 3;
        d.mailKind = 1;
        d.mailTo = "a@x";
        d.mailCc = "b@x";
        d.mailBcc = "c@x";
        d.subject = "Hours";
    });
    m.LoadProfile(repId);
    EXPECT_EQ(m.data.mailTo + m.data.mailCc + m.data.mailBcc + m.data.subject, "a@xb@xc@xHours");

    // Sections in the order 4, 5, 0, 1, 2, 3; lists 2 to 7 reversed, 8 and 17 in list order; the
    // expression in pieces of 80.
    const std::string expression = std::string(85, 'x');
    repId = saved([&](TProfileData& d) {
        d.sections = {1, 1, 1, 1, 1, 1};
        d.costCenters = {"C1", "C2"};
        d.added = {"1001", "1002"};
        d.infoFields = {{FieldDisplayName(4), 4}, {FieldDisplayName(1), 1}};
        d.exceptions = {{"LL", 18}, {"ABS", 1}};
        d.labourFields = {{LabourFieldName(26), 26}, {LabourFieldName(24), 24}};
        d.expression = expression;
        d.intervalType = 6;
        d.firstDate = rtl::EncodeDate(2026, 5, 1);
        d.lastDate = rtl::EncodeDate(2026, 5, 31);
        d.sortCount = 1;
        d.sorts[0] = {4, 1, 0, 1, 0};
    });
    EXPECT_EQ(Stored(repId, prop::kSections), (Strings{"4", "5", "0", "1", "2", "3"}));
    EXPECT_EQ(Stored(repId, prop::kCostCenters), (Strings{"C2", "C1"}));
    EXPECT_EQ(Stored(repId, prop::kEmployeesAdded), (Strings{"1002", "1001"}));
    EXPECT_EQ(Stored(repId, prop::kInformationFields), (Strings{"4", "1"}));
    EXPECT_EQ(Stored(repId, prop::kExceptions), (Strings{"18", "1"}));
    EXPECT_EQ(Stored(repId, prop::kLabourCount), Strings{"2"});
    EXPECT_EQ(Stored(repId, 191), Strings{"26"});
    EXPECT_EQ(Stored(repId, prop::kExpressionChunks), Strings{"2"});
    EXPECT_EQ(Stored(repId, 91), Strings{"xxxxx"});
    EXPECT_EQ(Stored(repId, prop::kIntervalFirst), Strings{std::to_string(rtl::DayNumber(2026, 5, 1))});
    m.LoadProfile(repId);
    EXPECT_EQ(m.data.expression, expression);
    EXPECT_EQ(m.data.costCenters, (Strings{"C2", "C1"}));  // a reversed list comes back reversed
    EXPECT_EQ(m.data.labourFields, (CodedList{{LabourFieldName(26), 26}, {LabourFieldName(24), 24}}));
    EXPECT_EQ(m.data.sorts[0], (TSortSlot{4, 1, 0, 1, 0}));
    EXPECT_EQ(m.data.lastDate, rtl::EncodeDate(2026, 5, 31));

    // A profile loaded after another keeps none of the first's output settings.
    const int printer = saved([](TProfileData& d) {
        d.destination = 0;
        d.printerName = "Plotter";
        d.copies = 3;
        d.collate = 1;
        d.orientation = 0;
    });
    const int file = saved([](TProfileData& d) { d.destination = 1; });
    m.LoadProfile(printer);
    EXPECT_EQ(m.data.copies, 3);
    m.LoadProfile(file);
    m.data.destination = 0;  // the user switches the file profile to the printer
    ASSERT_TRUE(m.SaveProfile());
    EXPECT_EQ(Stored(file, prop::kCopies), Strings{"1"});
    EXPECT_TRUE(Stored(file, prop::kCollated).empty());
    EXPECT_EQ(Stored(file, prop::kPortrait), Strings{"1"});
    // A printer the workstation does not have is forgotten at load.
    printers = {"Laser 1"};
    m.LoadProfile(printer);
    EXPECT_EQ(m.data.printerName, "");
}

TEST_F(EditPropModelTest, ASaveThatFailsLeavesNoProfileAndCanBeRepeated) {
    TEditPropModel& m = Model();
    m.NewProfile();
    const std::string name = "Broken";
    dm->tbTablePROFILE_SETS.Close();  // the properties cannot be written
    EXPECT_THROW(m.SaveProfile(&name), std::exception);
    EXPECT_FALSE(dm->tbDatabaseHXCardReport.InTransaction());
    EXPECT_EQ(m.ProfileId(), 0);
    EXPECT_EQ(FindProfile(*dm, name, "ADMIN"), -1);
    dm->tbTablePROFILE_SETS.Open();
    ASSERT_TRUE(m.SaveProfile(&name));
    EXPECT_EQ(FindProfile(*dm, name, "ADMIN"), m.ProfileId());
    EXPECT_EQ(Stored(m.ProfileId(), prop::kDateInterval), Strings{"2"});
}

TEST_F(EditPropModelTest, ASaveInsideAnotherTransactionLeavesItAlone) {
    TEditPropModel& m = Model();
    m.NewProfile();
    db::TtbDatabase& database = dm->tbDatabaseHXCardReport;
    database.StartTransaction();
    const int other = CreateProfile(*dm, "Another's", "BOSS");
    const std::string name = "Mine";
    EXPECT_THROW(m.SaveProfile(&name), std::exception);
    ASSERT_TRUE(database.InTransaction());
    database.Commit();
    EXPECT_EQ(FindProfile(*dm, "Another's", "BOSS"), other);
    EXPECT_EQ(FindProfile(*dm, name, "ADMIN"), -1);
}

}  // namespace
}  // namespace reports
