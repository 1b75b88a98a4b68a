// The report-properties dialog over the demo installation: its information, sort and output pages shown
// for the demo's profiles (screenshots), and a new profile made with the whole wizard, shown modally and
// driven page by page, that the report run then runs and exports to a CSV file compared with its golden
// file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/report/TCrpe.h"
#include "platform/testing/Golden.h"
#include "platform/testing/TempRoot.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/FileNameEdit.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/RadioGroup.h"
#include "platform/ui/controls/SpinEdit.h"
#include "platform/ui/controls/TabbedListBox.h"
#include "reports/core/DataModule.h"
#include "reports/core/IProperties.h"
#include "reports/core/Report.h"
#include "reports/core/tests/DemoMonth.h"
#include "reports/wizard/CategoryPage.h"
#include "reports/wizard/DatesPage.h"
#include "reports/wizard/DlgEditProp.h"
#include "reports/wizard/EmployeesPage.h"
#include "reports/wizard/ListChooser.h"
#include "reports/wizard/PageInformation.h"
#include "reports/wizard/PageOutput.h"
#include "reports/wizard/PageSortOrder.h"
#include "reports/wizard/tests/EditPropFixture.h"
#include "tools/fixture/DemoReports.h"

namespace reports {
namespace {

namespace fs = std::filesystem;
using testing::Choose;

// Reads the whole file in binary mode so its line endings reach the golden comparison unchanged; a
// file that cannot be opened yields an empty string rather than an exception.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Focuses the list first and clicks the centre of the row's rectangle in viewport coordinates, so
// selection and focus change as they would for a user; the index must name an existing row.
void ClickItem(QListWidget* list, int index) {
    list->setFocus();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(index)).center());
}

class WizardDemoTest : public testsupport::RootTest {
protected:
    // Builds the dialog with no parent and a callable that always returns the single entry
    // "Office"; each test gets its own dialog owned by the returned pointer.
    std::unique_ptr<TDlgEditProp> Dialog(TDM& dm) {
        return std::make_unique<TDlgEditProp>(dm, nullptr, [] { return std::vector<std::string>{"Office"}; });
    }
};

TEST_F(WizardDemoTest, ThePagesOfTheDemoProfiles) {
    // The message streams only when the assertion fails, so front() is read only when errors is
    // not empty.
    testing::DemoSession demo(12, 14);
    ASSERT_TRUE(demo.errors.empty()) << demo.errors.front();
    auto d = Dialog(*demo.dm);
    // Every demo profile opens in the dialog.
    for (int repId : {fixture::kReportTimeCards, fixture::kReportLabourMonth, fixture::kReportExceptions,
                      fixture::kReportPayPeriod})
        EXPECT_NO_THROW(d->LoadProfile(repId)) << "RepId " << repId;

    // The labour month: detail information with the labour sheet.
    d->LoadProfile(fixture::kReportLabourMonth);
    // The dialog must be shown and active before tabs switch, so that focus, clicks and key
    // presses land and the screenshots have something to capture.
    d->Show();
    QApplication::setActiveWindow(d.get());
    d->TabControlProperties->setCurrentIndex(TDlgEditProp::pgInformation);
    TPageInformation& information = *d->PageInformation;
    EXPECT_TRUE(information.CheckBoxLabour->isChecked());
    // Three fields are already on the Selected side of the information chooser for this profile.
    EXPECT_EQ(information.ChooserFields->ListSelected->Count(), 3);
    ui::SaveScreenshot(*d, "TDlgEditProp_information");
    // Switching the sheet page before each screenshot is what makes it show that sheet.
    information.PageControlSheets->SetActivePageIndex(TPageInformation::shExceptions);
    ui::SaveScreenshot(*d, "TDlgEditProp_information_exceptions");
    information.PageControlSheets->SetActivePageIndex(TPageInformation::shLabour);
    EXPECT_EQ(information.ChooserLabour->ListSelected->ItemsText(), (QStringList{"Date", "Pay Code", "Zone"}));
    ui::SaveScreenshot(*d, "TDlgEditProp_information_labour");

    // Its two sort fields, the first one's settings shown.
    d->TabControlProperties->setCurrentIndex(TDlgEditProp::pgSortOrder);
    TPageSortOrder& sort = *d->PageSortOrder;
    // An assertion rather than an expectation, because the click below needs row 0 to exist.
    ASSERT_EQ(sort.ListBoxSelected->Count(), 2);
    // Clicking the first sort field is what reveals its settings group; before the click the
    // group's visibility is not relied on.
    ClickItem(sort.ListBoxSelected, 0);
    EXPECT_TRUE(sort.Groups[0].group->isVisible());
    ui::SaveScreenshot(*d, "TDlgEditProp_sort_order");

    // Its Word file, then the printer and the character-separated settings.
    d->TabControlProperties->setCurrentIndex(TDlgEditProp::pgOutput);
    TPageOutput& output = *d->PageOutput;
    EXPECT_EQ(output.ComboBoxFormat->Text(), "Microsoft Word for Windows");
    ui::SaveScreenshot(*d, "TDlgEditProp_output_file");
    // Index 1 is the character-separated format in this combo.
    Choose(*output.ComboBoxFormat, 1);
    ui::SaveScreenshot(*d, "TDlgEditProp_output_separated");
    // Destination button 0 shows the printer settings; one Up key on the focused spin edit raises
    // the copy count by one step.
    output.RadioGroupDestination->Button(0)->click();
    Choose(*output.ComboBoxPrinter, 0);
    output.SpinEditCopies->setFocus();
    QTest::keyClick(output.SpinEditCopies, Qt::Key_Up);
    ui::SaveScreenshot(*d, "TDlgEditProp_output_printer");
    output.RadioGroupDestination->Button(4)->click();
    ui::SaveScreenshot(*d, "TDlgEditProp_output_mail");
    d->Hide();
}

