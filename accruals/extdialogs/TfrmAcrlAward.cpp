/*
 * Builds and runs the hours-to-award window over the data module's award table: a read-only grid
 * with a navigator, a pop-up menu for add, edit and delete, and the By Date / By Hours worked
 * choice. One loop over kColumns builds both the grid columns and the captions above them, so
 * index i means the same column in the grid, in titles_ and in kColumns. SetHoursColumns relies on
 * that. FormShow opens the table and decides whether the choice is shown. FormActivate reads the
 * current entry's AWDRuleType to lock the choice. The commands open TfrmAddAward or TfrmEditAward
 * modally, then lock or unlock the choice.
 */
#include "accruals/extdialogs/TfrmAcrlAward.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AccrualFrame.h"
#include "accruals/extdialogs/AwardEditMark.h"
#include "accruals/extdialogs/TfrmAddAward.h"
#include "accruals/extdialogs/TfrmEditAward.h"
#include "platform/db/TField.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/dbcontrols/TDBGrid.h"
#include "platform/ui/dbcontrols/TDBNavigator.h"

namespace accruals {
namespace {

// The grid's columns, left to right; the hours columns stand in the places of the two dates.
struct AwardColumn {
    const char* field;
    const char* title;
    int width;
    // kBoth columns are always visible. kDate columns show only in date mode, and kHours columns
    // only in hours mode.
    enum Kind { kBoth, kDate, kHours } kind;
};
constexpr AwardColumn kColumns[] = {
    {"AWDUserDate", "User Date", 90, AwardColumn::kBoth},
    {"AWDStartDateReq", "REQ", 36, AwardColumn::kBoth},
    {"AWDStartDate", "Start Date", 80, AwardColumn::kDate},
    {"AWDBegHoursInterval", "Begin Hours", 80, AwardColumn::kHours},
    {"AWDConnector", "Connector", 66, AwardColumn::kBoth},
    {"AWDEndDateReq", "REQ", 36, AwardColumn::kBoth},
    {"AWDEndDate", "End Date", 80, AwardColumn::kDate},
    {"AWDEndHoursInterval", "End Hours", 80, AwardColumn::kHours},
    {"AWDHoursToAward", "Award", 60, AwardColumn::kBoth},
};
// Width of the grid's indicator column. The caption row starts with this much space plus 2, so the
// first caption sits over the first data column.
constexpr int kIndicatorWidth = 12;
// Rows the grid shows at its minimum height, at 20 pixels a row plus 4: 8 × 20 + 4 = 164.
constexpr int kGridRows = 8;

}  // namespace

TfrmAcrlAward::TfrmAcrlAward(TAccrualDataModule& dataModule, AccrualFrame& frame, QWidget* owner)
    : ui::TForm(owner), dm_(dataModule), frame_(frame) {
    SetClassName("TfrmAcrlAward");
    SetCaption("Hours to Award");
    SetBorderStyle(ui::bsDialog);

    edtPolicy = new QLineEdit(this);
    edtPolicy->setReadOnly(true);
    edtPayCode = new QLineEdit(this);
    edtPayCode->setReadOnly(true);
    edtPayCode->setMaximumWidth(60);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel("Policy", this));
    header->addWidget(edtPolicy, 1);
    header->addWidget(new QLabel("PayCode", this));
    header->addWidget(edtPayCode);

    gbOptions = new QGroupBox("Options", this);
    rbByDate = new QRadioButton("By Date", gbOptions);
    rbByHours = new QRadioButton("By Hours worked", gbOptions);
    rbByDate->setChecked(true);
    auto* options = new QHBoxLayout(gbOptions);
    options->addWidget(rbByDate);
    options->addWidget(rbByHours);
    options->addStretch();

