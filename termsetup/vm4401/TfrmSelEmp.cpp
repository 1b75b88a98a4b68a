/*
 * Shows every EMP_MASTER row as one fixed-pitch line in a list under four clickable column
 * captions, and returns the chosen line's employee number. A click on a caption switches tbTable1
 * to that caption's index, bolds the caption and refills the list, so the table's index order
 * becomes the list's order. Showing the dialog sorts by the first caption, which is what first
 * fills the list from the table FormCreate opened. OK or a double click closes the dialog only
 * when a line is selected.
 */
#include "termsetup/vm4401/TfrmSelEmp.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/rtl/StringUtils.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/controls/ListBox.h"
#include "shared/TermUtils.h"
#include "termsetup/vm4401/FixedPitchFont.h"

namespace termsetup {

namespace {

// Each label's index of EMP_MASTER.
constexpr const char* kIndexes[] = {" 0 - EmpNo", " 1 - BagId", " 3 - LstName", " 2 - FstName"};

}  // namespace

// Each field is padded to its column width and separated by one blank, so each column starts under
// its caption; a badge of "5" reads 000000005.
std::string EmployeeLine(const std::string& empNo, const std::string& bagId, const std::string& lstName,
                         const std::string& fstName) {
    using shared::PadString;
    return PadString(empNo, 10, ' ', shared::kPadRight) + " " + PadString(bagId, 9, '0', shared::kPadLeft) + " " +
           PadString(lstName, 20, ' ', shared::kPadRight) + " " + PadString(fstName, 15, ' ', shared::kPadRight);
}

TfrmSelEmp::TfrmSelEmp(QWidget* owner) : ui::TForm(owner) {
    SetClassName("TfrmSelEmp");
    SetCaption("Select Employee");
    SetBorderStyle(ui::bsDialog);
    tbTable1.SetDatabaseName("Time & Attendance");
    tbTable1.SetTableName("EMP_MASTER");
    tbTable1.SetIndexName(kIndexes[0]);

    ListBox1 = new ui::ListBox(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setFont(FixedPitchFont());
    // A double click goes through Button1Click, so it gets the same check for an empty selection
    // as OK.
    ListBox1->OnDblClick = [this] { ListBox1DblClick(); };
    // The labels stand over the columns of the lines: their widths are the columns' in the list's font.
    const QFontMetrics metrics = ListBox1->fontMetrics();
    // In a fixed-pitch font every character has the same advance, so this gives the pixel width of
    // that many character columns.
    auto columns = [&metrics](int characters) {
        return metrics.horizontalAdvance(QString(characters, QLatin1Char('W')));
    };
    // Sixty columns leave room for the padded line, plus 24 pixels of margin.
    ListBox1->setMinimumSize(columns(60) + 24, 240);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(0);
    // Shifts the captions past the list's frame so they start over the text of the rows.
    heading->addSpacing(ListBox1->frameWidth() + 2);
    const char* captions[] = {"Employee ID", "Badge ID", "Last Name", "First Name"};
    // Each width is its column's padding in EmployeeLine plus the blank after it, e.g. 11 = 10 + 1
    // for the employee number.
    const int widths[] = {11, 10, 21, 16};
    for (int i = 0; i < 4; ++i) {
        labels_[i] = new QLabel(QString::fromLatin1(captions[i]), this);
        labels_[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        labels_[i]->setCursor(Qt::PointingHandCursor);
        // A caption wider than its column (in bold) keeps its whole text.
        QFont bold = labels_[i]->font();
        bold.setBold(true);
        // Measured in bold because SortBy bolds the current caption, so a caption keeps its width
        // when it is chosen.
        const int captionWidth = QFontMetrics(bold).horizontalAdvance(labels_[i]->text()) + 8;
        labels_[i]->setFixedWidth(std::max(columns(widths[i]), captionWidth));
        // Clicks on the captions reach eventFilter, which tells the four apart by widget.
        labels_[i]->installEventFilter(this);
        heading->addWidget(labels_[i]);
    }
    heading->addStretch();
    Label1 = labels_[0];
    Label2 = labels_[1];
    Label3 = labels_[2];
    Label4 = labels_[3];

    const ui::TDialogButtons buttons = ui::CreateDialogButtons(*this, {.okName = "Button1", .cancelName = "Button2"});
    Button1 = buttons.ok;
    Button2 = buttons.cancel;
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(ListBox1);
    layout->addLayout(buttons.Row());
}

TfrmSelEmp::~TfrmSelEmp() = default;

void TfrmSelEmp::FormCreate() { tbTable1.Open(); }

void TfrmSelEmp::FormDestroy() {
    // Guarded by Active, so a table that is not open is not closed.
    if (tbTable1.Active()) tbTable1.Close();
}

void TfrmSelEmp::FormShow() { Label1Click(); }

bool TfrmSelEmp::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release on one of the four captions is handled and consumed; every other
    // event goes to the base form.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int i = 0; i < 4; ++i)
            if (watched == labels_[i]) {
                SortBy(i);
                return true;
            }
    }
    return ui::TForm::eventFilter(watched, event);
}

void TfrmSelEmp::SortBy(int column) {
    // Captions map to indexes by position: Last Name uses index 3 and First Name index 2.
    tbTable1.SetIndexName(kIndexes[column]);
    for (int i = 0; i < 4; ++i) {
        QFont font = labels_[i]->font();
        font.setBold(i == column);
        labels_[i]->setFont(font);
    }
    FillEmployeeList();
}

void TfrmSelEmp::FillEmployeeList() {
    ListBox1->Clear();
    // Walks the whole table from First, so inactive employees are listed as well.
    for (tbTable1.First(); !tbTable1.Eof(); tbTable1.Next())
        ListBox1->AddItem(QString::fromStdString(
            EmployeeLine(tbTable1.FieldByName("EmpNo")->AsString(), tbTable1.FieldByName("BagId")->AsString(),
                         tbTable1.FieldByName("LstName")->AsString(), tbTable1.FieldByName("FstName")->AsString())));
}

std::string TfrmSelEmp::SelectedEmpNo() const {
    const int index = ListBox1->ItemIndex();
    if (index < 0) return {};
    const std::string line = rtl::Trim(ListBox1->Items(index).toStdString());
    // Trim drops the leading blanks, and the padding puts the first remaining blank right after
    // the employee number; a line with no blank makes find return npos, and substr then returns
    // the whole line.
    return line.substr(0, line.find(' '));
}

void TfrmSelEmp::Button1Click() {
    if (ListBox1->ItemIndex() < 0) {
        shared::WarningBox("Must select an employee");
        return;
    }
    // Closes the modal dialog as accepted; SelectedEmpNo then reads the same selection.
    SetModalResult(ui::mrOk);
}

}  // namespace termsetup
