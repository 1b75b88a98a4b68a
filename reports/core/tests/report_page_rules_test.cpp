// The rules of the information, sort and output pages without widgets: the move buttons of the labour and
// sort lists, the sort slots following the Selected list, the first choice of each file format, the save
// dialog's filters, and the texts a destination needs.
#include <gtest/gtest.h>

#include "reports/core/DataModule.h"
#include "reports/core/ReportPageRules.h"
#include "reports/core/tests/RunFixture.h"

namespace reports {
namespace {

struct ButtonsCase {
    const char* what;
    TListState available, selected;
    TChooserFocus focus;
    TMoveButtons labour, sort;
};

TEST(ReportPageRules, MoveButtonsOfTheLabourAndSortLists) {
    constexpr TChooserFocus kAvailable = TChooserFocus::Available, kSelected = TChooserFocus::Selected,
                            kNone = TChooserFocus::None;
    const ButtonsCase cases[] = {
        // Include: labour needs a current item, sort only a focused Available with room in Selected.
        {"available focused, current",
         {3, 0},
         {0, -1},
         kAvailable,
         {true, false, false, false},
         {true, false, false, false}},
        {"available focused, no current", {3, -1}, {0, -1}, kAvailable, {}, {true, false, false, false}},
        {"nothing focused", {3, 1}, {3, 1}, kNone, {}, {}},
        {"sort full", {4, 0}, {3, -1}, kAvailable, {true, false, false, false}, {}},
        {"two chosen", {4, 0}, {2, -1}, kAvailable, {true, false, false, false}, {true, false, false, false}},
        // Exclude: labour needs a current item in Selected, sort a focused non-empty Selected.
        {"selected focused, no current", {2, 0}, {2, -1}, kSelected, {}, {false, true, false, false}},
        {"first of three", {2, 0}, {3, 0}, kSelected, {false, true, false, true}, {false, true, false, true}},
        {"middle of three", {2, 0}, {3, 1}, kSelected, {false, true, true, true}, {false, true, true, true}},
        {"last of three", {2, 0}, {3, 2}, kSelected, {false, true, true, false}, {false, true, true, false}},
        {"only one", {2, 0}, {1, 0}, kSelected, {false, true, false, false}, {false, true, false, false}},
        {"Available focused", {2, 0}, {3, 1}, kAvailable, {true, false, false, false}, {}},
        {"both empty", {0, -1}, {0, -1}, kAvailable, {}, {}},
    };
    for (const ButtonsCase& c : cases) {
        EXPECT_EQ(LabourListButtons(c.available, c.selected, c.focus), c.labour) << c.what;
        EXPECT_EQ(SortListButtons(c.available, c.selected, c.focus), c.sort) << c.what;
    }
}

class SortSlotsTest : public testing::RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        BuildFieldCatalogue(Running().tbTableUSER_DEFINED_NAMES);
    }
};

TEST_F(SortSlotsTest, SlotsFollowTheInformationFields) {
    TProfileData data;
    data.infoFields = {{"Cost Center", 1}, {"Department", 2}, {"Hire Date", 9}};
    data.sorts = {TSortSlot{9, 1, 1, 0, 1}, TSortSlot{5, 0, 0, 1, 0}, TSortSlot{0, 1, 0, 0, 0}};
    data.sortCount = 3;
    // Pay Class (5) is no information field: dropped, Full Name moves up.
    CodedList selected = FillSortSlots(data);
    EXPECT_EQ(selected, (CodedList{{"Hire Date", 9}, {"Full Name", 0}}));
    EXPECT_EQ(data.sortCount, 2);
    EXPECT_EQ(data.sorts[1], (TSortSlot{0, 1, 0, 0, 0}));
    EXPECT_EQ(data.sorts[2], TSortSlot{});

    // Detail to short drops Hire Date from the information fields: its slot goes at the next fill.
    data.infoFields.pop_back();
    selected = FillSortSlots(data);
    EXPECT_EQ(selected, (CodedList{{"Full Name", 0}}));
    EXPECT_EQ(data.sorts[0], (TSortSlot{0, 1, 0, 0, 0}));
    EXPECT_EQ(data.sortCount, 1);
}

TEST(ReportPageRules, IncludeExcludeAndExchangeSortSlots) {
    TProfileData data;
    IncludeSortField(data, 1);
    data.sorts[0].order = 1;
    IncludeSortField(data, 2);
    data.sorts[1] = {2, 0, 1, 1, 0};
    IncludeSortField(data, 0);
    data.sorts[2] = {0, 1, 0, 1, 1};
    IncludeSortField(data, 4);  // a fourth has no slot
    ASSERT_EQ(data.sortCount, 3);
    EXPECT_EQ(data.sorts[2].code, 0);

    // The second down: every value changes place with the third's, the page break included.
    ExchangeSortFields(data, 1, 2);
    EXPECT_EQ(data.sorts[1], (TSortSlot{0, 1, 0, 1, 1}));
    EXPECT_EQ(data.sorts[2], (TSortSlot{2, 0, 1, 1, 0}));

    // Excluding the first: the others move up with their settings, the last slot is emptied.
    ExcludeSortField(data, 0);
    EXPECT_EQ(data.sortCount, 2);
    EXPECT_EQ(data.sorts[0], (TSortSlot{0, 1, 0, 1, 1}));
    EXPECT_EQ(data.sorts[1], (TSortSlot{2, 0, 1, 1, 0}));
    EXPECT_EQ(data.sorts[2], TSortSlot{});
    ExcludeSortField(data, 2);  // no field there
    EXPECT_EQ(data.sortCount, 2);
    IncludeSortField(data, 7);
    EXPECT_EQ(data.sorts[2], (TSortSlot{7, 0, 0, 0, 0}));
}

