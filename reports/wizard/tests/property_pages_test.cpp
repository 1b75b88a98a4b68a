// The "Information Selection", "Sort Order" and "Output Format" pages of the report-properties dialog,
// driven as a user does: short and detail information with the sort fields that follow, the sections and
// their sheets, the labour fields, the exceptions and the total format; the sort slots through include,
// exclude, up and down with their settings groups; the destinations with their groups, the first choice of
// each format, the character buttons, the Next and OK rule, and the printer's settings. Screenshots of the
// three pages over the demo installation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include "platform/rtl/Clock.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/FileNameEdit.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/RadioGroup.h"
#include "platform/ui/controls/SpinEdit.h"
#include "platform/ui/controls/TabbedListBox.h"
#include "reports/core/ExceptionCodes.h"
#include "reports/core/IProperties.h"
#include "reports/wizard/DlgEditProp.h"
#include "reports/wizard/ListChooser.h"
#include "reports/wizard/PageInformation.h"
#include "reports/wizard/PageOutput.h"
#include "reports/wizard/PageSortOrder.h"
#include "reports/wizard/tests/EditPropFixture.h"
#include "shared/UserIdScramble.h"

namespace reports {
namespace {

using testing::Choose;
using testing::Properties;

// Clicks an item of a list box that has the focus.
void ClickItem(ui::ListBox* list, int index) {
    list->setFocus();
    const QRect rect = list->visualItemRect(list->item(index));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// Replaces a text box's text by typing.
void Retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

class PagesTest : public testing::EditPropTest {
protected:
    void SetUp() override {
        EditPropTest::SetUp();
        Running();
    }
    // A profile shown for its properties on one page; the dialog is the active window.
    TDlgEditProp& PropertiesOn(int repId, int page) {
        TDlgEditProp& d = Dialog();
        d.LoadProfile(repId);
        d.Show();
        QApplication::setActiveWindow(&d);
        d.TabControlProperties->setCurrentIndex(page);
        return d;
    }
    // A new profile in wizard mode, turned to a page with Next.
    TDlgEditProp& WizardOn(int page) {
        TDlgEditProp& d = Dialog();
        d.NewProfile();
        d.Show();
        QApplication::setActiveWindow(&d);
        for (int i = 0; i < page; ++i) d.ButtonNext->click();
        EXPECT_EQ(d.PageManagerPages->PageIndex(), page);
        return d;
    }
};

// --- Information Selection ---

TEST_F(PagesTest, ShortInformationDropsDetailFieldsAndTheirSortField) {
    Properties p = Openable();
    p[prop::kInformationFields] = {"1", "2", "9"};
    p[prop::kSortCount] = {"2"};
    p[101] = {"9"};  // Hire Date
    p[1011] = {"0"}, p[1012] = {"0"}, p[1013] = {"0"}, p[1014] = {"0"};
    p[102] = {"1"};  // Cost Center
    p[1021] = {"1"}, p[1022] = {"0"}, p[1023] = {"0"}, p[1024] = {"0"};
    TDlgEditProp& d = PropertiesOn(Profile(p), TDlgEditProp::pgInformation);
    TPageInformation& page = *d.PageInformation;
    const TProfileData& data = d.Model().data;
    EXPECT_EQ(page.RadioGroupInfoType->ItemIndex(), 1);
    EXPECT_EQ(page.PageControlSheets->ActivePageIndex(), TPageInformation::shEmployee);
    EXPECT_EQ(page.ChooserFields->ListSelected->ItemsText(), (QStringList{"Cost Center", "Department", "Hire Date"}));
    EXPECT_EQ(page.ChooserFields->ListAvailable->Count(), 20);
    EXPECT_FALSE(page.ChooserFields->ListAvailable->ItemsText().contains("Full Name"));

    page.RadioGroupInfoType->Button(0)->click();
    EXPECT_EQ(data.infoType, 0);
    EXPECT_EQ(page.ChooserFields->ListSelected->ItemsText(), (QStringList{"Cost Center", "Department"}));
    EXPECT_EQ(page.ChooserFields->ListAvailable->ItemsText(),
              (QStringList{"Badge No", "Employee #", "Job Class", "Pay Class", "Payroll Id"}));
    EXPECT_EQ(data.infoFields, (CodedList{{"Cost Center", 1}, {"Department", 2}}));
    // The sort field on Hire Date is gone when the Sort Order page is entered.
    d.TabControlProperties->setCurrentIndex(TDlgEditProp::pgSortOrder);
    EXPECT_EQ(d.PageSortOrder->ListBoxSelected->ItemsText(), QStringList{"Cost Center"});
    EXPECT_EQ(data.sortCount, 1);
    EXPECT_EQ(data.sorts[0], (TSortSlot{1, 1, 0, 0, 0}));

    // A field moved by the chooser is the profile's at once.
    d.TabControlProperties->setCurrentIndex(TDlgEditProp::pgInformation);
    ui::TRkTabbedListBox* available = page.ChooserFields->ListAvailable;
    ClickItem(available, available->IndexOf("Payroll Id"));
    page.ChooserFields->ButtonInclude->click();
    EXPECT_EQ(data.infoFields.back(), (CodedName{"Payroll Id", 7}));
}

TEST_F(PagesTest, SectionsSheetsAndLabourFields) {
    TDlgEditProp& d = WizardOn(TDlgEditProp::pgInformation);
    TPageInformation& page = *d.PageInformation;
    const TProfileData& data = d.Model().data;
    ui::PageControl& sheets = *page.PageControlSheets;
    // A new profile: punches and exceptions on, labour off.
    EXPECT_TRUE(page.CheckBoxPunches->isChecked() && page.CheckBoxIncludeExceptions->isChecked());
    EXPECT_TRUE(sheets.TabVisible(TPageInformation::shExceptions));
    EXPECT_FALSE(sheets.TabVisible(TPageInformation::shLabour));
    EXPECT_EQ(page.ChooserExceptions->ListSelected->Count(), kExceptionCount);

    page.CheckBoxLabour->click();
    EXPECT_EQ(data.sections[scLabour], 1);
    EXPECT_EQ(data.labourFields, (CodedList{{"Date", kLabourDate}, {"Pay Code", kLabourPayCode}}));
    EXPECT_TRUE(sheets.TabVisible(TPageInformation::shLabour));
    EXPECT_EQ(page.ChooserLabour->ListSelected->ItemsText(), (QStringList{"Date", "Pay Code"}));
    EXPECT_EQ(page.ChooserLabour->ListAvailable->ItemsText(),
              (QStringList{"Cost Center", "Department", "Job Class", "Zone"}));
    page.CheckBoxPunches->click();
    EXPECT_EQ(data.sections[scPunches], 0);
    EXPECT_FALSE(sheets.TabVisible(TPageInformation::shExceptions));
    page.CheckBoxPunches->click();
    for (auto [box, section] :
         {std::pair{page.CheckBoxAudit, scAudit}, std::pair{page.CheckBoxSignature, scSignature},
          std::pair{page.CheckBoxReasons, scReasons}, std::pair{page.CheckBoxIncludeExceptions, scExceptions}}) {
        const int before = data.sections[section];
        box->click();
        EXPECT_NE(data.sections[section], before) << box->text().toStdString();
    }
    QTest::keyClicks(page.EditTitle, "Weekly");
    EXPECT_EQ(data.title, "Weekly");

    // The labour fields: include at the end, up and down keep the moved item current.
    sheets.SetActivePageIndex(TPageInformation::shLabour);
    ui::TRkTabbedListBox* available = page.ChooserLabour->ListAvailable;
    ui::TRkTabbedListBox* selected = page.ChooserLabour->ListSelected;
    ClickItem(available, available->IndexOf("Zone"));
    EXPECT_FALSE(page.ButtonLabourUp->isEnabled() || page.ButtonLabourDown->isEnabled());
    page.ChooserLabour->ButtonInclude->click();
    EXPECT_EQ(data.labourFields.back(), (CodedName{"Zone", kLabourZone}));
    ClickItem(selected, 2);
    EXPECT_TRUE(page.ButtonLabourUp->isEnabled());
    EXPECT_FALSE(page.ButtonLabourDown->isEnabled());
    page.ButtonLabourUp->click();
    page.ButtonLabourUp->click();
    EXPECT_EQ(selected->ItemsText(), (QStringList{"Zone", "Date", "Pay Code"}));
    EXPECT_EQ(selected->ItemIndex(), 0);
    EXPECT_FALSE(page.ButtonLabourUp->isEnabled());
    EXPECT_TRUE(page.ButtonLabourDown->isEnabled());
    page.ButtonLabourDown->click();
    EXPECT_EQ(data.labourFields,
              (CodedList{{"Date", kLabourDate}, {"Zone", kLabourZone}, {"Pay Code", kLabourPayCode}}));

    // Unchecking empties them.
    page.CheckBoxLabour->click();
    EXPECT_TRUE(data.labourFields.empty());
    EXPECT_EQ(selected->Count(), 0);
    EXPECT_FALSE(sheets.TabVisible(TPageInformation::shLabour));
}

TEST_F(PagesTest, ALoadedProfileKeepsItsLabourFieldsAndExceptions) {
    Properties p = Openable();
    p[prop::kSections] = {"4", "0", "2"};
    p[prop::kLabourCount] = {"2"};
    p[191] = {"26"};  // Zone before Department
    p[192] = {"2"};
    p[prop::kExceptions] = {"18", "1"};
    p[prop::kOnlyWithExceptions] = {"1"};
    TDlgEditProp& d = PropertiesOn(Profile(p), TDlgEditProp::pgInformation);
    TPageInformation& page = *d.PageInformation;
    const TProfileData& data = d.Model().data;
    EXPECT_TRUE(page.CheckBoxLabour->isChecked());
    EXPECT_EQ(page.ChooserLabour->ListSelected->ItemsText(), (QStringList{"Zone", "Department"}));
    EXPECT_EQ(data.labourFields, (CodedList{{"Zone", kLabourZone}, {"Department", 2}}));
    EXPECT_TRUE(page.CheckBoxOnlyWithExceptions->isChecked());
    const QStringList chosen = page.ChooserExceptions->ListSelected->ItemsText();
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen[0].toStdString(), "ABS	" + ExceptionDescription(1));
    EXPECT_EQ(chosen[1].toStdString(), "LL	" + ExceptionDescription(18));
    EXPECT_EQ(page.ChooserExceptions->ListSelected->TabStops(), (std::vector<int32_t>{24, 100}));

    // Leaving the page takes the lists over: the exceptions by their abbreviations and codes.
    page.PageControlSheets->SetActivePageIndex(TPageInformation::shExceptions);
    ui::TRkTabbedListBox* available = page.ChooserExceptions->ListAvailable;
    ClickItem(available, 0);
    page.ChooserExceptions->ButtonInclude->click();
    page.CheckBoxOnlyWithExceptions->click();
    EXPECT_EQ(data.onlyWithExceptions, 0);
    d.TabControlProperties->setCurrentIndex(TDlgEditProp::pgSortOrder);
    ASSERT_EQ(data.exceptions.size(), 3u);
    EXPECT_EQ(data.exceptions[0], (CodedName{"ABS", 1}));
    EXPECT_EQ(data.labourFields, (CodedList{{"Zone", kLabourZone}, {"Department", 2}}));
}

TEST_F(PagesTest, TotalFormatFollowsTheOwnersRight) {
    Properties p = Openable();
    p[prop::kTotalFormat] = {"2"};
    TDlgEditProp& d = PropertiesOn(Profile(p, "BOSS"), TDlgEditProp::pgInformation);
    TPageInformation& page = *d.PageInformation;
    EXPECT_TRUE(page.RadioGroupTotal->isEnabled());
    EXPECT_EQ(page.RadioGroupTotal->ItemIndex(), 2);
    page.RadioGroupTotal->Button(0)->click();
    EXPECT_EQ(d.Model().data.totalFormat, 0);
    d.Hide();
    // An owner without dollars: hours, disabled.
    p[prop::kDepartments] = {"D1"};
    PropertiesOn(Profile(p, "CLERK"), TDlgEditProp::pgInformation);
    EXPECT_FALSE(page.RadioGroupTotal->isEnabled());
    EXPECT_EQ(page.RadioGroupTotal->ItemIndex(), 1);
    EXPECT_EQ(page.RadioGroupTotal->Items()[1], "Hours");
}

// --- Sort Order ---

TEST_F(PagesTest, SortSlotsThroughTheButtons) {
    Properties p = Openable();
    p[prop::kInformationFields] = {"1", "2", "3", "4"};
    p[prop::kSortCount] = {"3"};
    p[101] = {"2"};  // Department: descending, page break
    p[1011] = {"1"}, p[1012] = {"1"}, p[1013] = {"0"}, p[1014] = {"0"};
    p[102] = {"4"};  // Employee #: totals
    p[1021] = {"0"}, p[1022] = {"0"}, p[1023] = {"1"}, p[1024] = {"0"};
    p[103] = {"0"};  // Full Name: header
    p[1031] = {"0"}, p[1032] = {"0"}, p[1033] = {"0"}, p[1034] = {"1"};
    TDlgEditProp& d = PropertiesOn(Profile(p), TDlgEditProp::pgSortOrder);
    TPageSortOrder& page = *d.PageSortOrder;
    const TProfileData& data = d.Model().data;
    EXPECT_EQ(page.ListBoxSelected->ItemsText(), (QStringList{"Department", "Employee #", "Full Name"}));
    EXPECT_EQ(page.ListBoxAvailable->ItemsText(), (QStringList{"Cost Center", "Job Class"}));
    for (const auto& g : page.Groups) EXPECT_FALSE(g.group->isVisible());

    // Three fields: include stays disabled with Available focused.
    ClickItem(page.ListBoxAvailable, 0);
    EXPECT_TRUE(page.ListBoxAvailable->hasFocus());
    EXPECT_FALSE(page.ButtonInclude->isEnabled());
    EXPECT_FALSE(page.ButtonExclude->isEnabled());

    // The first field's settings.
    ClickItem(page.ListBoxSelected, 0);
    const auto& first = page.Groups[0];
    EXPECT_TRUE(first.group->isVisible() && first.group->isEnabled());
    EXPECT_FALSE(page.Groups[1].group->isVisible());
    EXPECT_EQ(first.group->title(), "Settings for field 'Department' ");
    EXPECT_TRUE(first.descending->isChecked());
    EXPECT_TRUE(first.pageBreak->isChecked());
    EXPECT_FALSE(first.totals->isChecked());
    EXPECT_TRUE(page.ButtonExclude->isEnabled() && page.ButtonDown->isEnabled());
    EXPECT_FALSE(page.ButtonUp->isEnabled());

    // Excluding the first: the second and third move up with their settings.
    page.ButtonExclude->click();
    EXPECT_EQ(page.ListBoxSelected->ItemsText(), (QStringList{"Employee #", "Full Name"}));
    EXPECT_TRUE(page.ListBoxAvailable->ItemsText().contains("Department"));
    ASSERT_EQ(data.sortCount, 2);
    EXPECT_EQ(data.sorts[0], (TSortSlot{4, 0, 0, 1, 0}));
    EXPECT_EQ(data.sorts[1], (TSortSlot{0, 0, 0, 0, 1}));
    EXPECT_EQ(data.sorts[2], TSortSlot{});
    EXPECT_EQ(page.ListBoxSelected->ItemIndex(), 0);
    EXPECT_TRUE(first.group->isVisible());
    EXPECT_EQ(first.group->title(), "Settings for field 'Employee #' ");
    EXPECT_TRUE(first.totals->isChecked() && first.ascending->isChecked());

    // Include again: a new last slot with every flag 0.
    ClickItem(page.ListBoxAvailable, page.ListBoxAvailable->IndexOf("Cost Center"));
    EXPECT_TRUE(page.ButtonInclude->isEnabled());
    page.ButtonInclude->click();
    EXPECT_EQ(page.ListBoxSelected->ItemsText(), (QStringList{"Employee #", "Full Name", "Cost Center"}));
    EXPECT_EQ(data.sortCount, 3);
    EXPECT_EQ(data.sorts[2], (TSortSlot{1, 0, 0, 0, 0}));
    EXPECT_FALSE(page.ButtonInclude->isEnabled());

    // The second gets a page break and goes down: all five values change place with the third's.
    ClickItem(page.ListBoxSelected, 1);
    EXPECT_EQ(page.Groups[1].group->title(), "Settings for field 'Full Name' ");
    page.Groups[1].pageBreak->click();
    page.Groups[1].descending->click();
    EXPECT_EQ(data.sorts[1], (TSortSlot{0, 1, 1, 0, 1}));
    page.ButtonDown->click();
    EXPECT_EQ(page.ListBoxSelected->ItemsText(), (QStringList{"Employee #", "Cost Center", "Full Name"}));
    EXPECT_EQ(data.sorts[1], (TSortSlot{1, 0, 0, 0, 0}));
    EXPECT_EQ(data.sorts[2], (TSortSlot{0, 1, 1, 0, 1}));
    EXPECT_EQ(page.ListBoxSelected->ItemIndex(), 2);
    const auto& third = page.Groups[2];
    EXPECT_TRUE(third.group->isVisible());
    EXPECT_EQ(third.group->title(), "Settings for field 'Full Name' ");
    EXPECT_TRUE(third.pageBreak->isChecked() && third.descending->isChecked() && third.header->isChecked());
    EXPECT_FALSE(page.ButtonDown->isEnabled());
    page.ButtonUp->click();
    EXPECT_EQ(data.sorts[1].code, 0);
    EXPECT_EQ(page.ListBoxSelected->ItemIndex(), 1);

    // What the page set is what the profile saves.
    d.Model().SaveProfile();
    d.Hide();
    d.Model().LoadProfile(d.ProfileId());
    EXPECT_EQ(d.Model().data.sortCount, 3);
    EXPECT_EQ(d.Model().data.sorts[1], (TSortSlot{0, 1, 1, 0, 1}));
}

// --- Output Format ---

struct Shown {
    bool printer, diskFile, format, application, mapi, vim, exchange;
};

Shown ShownGroups(const TPageOutput& page) {
    return {page.GroupBoxPrinter->isVisible(), page.GroupBoxDiskFile->isVisible(),
            page.ComboBoxFormat->isVisible(),  page.FileNameEditApplication->isVisible(),
            page.GroupBoxMapi->isVisible(),    page.GroupBoxVim->isVisible(),
            page.GroupBoxExchange->isVisible()};
}

TEST_F(PagesTest, EachDestinationShowsItsGroups) {
    TDlgEditProp& d = WizardOn(TDlgEditProp::pgOutput);
    TPageOutput& page = *d.PageOutput;
    const TProfileData& data = d.Model().data;
    // A new profile: a Word file.
    EXPECT_EQ(page.RadioGroupDestination->ItemIndex(), 1);
    EXPECT_EQ(page.ComboBoxFormat->Text(), "Microsoft Word for Windows");
    EXPECT_EQ(page.FileNameEditFile->FileName(), "VM6600.doc");
    EXPECT_EQ(page.FileNameEditFile->DialogTitle, "Save File As ....");
    EXPECT_EQ(page.FileNameEditFile->Filter, "Microsoft Word files *.doc|*.DOC|All files *.*|*.*");
    EXPECT_TRUE(d.ButtonNext->isEnabled());

    struct Case {
        int item;
        Shown shown;
        int destination, kind;
    };
    const Case cases[] = {
        {0, {true, false, false, false, false, false, false}, 0, 0},
        {1, {false, true, true, false, false, false, false}, 1, 0},
        {2, {false, true, true, true, false, false, false}, 2, 0},
        {3, {false, false, true, false, true, false, false}, 3, 0},
        {4, {false, false, true, false, false, true, false}, 3, 1},
        {5, {false, false, true, false, false, false, true}, 3, 2},
    };
    for (const Case& c : cases) {
        page.RadioGroupDestination->Button(c.item)->click();
        const Shown shown = ShownGroups(page);
        EXPECT_EQ(shown.printer, c.shown.printer) << c.item;
        EXPECT_EQ(shown.diskFile, c.shown.diskFile) << c.item;
        EXPECT_EQ(shown.format, c.shown.format) << c.item;
        EXPECT_EQ(shown.application, c.shown.application) << c.item;
        EXPECT_EQ(shown.mapi, c.shown.mapi) << c.item;
        EXPECT_EQ(shown.vim, c.shown.vim) << c.item;
        EXPECT_EQ(shown.exchange, c.shown.exchange) << c.item;
        EXPECT_EQ(data.destination, c.destination);
        if (c.destination == 3) {
            EXPECT_EQ(data.mailKind, c.kind);
        }
    }
    EXPECT_EQ(page.EditExchangePassword->echoMode(), QLineEdit::Password);

    // The printer: none installed under that name keeps Next disabled until one is chosen.
    page.RadioGroupDestination->Button(0)->click();
    EXPECT_EQ(page.ComboBoxPrinter->ItemIndex(), -1);
    EXPECT_FALSE(d.ButtonNext->isEnabled());
    EXPECT_FALSE(page.SpinEditCopies->isVisible() || page.GroupBoxOrientation->isVisible());
    Choose(*page.ComboBoxPrinter, 0);
    EXPECT_EQ(data.printerName, "Laser 1");
    EXPECT_TRUE(d.ButtonNext->isEnabled());
    EXPECT_TRUE(page.SpinEditCopies->isVisible() && page.GroupBoxOrientation->isVisible());
    EXPECT_FALSE(page.GroupBoxCollate->isVisible());
    EXPECT_FALSE(d.ButtonOK->isEnabled());
}

TEST_F(PagesTest, PrinterSettingsOfAProfile) {
    Properties p = Openable();
    p[prop::kDestination] = {"0"};
    p[prop::kPrinterName] = {"Laser 1"};
    p[prop::kCopies] = {"2"};
    p[prop::kCollated] = {"1"};
    p[prop::kPortrait] = {"0"};
    TDlgEditProp& d = PropertiesOn(Profile(p), TDlgEditProp::pgOutput);
    TPageOutput& page = *d.PageOutput;
    const TProfileData& data = d.Model().data;
    EXPECT_EQ(page.ComboBoxPrinter->Text(), "Laser 1");
    EXPECT_EQ(page.SpinEditCopies->Value(), 2);
    EXPECT_TRUE(page.RadioButtonLandscape->isChecked());
    EXPECT_TRUE(page.ImageLandscape->isVisible());
    EXPECT_FALSE(page.ImagePortrait->isVisible());
    EXPECT_TRUE(page.GroupBoxCollate->isVisible());
    EXPECT_TRUE(page.RadioButtonCollated->isChecked());
    EXPECT_TRUE(d.ButtonOK->isEnabled());

    page.RadioButtonUncollated->click();
    EXPECT_EQ(data.collate, 0);
    page.RadioButtonPortrait->click();
    EXPECT_EQ(data.orientation, 1);
    EXPECT_TRUE(page.ImagePortrait->isVisible());
    page.RadioButtonLandscape->click();
    EXPECT_EQ(data.orientation, 0);
    // One copy: no collate group.
    page.SpinEditCopies->setFocus();
    QTest::keyClick(page.SpinEditCopies, Qt::Key_Down);
    EXPECT_EQ(data.copies, 1);
    EXPECT_FALSE(page.GroupBoxCollate->isVisible());
    QTest::keyClick(page.SpinEditCopies, Qt::Key_Up);
    EXPECT_TRUE(page.GroupBoxCollate->isVisible());

    // A printer this workstation lacks shows as none; the profile may still be saved.
    p[prop::kPrinterName] = {"Gone"};
    d.Hide();
    d.LoadProfile(Profile(p));
    d.Show();
    d.TabControlProperties->setCurrentIndex(TDlgEditProp::pgOutput);
    EXPECT_EQ(page.ComboBoxPrinter->ItemIndex(), -1);
    EXPECT_FALSE(page.SpinEditCopies->isVisible());
    EXPECT_TRUE(d.ButtonOK->isEnabled());
}

TEST_F(PagesTest, FirstChoiceOfEachFormat) {
    TDlgEditProp& d = WizardOn(TDlgEditProp::pgOutput);
    TPageOutput& page = *d.PageOutput;
    const TProfileData& data = d.Model().data;

    Choose(*page.ComboBoxFormat, 1);
    EXPECT_TRUE(page.GroupBoxCharSeparated->isVisible());
    EXPECT_EQ(page.EditQuote->text(), "#");
    EXPECT_EQ(page.EditDelimiter->text(), "#####");
    EXPECT_EQ(data.quote, "#");
    EXPECT_EQ(page.FileNameEditFile->Filter, "Character-separated values files *.chr|*.CHR|All files *.*|*.*");
    Retype(page.EditDelimiter, ";");
    Retype(page.EditQuote, "'");
    EXPECT_EQ(data.separator, ";");
    EXPECT_EQ(data.quote, "'");
    // Coming back to the page shows the format again: the user's characters stay.
    d.ButtonBack->click();
    d.ButtonNext->click();
    EXPECT_EQ(page.EditDelimiter->text(), ";");
    EXPECT_EQ(data.quote, "'");
    // Back from another format: the first choice again.
    Choose(*page.ComboBoxFormat, 2);
    EXPECT_FALSE(page.GroupBoxCharSeparated->isVisible());
    Choose(*page.ComboBoxFormat, 1);
    EXPECT_EQ(page.EditQuote->text(), "#");
    EXPECT_EQ(data.separator, "#####");

    Choose(*page.ComboBoxFormat, 5);
    EXPECT_TRUE(page.GroupBoxPaginated->isVisible());
    EXPECT_EQ(page.SpinEditLines->Value(), 60);
    EXPECT_EQ(data.formatNumber, 60);
    EXPECT_EQ(data.quote, "");
    struct Case {
        int format;
        ui::RadioGroup* group;
        int item;
        const char* text;
        const char* filter;
    };
    const Case cases[] = {
        {11, page.RadioGroupExcel, 3, "Microsoft Excel 5.0", "Microsoft Excel 5.0 files *.xls|*.XLS|All files *.*|*.*"},
        {12, page.RadioGroupLotus, 2, "Lotus 1-2-3 WKS", "Lotus 1-2-3 WKS files *.wks|*.WKS|All files *.*|*.*"},
        {13, page.RadioGroupHtml, 0, "HTML 3.0", "HTML 3.0 files *.htm, *.html|*.HTM;*.HTML|All files *.*|*.*"},
    };
    for (const Case& c : cases) {
        Choose(*page.ComboBoxFormat, c.format);
        EXPECT_TRUE(c.group->isVisible()) << c.format;
        EXPECT_EQ(c.group->ItemIndex(), c.item);
        EXPECT_EQ(c.group->Items()[c.item], c.text);
        EXPECT_EQ(data.formatNumber, c.item + 1);
        EXPECT_EQ(page.FileNameEditFile->Filter, c.filter);
    }
    EXPECT_EQ(page.RadioGroupLotus->Items()[1], "Lotus 1--2-3 WK3");
    page.RadioGroupHtml->Button(2)->click();
    EXPECT_EQ(data.formatNumber, 3);
    EXPECT_EQ(page.FileNameEditFile->Filter, "Netscape HTML files *.htm, *.html|*.HTM;*.HTML|All files *.*|*.*");
    Choose(*page.ComboBoxFormat, 11);
    page.RadioGroupExcel->Button(0)->click();
    EXPECT_EQ(data.formatNumber, 1);
    EXPECT_EQ(page.FileNameEditFile->Filter, "Microsoft Excel 2.1 files *.xls|*.XLS|All files *.*|*.*");
}

TEST_F(PagesTest, CharacterButtons) {
    TDlgEditProp& d = WizardOn(TDlgEditProp::pgOutput);
    TPageOutput& page = *d.PageOutput;
    const TProfileData& data = d.Model().data;
    Choose(*page.ComboBoxFormat, 1);
    QString shown;
    for (QPushButton* button : page.ButtonCharacter) shown += button->text();
    EXPECT_EQ(shown, "~!@#$%^&&*-+=(){}[]<>:;\"'");

    // The delimiter box focused: the ampersand goes in once, in place of the selection.
    page.EditDelimiter->setFocus();
    page.EditDelimiter->setSelection(1, 2);
    page.ButtonCharacter[7]->click();
    EXPECT_EQ(page.EditDelimiter->text(), "#&##");
    EXPECT_EQ(data.separator, "#&##");
    EXPECT_TRUE(page.EditDelimiter->hasFocus());
    // Elsewhere: the quote becomes the character.
    page.EditQuote->setFocus();
    page.ButtonCharacter[0]->click();
    EXPECT_EQ(page.EditQuote->text(), "~");
    EXPECT_EQ(data.quote, "~");
    EXPECT_EQ(data.separator, "#&##");
}

TEST_F(PagesTest, NextAndOkFollowTheRequiredTexts) {
    struct Case {
        bool wizard;
        int item;
        const char* box;
        const char* typed;
        bool enabled;
    };
    const Case cases[] = {
        {true, 1, "EditFile", "", false},
        {true, 1, "EditFile", "cards.csv", true},
        {true, 2, "EditApplication", "", false},
        {true, 2, "EditApplication", "/usr/bin/viewer", true},
        {true, 3, "EditMapiTo", "", false},
        {true, 3, "EditMapiCc", "boss@example.com", false},
        {true, 3, "EditMapiTo", "boss@example.com", true},
        {true, 4, "EditVimTo", "boss@example.com", true},
        {true, 4, "EditVimSubject", "Cards", false},
        {true, 5, "EditExchangeFolder", "Inbox", true},
        {true, 5, "EditExchangePassword", "", false},
        {false, 1, "EditFile", "", false},
        {false, 1, "EditFile", "cards.csv", true},
        {false, 3, "EditMapiTo", "boss@example.com", true},
        {false, 5, "EditExchangeProfile", "", false},
    };
    for (const Case& c : cases) {
        TDlgEditProp& d =
            c.wizard ? WizardOn(TDlgEditProp::pgOutput) : PropertiesOn(Profile(Openable()), TDlgEditProp::pgOutput);
        TPageOutput& page = *d.PageOutput;
        page.RadioGroupDestination->Button(c.item)->click();
        const std::string box = c.box;
        QLineEdit* edit = box == "EditFile"          ? page.FileNameEditFile->Edit()
                          : box == "EditApplication" ? page.FileNameEditApplication->Edit()
                                                     : page.findChild<QLineEdit*>(c.box);
        ASSERT_NE(edit, nullptr) << c.box;
        Retype(edit, c.typed);
        QPushButton* go = c.wizard ? d.ButtonNext : d.ButtonOK;
        QPushButton* other = c.wizard ? d.ButtonOK : d.ButtonNext;
        EXPECT_EQ(go->isEnabled(), c.enabled) << c.wizard << " " << c.item << " " << c.box << " '" << c.typed << "'";
        EXPECT_FALSE(other->isEnabled());
        d.Hide();
    }
    // The Exchange texts together when the page is shown: the password is typed every time.
    TDlgEditProp& d = WizardOn(TDlgEditProp::pgOutput);
    TPageOutput& page = *d.PageOutput;
    page.RadioGroupDestination->Button(5)->click();
    Retype(page.EditExchangeProfile, "MS");
    Retype(page.EditExchangeFolder, "Inbox");
    d.ButtonBack->click();
    d.ButtonNext->click();
    EXPECT_FALSE(d.ButtonNext->isEnabled());
    Retype(page.EditExchangePassword, "secret");
    EXPECT_EQ(d.Model().data.exchangePassword, "secret");
    d.ButtonBack->click();
    d.ButtonNext->click();
    EXPECT_TRUE(d.ButtonNext->isEnabled());
    EXPECT_EQ(page.EditExchangePassword->text(), "secret");
}

TEST_F(PagesTest, AnApplicationProfileKeepsItsFileName) {
    Properties p = Openable();
    p[prop::kDestination] = {"2"};
    p[prop::kFileName] = {"cards.csv"};
    p[prop::kFileFormat] = {"2"};
    p[prop::kApplication] = {"/usr/bin/viewer"};
    TDlgEditProp& d = PropertiesOn(Profile(p), TDlgEditProp::pgOutput);
    TPageOutput& page = *d.PageOutput;
    EXPECT_EQ(page.FileNameEditFile->FileName(), "cards.csv");
    EXPECT_EQ(page.FileNameEditApplication->FileName(), "/usr/bin/viewer");
    EXPECT_EQ(d.Model().data.fileName, "cards.csv");
    EXPECT_EQ(page.ComboBoxFormat->Text(), "Comma-separated values (CSV)");
    EXPECT_TRUE(d.ButtonOK->isEnabled());
}

}  // namespace
}  // namespace reports
