// The default font against the class library's metrics, the stock sizes it must fill, and the check that
// finds cut captions on a form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <any>
#include <functional>
#include <memory>

#include "platform/rtl/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/CaptionCheck.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/TableGrid.h"

namespace ui {
namespace {

// The class library's default font, 8 points at 96 dots per inch: line height and average character
// width (its dialog base units).
constexpr int kLineHeight = 13;
constexpr double kAverageWidth = 6;

// The default font is 8 points at 96 dots per inch, which is 8 * 96 / 72 = 10.67 pixels, rounded
// to the 11 checked here.
TEST(DefaultFontTest, IsInstalledAndMatchesTheClassLibraryDefaultWithinAPixel) {
    const QFont font = QApplication::font();
    EXPECT_EQ(font, TApplication::DefaultFont());
    EXPECT_TRUE(QFontInfo(font).exactMatch()) << QFontInfo(font).family().toStdString() << " is not installed";
    EXPECT_EQ(11, QFontInfo(font).pixelSize());
    const QFontMetricsF metrics(font);
    EXPECT_NEAR(kLineHeight, metrics.height(), 1.0);
    // The average advance over the 52 letters of both alphabets is compared with 6 pixels, within
    // one pixel.
    EXPECT_NEAR(kAverageWidth, metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52,
                1.0);
    // Every widget starts with it, and every machine draws with the same style.
    QPushButton button("&Cancel");
    EXPECT_EQ(QFontInfo(button.font()).family(), QFontInfo(font).family());
    // The application style must be TFormStyle, checked by dynamic_cast.
    EXPECT_NE(nullptr, dynamic_cast<TFormStyle*>(QApplication::style()));
}

// When a face is missing, font matching must pick the listed Liberation family. When the face
// itself is installed, its case is skipped.
TEST(DefaultFontTest, NamedFacesMapToInstalledMetricCompatibleOnes) {
    struct Case {
        const char* face;
        const char* installed;
    };
    for (const Case& c : {Case{"Times New Roman", "Liberation Serif"}, Case{"Arial", "Liberation Sans"},
                          Case{"Courier New", "Liberation Mono"}, Case{"MS Sans Serif", "Liberation Sans"}}) {
        QFont font(c.face);
        font.setPointSize(10);
        const QFontInfo info(font);
        // The face itself, where a machine has it, has the same metrics as its counterpart.
        if (info.family() != c.face) {
            EXPECT_EQ(c.installed, info.family().toStdString()) << c.face;
        }
    }
}

TEST(DefaultFontTest, AGroupBoxCaptionStandsOnTheFrameLine) {
    QGroupBox box("Policy Dates");
    box.resize(185, 60);
    // The caption height comes from the box's own font, so the checks below follow whatever font
    // the box has.
    const int captionHeight = QFontMetrics(box.font()).height();
    // The contents start right under the caption, as in a group box of the class library.
    EXPECT_EQ(captionHeight + 1, box.contentsRect().top());
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect frame = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, &box);
    const QRect label = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    // The frame line sits at half the caption height, and the label straddles it: its top is above
    // the line and its bottom below.
    EXPECT_EQ(captionHeight / 2, frame.top());
    EXPECT_LT(label.top(), frame.top());
    EXPECT_GT(label.bottom(), frame.top());
    // A box is as wide as its caption needs, not more.
    EXPECT_LE(box.minimumSizeHint().width(), 6 + QFontMetrics(box.font()).horizontalAdvance("Policy Dates") + 4 + 4);
}

// A form of fixed-size controls, as the forms are laid out: each built by a case at its own place.
struct Control {
    // The name printed with a failed expectation.
    const char* what;
    // Creates the control as a child of the form it is given and returns it.
    std::function<QWidget*(QWidget& form)> build;
};

// Every control is placed at (8, 8) in the size the case gives. The widget is returned so a case
// can build and place it in one expression.
QWidget* Placed(QWidget* w, int width, int height) {
    w->setGeometry(8, 8, width, height);
    return w;
}

// A 2 x 2 grid with row 0 locked. Only cell (0, 0) gets the heading text, and column 0 is set to
// the width under test, so the width alone decides whether the heading fits.
TableGrid* HeadingGrid(QWidget& form, int colWidth, const QString& heading) {
    auto* grid = new TableGrid(&form);
    grid->setGeometry(8, 8, 200, 60);
    grid->SetRowCount(2);
    grid->SetColCount(2);
    grid->SetLockedRows(1);
    grid->SetDefaultRowHeight(18);
    grid->SetColWidth(0, colWidth);
    grid->OnGetCellData = [heading](int row, int col, std::any& data) {
        // Every other cell leaves data untouched.
        if (row == 0 && col == 0) data = heading;
    };
    return grid;
}

// Builds one case on its own 300 x 120 form. The grab must come before CutCaptions so that the
// grids have painted their headings.
std::vector<TCutCaption> Check(const Control& control) {
    QWidget form;
    form.resize(300, 120);
    control.build(form);
    form.grab();  // the grids paint their headings
    return CutCaptions(form);
}

TEST(CaptionCheckTest, TheClassLibrarysStockSizesShowTheirTextsWhole) {
    const Control cases[] = {
        {"button 75 x 25", [](QWidget& f) { return Placed(new QPushButton("&Cancel", &f), 75, 25); }},
        {"button 75 x 25, longest stock caption",
         [](QWidget& f) { return Placed(new QPushButton("&Ignore All", &f), 75, 25); }},
        {"label of the default height", [](QWidget& f) { return Placed(new QLabel("Employee Number", &f), 100, 13); }},
        {"check box 97 x 17", [](QWidget& f) { return Placed(new QCheckBox("Never Expires", &f), 97, 17); }},
        {"radio button 113 x 17", [](QWidget& f) { return Placed(new QRadioButton("&Hours Worked", &f), 113, 17); }},
        {"group box 185 x 105",
         [](QWidget& f) { return Placed(new QGroupBox("How to Record Accrued Credits", &f), 185, 105); }},
        {"grid column 64 with an employee number", [](QWidget& f) { return HeadingGrid(f, 64, "0000012345"); }},
    };
    // An empty description means no cut caption was found for that stock size.
    for (const Control& c : cases) EXPECT_EQ("", DescribeCutCaptions(Check(c))) << c.what;
    // A grid's data cell starts its text two pixels in; the grid line takes the last pixel.
    EXPECT_LE(2 + QFontMetrics(QApplication::font()).horizontalAdvance("0000012345"), 64 - 1);
}

// Each case is built to cut exactly one caption. The report must name that control's class and its
// text.
TEST(CaptionCheckTest, FindsEveryKindOfCutCaption) {
    struct Cut {
        Control control;
        const char* name;
        const char* text;
    };
    // In the group box case the caption ends in a space that the expected text lacks, so the
    // report carries the trimmed caption.
    const Cut cases[] = {
        {{"button", [](QWidget& f) { return Placed(new QPushButton("&Recalculate all", &f), 60, 25); }},
         "QPushButton",
         "&Recalculate all"},
        {{"label", [](QWidget& f) { return Placed(new QLabel("Employee Number", &f), 60, 13); }},
         "QLabel",
         "Employee Number"},
        {{"label too low", [](QWidget& f) { return Placed(new QLabel("Hours", &f), 60, 6); }}, "QLabel", "Hours"},
        {{"wrapped label",
          [](QWidget& f) {
              auto* label = new QLabel("Hours to award for each rule period", &f);
              label->setWordWrap(true);
              // Word wrap is on, but the height of 13 holds only one line, so the rest of the text
              // is cut.
              return Placed(label, 70, 13);
          }},
         "QLabel",
         "Hours to award for each rule period"},
        {{"check box", [](QWidget& f) { return Placed(new QCheckBox("Never Expires", &f), 60, 17); }},
         "QCheckBox",
         "Never Expires"},
        {{"radio button", [](QWidget& f) { return Placed(new QRadioButton("Hours Worked", &f), 60, 17); }},
         "QRadioButton",
         "Hours Worked"},
        {{"group box",
          [](QWidget& f) { return Placed(new QGroupBox("When To award - Awarding Strategy ", &f), 120, 60); }},
         "QGroupBox",
         "When To award - Awarding Strategy"},
        {{"header",
          [](QWidget& f) {
              auto* tree = new QTreeWidget(&f);
              tree->setHeaderLabels({"Max Carry Over", "Award"});
              // Section 0 is narrowed to 40 pixels, too narrow for "Max Carry Over".
              tree->header()->resizeSection(0, 40);
              return Placed(tree, 200, 80);
          }},
         "QHeaderView",
         "Max Carry Over"},
        {{"grid heading", [](QWidget& f) { return HeadingGrid(f, 30, "From Interval"); }},
         "ui::TableGrid",
         "From Interval"},
        {{"covered by a later sibling",
          [](QWidget& f) {
              // The line edit is created later at x 50 and overlaps the check box, which spans x 8
              // to 128, so the check box's caption is reported as covered.
              auto* box = Placed(new QCheckBox("Never Expires", &f), 120, 17);
              (new QLineEdit(&f))->setGeometry(50, 8, 80, 21);
              return box;
          }},
         "QCheckBox",
         "Never Expires"},
        {{"cut by its parent",
          [](QWidget& f) {
              // The panel is 50 x 30 and its label is 120 wide, so the parent clips the label.
              auto* panel = Placed(new QWidget(&f), 50, 30);
              (new QLabel("Van der Berg", panel))->setGeometry(0, 0, 120, 13);
              return panel;
          }},
         "QLabel",
         "Van der Berg"},
    };
    for (const Cut& c : cases) {
        const auto cuts = Check(c.control);
        // ASSERT_EQ guards the cuts[0] reads below. If it fails, the test stops there and later
        // cases do not run.
        ASSERT_EQ(1u, cuts.size()) << c.control.what << ": " << DescribeCutCaptions(cuts);
        EXPECT_EQ(c.name, cuts[0].Control) << c.control.what;
        EXPECT_EQ(c.text, cuts[0].Text) << c.control.what;
    }
}

// A hidden control is not reported, and KeepCutCaption stops a control being reported. For the
// grid, the kept caption text is named.
TEST(CaptionCheckTest, HiddenControlsAndKeptCaptionsAreNotReported) {
    QWidget form;
    form.resize(300, 120);
    auto* hidden = new QLabel("Employee Number", &form);
    hidden->setGeometry(0, 0, 30, 13);
    hidden->hide();
    auto* kept = new QCheckBox("Include Inactive Employees", &form);
    kept->setGeometry(0, 20, 60, 17);
    KeepCutCaption(*kept);
    auto* grid = HeadingGrid(form, 30, "From Interval");
    grid->move(0, 40);
    KeepCutCaption(*grid, "From Interval");
    form.grab();
    EXPECT_EQ("", DescribeCutCaptions(CutCaptions(form)));

    // Keeping holds only for the caption it was given. With new text the check box counts again,
    // while the hidden label and the kept grid stay quiet, so the count is one.
    kept->setText("Include Terminated Employees");  // a caption that is not the kept one
    EXPECT_EQ(1u, CutCaptions(form).size());
}

TEST(CaptionCheckTest, AScreenshotWithACutCaptionIsSavedAndThenRefused) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The saved value is put back at the end so later tests see the folder they started with.
    const QByteArray saved = qgetenv("HORALIS_SCREENSHOTS");
    qputenv("HORALIS_SCREENSHOTS", folder.path().toUtf8());
    QWidget form;
    form.resize(200, 60);
    auto* button = new QPushButton("&Recalculate all", &form);
    button->setObjectName("btnRecalc");
    button->setGeometry(8, 8, 60, 25);
    try {
        SaveScreenshot(form, "cut");
        // Reached only if SaveScreenshot did not throw on the cut button.
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& error) {
        // The message must carry the object name and the quoted caption.
        EXPECT_NE(std::string(error.what()).find("btnRecalc \"&Recalculate all\" needs"), std::string::npos)
            << error.what();
    }
    // The picture is written even though the save throws for the cut caption.
    EXPECT_TRUE(QFile::exists(folder.path() + "/cut.png"));
    // At 120 pixels wide the button shows its caption whole, so the next save must not throw.
    button->setGeometry(8, 8, 120, 25);
    EXPECT_NO_THROW(SaveScreenshot(form, "whole"));
    qputenv("HORALIS_SCREENSHOTS", saved);
}

}  // namespace
}  // namespace ui