TEST_F(WizardDemoTest, AProfileMadeWithTheWizardRunsAndExports) {
    testing::DemoSession demo(12, 14);
    ASSERT_TRUE(demo.errors.empty()) << demo.errors.front();
    TDM& dm = *demo.dm;
    const std::string out = root.Path() + "/out";
    fs::create_directories(out);
    auto dialog = Dialog(dm);

    // The responder runs this lambda once ShowModal has opened the dialog and drives every page in
    // wizard order; returning mrNone leaves the modal result to ButtonOK, which the check after
    // ShowModal expects to be mrOk.
    ui::TGTestResponder responder;
    responder.AnswerModalAs<TDlgEditProp>("TDlgEditProp", [&](TDlgEditProp& d) -> ui::TModalResult {
        QApplication::setActiveWindow(&d);
        // Dates: a custom range of the demo's last seven days.
        TDatesPage& dates = *d.PageDates;
        // Index 6 is the custom range; going forward 6 days from the demo's last day gives
        // firstDate = last - 6 and lastDate = last, seven days counting both ends.
        Choose(*dates.ComboBoxDateRange, 6);
        dates.RadioButtonForward->click();
        dates.SpinEditQuantity->setFocus();
        // selectAll makes the typed "6" replace the spin edit's current value instead of being
        // appended to it.
        dates.SpinEditQuantity->selectAll();
        QTest::keyClicks(dates.SpinEditQuantity, "6");
        EXPECT_EQ(d.Model().data.firstDate, demo.last - 6);
        EXPECT_EQ(d.Model().data.lastDate, demo.last);
        d.ButtonNext->click();

        // Cost centers and departments narrowed: the first of each excluded.
        for (TCategoryPage* page : {d.PageCostCenter, d.PageDepartment}) {
            // Excluding the first selected code must leave exactly one available code, so each
            // page's available list starts empty on a new profile.
            ClickItem(page->Chooser->ListSelected, 0);
            page->Chooser->ButtonExclude->click();
            EXPECT_EQ(page->Chooser->ListAvailable->Count(), 1);
            d.ButtonNext->click();
        }
        d.ButtonNext->click();  // job classes
        d.ButtonNext->click();  // pay classes

        // Employees: an expression from the filter editor.
        d.SetFilterDialog([](char* buffer, int size) {
            std::strncpy(buffer, "[Union Local] = 'LOCAL 204'", static_cast<size_t>(size));
            return true;
        });
        d.PageEmployees->ButtonMore->click();
        EXPECT_EQ(d.Model().data.expression, "[Union Local] = 'LOCAL 204'");
        d.ButtonNext->click();

        // Detail information with labour distribution.
        TPageInformation& information = *d.PageInformation;
        // The information type arrives already set to index 1 (detail) on a new profile.
        EXPECT_EQ(information.RadioGroupInfoType->ItemIndex(), 1);
        QTest::keyClicks(information.EditTitle, "Wizard Time Cards");
        information.CheckBoxLabour->click();
        d.ButtonNext->click();

        // Two sort fields: department, then the name.
        TPageSortOrder& sort = *d.PageSortOrder;
        // Including "Department" first makes it the first sort field; IndexOf finds each row by
        // its text wherever it sits in the available list.
        for (const char* field : {"Department", "Full Name"}) {
            ClickItem(sort.ListBoxAvailable, sort.ListBoxAvailable->IndexOf(field));
            sort.ButtonInclude->click();
        }
        // The first selected field must be clicked so its group's controls are the ones shown
        // before its totals box is toggled.
        ClickItem(sort.ListBoxSelected, 0);
        sort.Groups[0].totals->click();
        d.ButtonNext->click();

        // A CSV file.
        TPageOutput& output = *d.PageOutput;
        // Index 2 is CSV; the file edit is cleared and refilled with the path under the temporary
        // root that the export will write.
        Choose(*output.ComboBoxFormat, 2);
        QLineEdit* file = output.FileNameEditFile->Edit();
        file->setFocus();
        file->selectAll();
        QTest::keyClicks(file, QString::fromStdString(out + "/wizard.csv"));
        EXPECT_TRUE(d.ButtonNext->isEnabled());
        d.ButtonNext->click();

        // The Save action needs a report name; OK then closes the dialog with mrOk and stores the
        // profile.
        d.RadioAction[TDlgEditProp::acSave]->click();
        QTest::keyClicks(d.EditReportName, "Wizard cards");
        d.ButtonOK->click();
        return ui::mrNone;
    });
    // NewProfile must come before ShowModal so the pages open with a fresh profile.
    dialog->NewProfile();
    ASSERT_EQ(dialog->ShowModal(), ui::mrOk);
    const int repId = dialog->ProfileId();
    ASSERT_GT(repId, 0);
    EXPECT_EQ(dialog->ProfileName(), "Wizard cards");

    // The profile is loaded back from the database by its id, so the run sees only what the wizard
    // saved, not the dialog's in-memory state.
    TReport run(dm);
    ASSERT_TRUE(run.Load(repId));
    run.Run();
    ASSERT_TRUE(run.Finished());
    report::TCrpe crpe;
    // SetupCrystal hands the engine the output settings saved by the wizard, so Execute writes the
    // CSV to the path typed on the output page.
    run.SetupCrystal(crpe);
    crpe.Execute();
    const std::string csv = ReadText(out + "/wizard.csv");
    testsupport::ExpectGoldenFile(std::string(REPORTS_GOLDEN) + "/wizard_cards.csv", csv);
}

}  // namespace
}  // namespace reports