TEST(ReportPageRules, FirstChoiceOfEachFormat) {
    struct Case {
        int format, previous;
        const char* quote;
        const char* separator;
        int number;
    };
    // The model holds quote "'", separator ";;" and number 2 before each choice.
    const Case cases[] = {
        {1, 10, "#", "#####", 2},  // chosen anew
        {1, 1, "'", ";;", 2},      // chosen again: the user's characters stay
        {5, 1, "", "", 60},       {5, 5, "", "", 2},   {11, 2, "", "", 4},  {11, 11, "", "", 2},
        {12, 11, "", "", 3},      {13, 12, "", "", 1}, {13, 13, "", "", 2}, {2, 1, "'", ";;", 2},
    };
    for (const Case& c : cases) {
        TProfileData data;
        data.fileFormat = c.previous;
        data.quote = "'";
        data.separator = ";;";
        data.formatNumber = 2;
        ChooseFileFormat(data, c.format, c.previous);
        EXPECT_EQ(data.fileFormat, c.format);
        EXPECT_EQ(data.quote, c.quote) << c.format << " after " << c.previous;
        EXPECT_EQ(data.separator, c.separator) << c.format << " after " << c.previous;
        EXPECT_EQ(data.formatNumber, c.number) << c.format << " after " << c.previous;
    }
}

TEST(ReportPageRules, SaveDialogFilters) {
    EXPECT_EQ(FileFormatFilter(0, 0), "Tab-separated values files *.tsv|*.TSV|All files *.*|*.*");
    EXPECT_EQ(FileFormatFilter(2, 0), "Comma-separated values files *.csv|*.CSV|All files *.*|*.*");
    EXPECT_EQ(FileFormatFilter(5, 60), "Text files *.txt|*.TXT|All files *.*|*.*");
    EXPECT_EQ(FileFormatFilter(10, 0), "Microsoft Word files *.doc|*.DOC|All files *.*|*.*");
    EXPECT_EQ(FileFormatFilter(11, 4), "Microsoft Excel 5.0 files *.xls|*.XLS|All files *.*|*.*");
    EXPECT_EQ(FileFormatFilter(12, 2), "Lotus 1--2-3 WK3 files *.wk3|*.WK3|All files *.*|*.*");
    EXPECT_EQ(FileFormatFilter(12, 3), "Lotus 1-2-3 WKS files *.wks|*.WKS|All files *.*|*.*");
    EXPECT_EQ(FileFormatFilter(13, 1), "HTML 3.0 files *.htm, *.html|*.HTM;*.HTML|All files *.*|*.*");
    EXPECT_EQ(FileFormatFilter(11, 0), "");
    EXPECT_EQ(FileFormatFilter(13, 4), "");
}

TEST(ReportPageRules, TextsTheDestinationNeeds) {
    struct Case {
        int destination, kind;
        const char *file, *application, *to, *profile, *folder, *password;
        bool given;
    };
    const Case cases[] = {
        {0, 0, "", "", "", "", "", "", true},          {1, 0, "out.csv", "", "", "", "", "", true},
        {1, 0, "", "app", "x@y", "", "", "", false},   {2, 0, "out.csv", "", "", "", "", "", false},
        {2, 0, "", "/bin/app", "", "", "", "", false}, {2, 0, "out.csv", "/bin/app", "", "", "", "", true},
        {3, 0, "", "", "x@y", "", "", "", true},       {3, 1, "out.csv", "", "", "", "", "", false},
        {3, 1, "", "", "x@y", "", "", "", true},       {3, 2, "", "", "x@y", "MS", "Inbox", "", false},
        {3, 2, "", "", "", "MS", "", "secret", false}, {3, 2, "", "", "", "MS", "Inbox", "secret", true},
    };
    for (const Case& c : cases) {
        TProfileData data;
        data.destination = c.destination;
        data.mailKind = c.kind;
        data.fileName = c.file;
        data.application = c.application;
        data.mailTo = c.to;
        data.exchangeProfile = c.profile;
        data.exchangeFolder = c.folder;
        data.exchangePassword = c.password;
        EXPECT_EQ(DestinationTextsGiven(data), c.given) << c.destination << "/" << c.kind << " " << c.file << " "
                                                        << c.application << " " << c.to << " " << c.profile;
    }
    EXPECT_TRUE(TextsGiven({}));
    EXPECT_FALSE(TextsGiven({"a", ""}));
}

}  // namespace
}  // namespace reports
