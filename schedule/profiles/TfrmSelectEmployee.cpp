/*
 * Runs the profile manager dialog: a list of the logged-in user's stored range selections, with
 * tools to create, edit, delete and run them. FormCreate reads the scrambled user id, loads that
 * user's profiles from store_ into profiles_, builds three columns and fills the list view.
 * InsertProfile keeps profiles_ sorted by CompareProfiles. FormDestroy writes the whole in-memory
 * list back through the store, so New, Edit and Delete change only memory until then. Each list
 * item carries its profile's address as item data, which SelectedProfile turns back into a
 * pointer. New and OK fill the result fields and set the modal result to OK, and GetSelection
 * hands those fields to the caller afterwards.
 */
#include "schedule/profiles/TfrmSelectEmployee.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "shared/LoginUserId.h"
#include "shared/selection/TFRange.h"

namespace schedule {
namespace {

// Builds a text-only tool button owned by parent. The caption doubles as its tooltip, and the
// object name lets code and tests find the button by name.
QToolButton* ToolButton(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// Formats a date for the two date columns; the tests expect 1 March 2022 to show as "Mar 01,
// 2022".
QString DateText(rtl::TDateTime date) { return QString::fromStdString(rtl::FormatDateTime("mmm dd, yyyy", date)); }

}  // namespace

TfrmSelectEmployee::TfrmSelectEmployee(QWidget* owner) : ui::TForm(owner) {
    SetCaption("Profile Manager");
    sbtNew = ToolButton(this, "sbtNew", "New");
    sbtEdit = ToolButton(this, "sbtEdit", "Edit");
    sbtDelete = ToolButton(this, "sbtDelete", "Delete");
    sbtLargeIcon = ToolButton(this, "sbtLargeIcon", "Large Icon");
    sbtSmallIcon = ToolButton(this, "sbtSmallIcon", "Small Icon");
    sbtList = ToolButton(this, "sbtList", "List");
    sbtDetailedList = ToolButton(this, "sbtDetailedList", "Detailed List");
    lvProfiles = new ui::ListView(this);
    lvProfiles->setObjectName("lvProfiles");
    // The cancel button's own result is mrNone, so pressing it does not close the form by itself;
    // btnCancelClick sets mrCancel instead.
    const ui::TDialogButtons buttons = ui::CreateDialogButtons(
        *this, {.okCaption = "&Ok", .cancelCaption = "&Cancel", .okName = "btnOk", .cancelName = "btnCancel",
                .cancelResult = ui::mrNone});
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;

    auto* tools = new QHBoxLayout;
    for (QToolButton* b : {sbtNew, sbtEdit, sbtDelete}) tools->addWidget(b);
    tools->addSpacing(16);
    for (QToolButton* b : {sbtLargeIcon, sbtSmallIcon, sbtList, sbtDetailedList}) tools->addWidget(b);
    tools->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(lvProfiles, 1);
    layout->addLayout(buttons.Row());
    resize(520, 340);

    ui::Connect(sbtNew, &QToolButton::clicked, this, &TfrmSelectEmployee::sbtNewClick);
    ui::Connect(sbtEdit, &QToolButton::clicked, this, &TfrmSelectEmployee::sbtEditClick);
    ui::Connect(sbtDelete, &QToolButton::clicked, this, &TfrmSelectEmployee::sbtDeleteClick);
    ui::Connect(btnOk, &QPushButton::clicked, this, &TfrmSelectEmployee::btnOkClick);
    ui::Connect(btnCancel, &QPushButton::clicked, this, &TfrmSelectEmployee::btnCancelClick);
    lvProfiles->OnDblClick = [this] { ui::Guard([this] { btnOkClick(); }); };
    // Each view button is paired with its style, and the style is captured by value in each
    // lambda, so every button keeps its own.
    const std::pair<QToolButton*, TViewStyle> views[] = {{sbtLargeIcon, TViewStyle::vsIcon},
                                                         {sbtSmallIcon, TViewStyle::vsSmallIcon},
                                                         {sbtList, TViewStyle::vsList},
                                                         {sbtDetailedList, TViewStyle::vsReport}};
    for (const auto& [button, style] : views)
        ui::Connect(button, &QToolButton::clicked, this, [this, style] { sbtChangeViewClick(style); });
}

TfrmSelectEmployee::~TfrmSelectEmployee() = default;

// A long login name comes back cut short: the tests expect LONGUSERNAME to read as the scrambled
// form of LONGUSERN.
std::string TfrmSelectEmployee::ReadScrambledUserId() {
    return shared::ScrambledLoginUserId(shared::LoginIdRead::Buffer10);
}

void TfrmSelectEmployee::FormCreate() {
    // userId_ must be set before LoadProfiles and RefreshProfileList, because both key on it.
    userId_ = ReadScrambledUserId();
    LoadProfiles();
    // The viewport width, taken as at least 480 pixels, is split into thirds. For example, a
    // 300-pixel viewport counts as 480, which gives 160, 160 and 156.
    const int third = std::max(lvProfiles->viewport()->width(), 480) / 3;
    lvProfiles->AddColumn("Name", third);
    lvProfiles->AddColumn("Start Date", third);
    lvProfiles->AddColumn("End Date", third - 4);
    // Starts in report view, with the header and both date columns visible.
    sbtChangeViewClick(TViewStyle::vsReport);
    RefreshProfileList();
}

// Changes made during the session reach the database only here, in one SaveProfiles call. Closing
// with Cancel does not undo a New, Edit or Delete.
void TfrmSelectEmployee::FormDestroy() { SaveProfiles(); }

void TfrmSelectEmployee::LoadProfiles() {
    // Clearing first makes a reload replace the list instead of adding to it.
    profiles_.clear();
    for (TRangeSelection& p : store_.LoadProfiles(userId_))
        InsertProfile(std::make_unique<TRangeSelection>(std::move(p)));
}

void TfrmSelectEmployee::SaveProfiles() { store_.SaveProfiles(userId_, Profiles()); }

std::vector<const TRangeSelection*> TfrmSelectEmployee::Profiles() const {
    std::vector<const TRangeSelection*> list;
    for (const auto& p : profiles_) list.push_back(p.get());
    return list;
}

// upper_bound places the new profile after any that compare equal, so the vector stays sorted and
// equal profiles keep their insertion order.
void TfrmSelectEmployee::InsertProfile(std::unique_ptr<TRangeSelection> profile) {
    const auto at = std::upper_bound(profiles_.begin(), profiles_.end(), profile,
                                     [](const auto& a, const auto& b) { return CompareProfiles(*a, *b); });
    profiles_.insert(at, std::move(profile));
}

void TfrmSelectEmployee::RemoveProfile(const TRangeSelection* profile) {
    // Removes by address, so only that exact object goes, not others with the same name. A pointer
    // that is not in the list removes nothing.
    std::erase_if(profiles_, [&](const auto& p) { return p.get() == profile; });
}

TRangeSelection* TfrmSelectEmployee::SelectedProfile() const {
    const int index = lvProfiles->ItemIndex();
    // The item data is the profile's address stored as an integer by RefreshProfileList. An item
    // whose data is 0 yields nullptr, which btnOkClick reports as not selected.
    return index < 0 ? nullptr : reinterpret_cast<TRangeSelection*>(lvProfiles->ItemData(index));
}

void TfrmSelectEmployee::RefreshProfileList() {
    lvProfiles->Clear();
    // One range dialog is created on first need and reused for every profile whose dates must be
    // computed. A list holding only date ranges creates none.
    std::unique_ptr<selection::full::TFRange, ui::TFormDeleter> range;
    for (const auto& p : profiles_) {
        // Only profiles owned by the current user are listed, even if profiles_ holds others.
        if (p->Owner != userId_) continue;
        rtl::TDateTime start = p->StartDate;
        rtl::TDateTime end = p->EndDate;
        // Date-range profiles show their stored dates. Other kinds compute their dates through the
        // range dialog; the tests show a kind-0 profile listed as Jan 09 to Jan 15, 2023.
        if (p->RangeKind != selection::rkDateRange) {
            if (!range) range = ui::Create<selection::full::TFRange>(this);
            range->ComputeDateRange(*p, start, end);
        }
        lvProfiles->AddItem(QString::fromStdString(p->ProfileName), {DateText(start), DateText(end)},
                            reinterpret_cast<std::intptr_t>(p.get()));
    }
}

void TfrmSelectEmployee::sbtNewClick() {
    auto range = ui::Create<selection::full::TFRange>(this);
    // Anything but OK from the range dialog leaves the manager and its list unchanged.
    if (range->ShowModal() != ui::mrOk) return;
    const bool saveAs = range->chkSaveAs->isChecked();
    auto profile =
        std::make_unique<TRangeSelection>(range->BuildSelection(saveAs, range->edtName->text().toStdString()));
    // With "Save as" checked, an existing profile with exactly the same name is erased only after
    // a Yes. A No returns with the manager still open, no result and the old profile kept.
    if (saveAs) {
        const auto same = std::find_if(profiles_.begin(), profiles_.end(),
                                       [&](const auto& p) { return p->ProfileName == profile->ProfileName; });
        if (same != profiles_.end()) {
            if (ui::MessageDlg("Profile name already exists. Would you like to overwrite it?", ui::mtConfirmation,
                               {ui::mbYes, ui::mbNo}) != ui::mrYes)
                return;
            profiles_.erase(same);
        }
    }
    // The tests show a selection made without "Save as" returning an empty name.
    resultEmployees_ = selection::TextLines(profile->Employees);
    resultName_ = profile->ProfileName;
    // A date range takes the dates picked in the dialog; other kinds are computed as of now.
    if (profile->RangeKind == selection::rkDateRange) {
        resultStart_ = range->dtpStart->Date();
        resultEnd_ = range->dtpEnd->Date();
    } else {
        range->ComputeDateRange(*profile, resultStart_, resultEnd_);
    }
    // A selection that was not saved is used once and not stored.
    if (saveAs) InsertProfile(std::move(profile));
    SetModalResult(ui::mrOk);
}

void TfrmSelectEmployee::sbtEditClick() {
    TRangeSelection* profile = SelectedProfile();
    if (!profile) return;
    auto range = ui::Create<selection::full::TFRange>(this);
    // EditSelection rewrites the profile in place. The owner and name are copied first and put
    // back after, so an edit can change neither.
    const std::string owner = profile->Owner;
    const std::string name = profile->ProfileName;
    range->EditSelection(*profile);
    profile->Owner = owner;
    profile->ProfileName = name;
}

void TfrmSelectEmployee::sbtDeleteClick() {
    // With nothing selected, no question is asked. The list is rebuilt either way, which drops the
    // item whose data pointed at a removed profile.
    if (TRangeSelection* profile = SelectedProfile()) {
        const ui::TModalResult answer =
            ui::ShowBox(ui::MessageBoxInfo("Are you sure you want to delete the selected profile", "Delete Profile",
                                           ui::MB_OKCANCEL | ui::MB_ICONQUESTION));
        if (answer == ui::IDOK) RemoveProfile(profile);
    }
    RefreshProfileList();
}

void TfrmSelectEmployee::btnOkClick() {
    // No selection returns silently. Only a selected item that carries no profile gets the error
    // box.
    if (lvProfiles->ItemIndex() < 0) return;
    TRangeSelection* profile = SelectedProfile();
    if (!profile) {
        ui::MessageDlg("Profile not Selected!", ui::mtError, {ui::mbOK});
        return;
    }
    auto range = ui::Create<selection::full::TFRange>(this);
    // The employee result is cleared and then filled by the range dialog from the profile, not
    // copied from its Employees text.
    resultEmployees_.clear();
    range->CollectProfileEmployees(*profile, resultEmployees_);
    if (profile->RangeKind == selection::rkDateRange) {
        resultStart_ = profile->StartDate;
        resultEnd_ = profile->EndDate;
    } else {
        range->ComputeDateRange(*profile, resultStart_, resultEnd_);
    }
    resultName_ = profile->ProfileName;
    SetModalResult(ui::mrOk);
}

void TfrmSelectEmployee::btnCancelClick() { SetModalResult(ui::mrCancel); }

void TfrmSelectEmployee::sbtChangeViewClick(TViewStyle style) {
    viewStyle_ = style;
    // The list view shows rows of captions; the other views show the names alone, without the header.
    const bool report = style == TViewStyle::vsReport;
    // Columns 1 and 2 are the start and end dates; only report view shows them.
    lvProfiles->setHeaderHidden(!report);
    lvProfiles->setColumnHidden(1, !report);
    lvProfiles->setColumnHidden(2, !report);
}

void TfrmSelectEmployee::GetSelection(std::vector<std::string>& employees, std::string& profileName,
                                      rtl::TDateTime& startDate, rtl::TDateTime& endDate) const {
    // employees is always emptied. The name and dates are written only when the result holds
    // employees, so after Cancel they keep the caller's values.
    employees.clear();
    if (resultEmployees_.empty()) return;
    employees = resultEmployees_;
    profileName = resultName_;
    startDate = resultStart_;
    endDate = resultEnd_;
}

}  // namespace schedule
