// The date calendar on its own, bound to an employee's effective date: the year and month buttons, an empty
// date set to today and posted, Escape and a double click ending the choice with its report, leaving the panel
// without one, and rebinding to another field.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "accruals/app/AcrlDateCalendar.h"
#include "accruals/app/tests/EmployeePageFixture.h"
#include "platform/db/TField.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/dbcontrols/TDBMonthCalendar.h"
#include "tools/fixture/DemoAccruals.h"

namespace accruals {
namespace {

class DateCalendar : public testing::EmployeePageTest {
protected:
    void SetUp() override {
        EmployeePageTest::SetUp();
        window.resize(500, 400);
        calendar = new AcrlDateCalendar(&window);
        other = new QLineEdit(&window);
        window.show();
        QApplication::setActiveWindow(&window);  // focus moves, and is reported, only in the active window
        calendar->OnDateChosen = [this](const std::string& field, rtl::TDateTime date) {
            reports.push_back(LogNewDateText(field, "", date));
        };
        GoToEmployee(EmployeeOf(fixture::kPolicyHourly));
    }
    rtl::TDateTime JobDate() { return dm->tblEmpPolicy.FieldByName("EMPJobDate")->AsDateTime(); }
    void Key(int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(calendar->calDate->findChild<QTableView*>(), &event);
    }

    ui::TGTestResponder responder;
    QWidget window;
    AcrlDateCalendar* calendar = nullptr;
    QLineEdit* other = nullptr;
    std::vector<std::string> reports;
};

TEST_F(DateCalendar, YearAndMonthButtonsMoveTheBoundDate) {
    dm->tblEmpPolicy.Edit();
    dm->tblEmpPolicy.FieldByName("EMPJobDate")->SetAsDateTime(rtl::EncodeDate(1999, 1, 31));
    dm->tblEmpPolicy.Post();
    calendar->BindTo(dm->dsEmpPolicy, "EMPJobDate");
    EXPECT_FALSE(calendar->isHidden());
    EXPECT_EQ(calendar->Date(), rtl::EncodeDate(1999, 1, 31));
    ui::SaveScreenshot(*calendar, "AcrlDateCalendar");

    struct Step {
        QPushButton* button;
        rtl::TDateTime date;
    };
    const Step steps[] = {
        {calendar->btnNextMonth, rtl::EncodeDate(1999, 2, 28)},  // the last day of the shorter month
        {calendar->btnNextYear, rtl::EncodeDate(2000, 2, 28)},
        {calendar->btnPrevMonth, rtl::EncodeDate(2000, 1, 28)},
        {calendar->btnPrevYear, rtl::EncodeDate(1999, 1, 28)},
    };
    for (const Step& s : steps) {
        s.button->click();
        EXPECT_EQ(dm->tblEmpPolicy.State(), db::TDataSetState::dsEdit) << s.button->text().toStdString();
        EXPECT_EQ(JobDate(), s.date) << s.button->text().toStdString();
    }
    Key(Qt::Key_Escape);
    EXPECT_TRUE(calendar->isHidden());
    EXPECT_EQ(dm->tblEmpPolicy.State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(reports, std::vector<std::string>{"A date field EMPJobDate was updated to 1/28/1999"});
}

TEST_F(DateCalendar, AnEmptyDateBecomesTodayAndLeavingThePanelReportsNothing) {
    dm->tblEmpPolicy.Edit();
    dm->tblEmpPolicy.FieldByName("EMPJobDate")->SetAsDateTime(0);
    dm->tblEmpPolicy.Post();
    calendar->BindTo(dm->dsEmpPolicy, "EMPJobDate");
    EXPECT_EQ(dm->tblEmpPolicy.State(), db::TDataSetState::dsBrowse) << "posted";
    EXPECT_EQ(JobDate(), rtl::EncodeDate(1999, 3, 7));
    EXPECT_TRUE(responder.Boxes().empty());

    other->setFocus();
    EXPECT_TRUE(calendar->isHidden());
    EXPECT_TRUE(reports.empty());

    // Bound again, a double click ends the choice; another field then takes the calendar.
    calendar->BindTo(dm->dsEmpMaster, "HireDate");
    EXPECT_EQ(calendar->BoundField(), "HireDate");
    EXPECT_EQ(calendar->Date(), dm->tblEmpMaster.FieldByName("HireDate")->AsDateTime());
    calendar->EndChoice();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind("A date field HireDate was updated to ", 0), 0u);
}

}  // namespace
}  // namespace accruals