    // Captions over the columns, so that the "User Date" caption can be shown disabled.
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    titleRow->addSpacing(kIndicatorWidth + 2);
    dbgAwards = new ui::TDBGrid(this);
    dbgAwards->SetOptions(ui::dgIndicator | ui::dgRowSelect | ui::dgAlwaysShowSelection);
    dbgAwards->SetReadOnly(true);
    // Grid column i and titles_[i] are made together from kColumns[i], in the same order.
    for (const AwardColumn& c : kColumns) {
        dbgAwards->Columns().Add(c.field, c.title, c.width);
        auto* title = new QLabel(c.title, this);
        title->setFixedWidth(c.width + 1);
        titleRow->addWidget(title);
        titles_.push_back(title);
    }
    titleRow->addStretch();
    // The first column is AWDUserDate, so its caption is the label that FormActivate greys out and
    // restores.
    lblUserDate = titles_.front();
    dbgAwards->SetDataSource(&dm_.dsHoursToAward);
    dbgAwards->setMinimumHeight(kGridRows * 20 + 4);
    dbgAwards->setMinimumWidth(kIndicatorWidth + 600);

    nvAwards = new ui::TDBNavigator(this);
    nvAwards->SetVisibleButtons(ui::NavButtons({ui::nbFirst, ui::nbPrior, ui::nbNext, ui::nbLast}));
    nvAwards->SetDataSource(&dm_.dsHoursToAward);

    pmAwards = std::make_unique<ui::PopupMenu>();
    AddHoursToAward1 = pmAwards->Items().Add("&Add Hours To Award");
    EditHoursToAward1 = pmAwards->Items().Add("&Edit Hours To Award");
    DeleteHoursToAward1 = pmAwards->Items().Add("&Delete Hours To Award");
    // Each command runs inside ui::Guard, as does the grid's double click that opens the edit
    // dialog.
    AddHoursToAward1->OnClick = [this](ui::MenuItem&) { ui::Guard([this] { AddHoursToAward1Click(); }); };
    EditHoursToAward1->OnClick = [this](ui::MenuItem&) { ui::Guard([this] { EditHoursToAward1Click(); }); };
    DeleteHoursToAward1->OnClick = [this](ui::MenuItem&) { ui::Guard([this] { DeleteHoursToAward1Click(); }); };
    pmAwards->AttachTo(dbgAwards);
    dbgAwards->OnDblClick = [this] { ui::Guard([this] { EditHoursToAward1Click(); }); };

    ui::Connect(rbByDate, &QRadioButton::clicked, this, &TfrmAcrlAward::rbByDateClick);
    ui::Connect(rbByHours, &QRadioButton::clicked, this, &TfrmAcrlAward::rbByHoursClick);

    btnClose = new QPushButton("Close", this);
    ui::Connect(btnClose, &QPushButton::clicked, this, [this] { Close(); });
    SetCancelButton(btnClose);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(nvAwards);
    bottom->addStretch();
    bottom->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(gbOptions);
    layout->addLayout(titleRow);
    layout->addWidget(dbgAwards);
    layout->addLayout(bottom);
    // The window starts in date mode to match rbByDate being checked: both date columns are shown
    // and both hours columns hidden.
    SetHoursColumns(false);
}

TfrmAcrlAward::~TfrmAcrlAward() = default;

void TfrmAcrlAward::SetHoursColumns(bool shown) {
    hoursColumns_ = shown;
    // Example: shown = true hides Start Date and End Date and shows Begin Hours and End Hours,
    // each with its caption. kBoth columns are never touched.
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
        if (kColumns[i].kind == AwardColumn::kBoth) continue;
        const bool visible = (kColumns[i].kind == AwardColumn::kHours) == shown;
        dbgAwards->Columns()[i].SetVisible(visible);
        titles_[i]->setVisible(visible);
    }
    // The captions follow their columns at once, not at the next pass of the event loop.
    if (layout()) layout()->activate();
}

bool TfrmAcrlAward::HasEntries() const { return !dm_.tblHoursToAward.IsEmpty(); }

void TfrmAcrlAward::FormShow() {
    // The table is opened here only if it is not already active.
    if (!dm_.tblHoursToAward.Active()) dm_.tblHoursToAward.Open();
    // Rules other than time-employed ones keep hours entries only.
    if (dm_.tblAcrlRules.FieldByName("POLWorkedType")->AsString() != "AdvancedCalc") {
        // Any POLWorkedType other than "AdvancedCalc" hides the choice and forces the hours
        // columns. For "AdvancedCalc", the choice is shown with By Date checked, and the columns
        // keep their current mode until FormActivate or a click changes them.
        gbOptions->setVisible(false);
        SetHoursColumns(true);
    } else {
        gbOptions->setVisible(true);
        rbByDate->setChecked(true);
    }
}

void TfrmAcrlAward::FormActivate() {
    edtPolicy->setText(QString::fromStdString(frame_.SelectedPolicy()));
    edtPayCode->setText(QString::fromStdString(frame_.SelectedPayCode()));
    db::TtbTable& awards = dm_.tblHoursToAward;
    // With no entries, both types are free and the columns keep whatever mode they already had.
    if (!HasEntries()) {
        rbByDate->setEnabled(true);
        rbByHours->setEnabled(true);
        return;
    }
    // The current row's type stands for every entry of the rule. A value other than "HoursType" or
    // "DateType" changes nothing.
    const std::string type = awards.FieldByName("AWDRuleType")->AsString();
    if (type == "HoursType") {
        rbByHours->setChecked(true);
        rbByHours->setEnabled(true);
        rbByDate->setEnabled(false);
        SetHoursColumns(true);
        // In hours mode the User Date caption is greyed out, but its column stays visible.
        lblUserDate->setEnabled(false);
    } else if (type == "DateType") {
        rbByDate->setChecked(true);
        rbByDate->setEnabled(true);
        rbByHours->setEnabled(false);
        SetHoursColumns(false);
        lblUserDate->setEnabled(true);
    }
}

void TfrmAcrlAward::rbByDateClick() {
    // Once the rule has entries the type is fixed, so a click no longer changes the columns.
    if (!HasEntries()) SetHoursColumns(false);
}

void TfrmAcrlAward::rbByHoursClick() {
    if (!HasEntries()) SetHoursColumns(true);
}

void TfrmAcrlAward::ShowAddDialog() {
    // The dialog is given this window, from which it reads the data module, the frame and the
    // mode.
    auto dialog = ui::Create<TfrmAddAward>(*this);
    dialog->ShowModal();
}

void TfrmAcrlAward::AddHoursToAward1Click() {
    // The lock below is applied whatever the dialog returns, including when it was cancelled.
    ShowAddDialog();
    // The type chosen for the rule stays; the other one is locked.
    QRadioButton* selected = rbByDate->isChecked() ? rbByDate : rbByHours;
    QRadioButton* other = selected == rbByDate ? rbByHours : rbByDate;
    selected->setEnabled(true);
    other->setEnabled(false);
}

void TfrmAcrlAward::EditHoursToAward1Click() {
    // On an empty table, editing falls back to the add dialog, without the type lock that the add
    // command applies afterwards.
    if (!HasEntries()) {
        ShowAddDialog();
        return;
    }
    // The award table and whether By Date is checked are handed to MarkAwardForEdit before the
    // edit dialog opens.
    MarkAwardForEdit(dm_.tblHoursToAward, rbByDate->isChecked());
    auto dialog = ui::Create<TfrmEditAward>(*this);
    dialog->ShowModal();
}

void TfrmAcrlAward::DeleteHoursToAward1Click() {
    if (!HasEntries()) {
        ui::MessageDlg("There is no award entry to delete !", ui::mtError, {ui::mbOK});
        return;
    }
    if (ui::MessageDlg("Are you sure you want to delete this award Entry ?", ui::mtConfirmation,
                       {ui::mbYes, ui::mbNo}) != ui::mrYes)
        return;
    // Deletes the grid's current row; HasEntries then reads the refreshed table.
    dm_.tblHoursToAward.Delete();
    dm_.tblHoursToAward.Refresh();
    // Removing the last entry unlocks both types again.
    if (!HasEntries()) {
        rbByDate->setEnabled(true);
        rbByHours->setEnabled(true);
    }
}

}  // namespace accruals
