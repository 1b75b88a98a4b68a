/*
 * Shows a row of ten tool buttons and keeps their enabled state in step with a data source's
 * table. The private Link receives the data link's activity, edit-state, data and scroll notices
 * and calls UpdateButtons for each; SetDataSource calls it as well. A click goes through BtnClick,
 * which checks that the button is visible and enabled, runs BeforeAction and the table action
 * inside GuardedInvoke, and then fires OnClick. Each tooltip is the button's custom hint, or its
 * built-in hint when there is none.
 */
#include "platform/ui/dbcontrols/TDBNavigator.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "platform/db/TtbTable.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/Events.h"

namespace ui {

namespace {

// Indexed by TNavigateBtn, so entries must stay in the enum's order.
const char* const kHints[kNavigateButtons] = {"First record",  "Prior record",  "Next record", "Last record",
                                              "Insert record", "Delete record", "Edit record", "Post edit",
                                              "Cancel edit",   "Refresh data"};
// Glyphs drawn as text: the arrows of the moves, then the record commands.
const char16_t* const kGlyphs[kNavigateButtons] = {u"|\u25C0", u"\u25C0", u"\u25B6", u"\u25B6|", u"+",
                                                   u"\u2212",  u"\u25B2", u"\u2713", u"\u2717",  u"\u21BB"};

}  // namespace

// Forwards every data link notice to UpdateButtons, so the buttons follow moves, edits and source
// changes without polling.
class TDBNavigator::Link : public db::TDataLink {
public:
    explicit Link(TDBNavigator& navigator) : navigator_(navigator) {}

protected:
    void ActiveChanged() override { navigator_.UpdateButtons(); }
    void EditingChanged() override { navigator_.UpdateButtons(); }
    void DataSetChanged() override { navigator_.UpdateButtons(); }
    void DataSetScrolled() override { navigator_.UpdateButtons(); }

private:
    TDBNavigator& navigator_;
};

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent), link_(std::make_unique<Link>(*this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < kNavigateButtons; ++i) {
        auto* button = new QToolButton(this);
        button->setText(QString::fromUtf16(kGlyphs[i]));
        // Object names "nb0" to "nb9" carry each button's enum value.
        button->setObjectName(QString("nb%1").arg(i));
        button->setMinimumWidth(25);
        // NoFocus keeps a click from taking keyboard focus away from the control being edited.
        button->setFocusPolicy(Qt::NoFocus);
        const auto nb = static_cast<TNavigateBtn>(i);
        connect(button, &QToolButton::clicked, this, [this, nb] { BtnClick(nb); });
        layout->addWidget(button);
        buttons_[i] = button;
    }
    // An empty list gives every button its default tooltip.
    SetHints({});
    UpdateButtons();
}

TDBNavigator::~TDBNavigator() { link_.reset(); }

db::TDataSource* TDBNavigator::DataSource() const { return link_->DataSource(); }

void TDBNavigator::SetDataSource(db::TDataSource* source) {
    link_->SetDataSource(source);
    UpdateButtons();
}

void TDBNavigator::SetVisibleButtons(TButtonSet buttons) {
    // Bits above the ten buttons are dropped; NavButtons({nbFirst, nbLast}) is 0b1001 and shows
    // only those two buttons.
    visible_ = buttons & kAllNavigateButtons;
    for (int i = 0; i < kNavigateButtons; ++i) buttons_[i]->setVisible(visible_ & (1u << i));
}

void TDBNavigator::SetHints(const std::vector<std::string>& hints) {
    hints_ = hints;
    for (int i = 0; i < kNavigateButtons; ++i)
        buttons_[i]->setToolTip(QString::fromStdString(Hint(static_cast<TNavigateBtn>(i))));
}

std::string TDBNavigator::Hint(TNavigateBtn button) const {
    // A position past the end of the list, or an empty string, falls back; hints {"", "Back"} give
    // the default for first and "Back" for prior.
    if (button < static_cast<int>(hints_.size()) && !hints_[button].empty()) return hints_[button];
    return DefaultHint(button);
}

const char* TDBNavigator::DefaultHint(TNavigateBtn button) { return kHints[button]; }

bool TDBNavigator::ButtonEnabled(TNavigateBtn button) const { return buttons_[button]->isEnabled(); }

void TDBNavigator::UpdateButtons() {
    // An inactive link is treated as having no table, which disables every button.
    db::TtbTable* table = link_->Active() ? link_->DataSet() : nullptr;
    const bool browsing = table && table->State() == db::TDataSetState::dsBrowse;
    const bool editing = link_->Editing();
    const bool canModify = table && !table->ReadOnly();
    // A table with no rows is not treated as empty while an insert is in progress, so delete stays
    // enabled during that insert.
    const bool empty = !table || (table->IsEmpty() && !editing);
    // An empty table counts as being at both ends, which disables all four move buttons.
    const bool bof = !table || table->Bof() || empty;
    const bool eof = !table || table->Eof() || empty;
    const bool enabled[kNavigateButtons] = {
        browsing && !bof,                 // first
        browsing && !bof,                 // prior
        browsing && !eof,                 // next
        browsing && !eof,                 // last
        canModify,                        // insert
        canModify && !empty,              // delete
        canModify && browsing && !empty,  // edit
        canModify && editing,             // post
        canModify && editing,             // cancel
        browsing,                         // refresh
    };
    for (int i = 0; i < kNavigateButtons; ++i) buttons_[i]->setEnabled(enabled[i]);
}

void TDBNavigator::BtnClick(TNavigateBtn button) {
    // The same checks apply to calls made from code, so BtnClick on a hidden or disabled button
    // does nothing.
    if (!ButtonVisible(button) || !ButtonEnabled(button)) return;
    GuardedInvoke([&] {
        if (BeforeAction) BeforeAction(button);
        Act(button);
    });
    Fire(OnClick, button);
}

void TDBNavigator::Act(TNavigateBtn button) {
    db::TtbTable* table = link_->DataSet();
    // Without a data set no action runs.
    if (!table) return;
    switch (button) {
        case nbFirst:
            return table->First();
        case nbPrior:
            return table->Prior();
        case nbNext:
            return table->Next();
        case nbLast:
            return table->Last();
        case nbInsert:
            return table->Insert();
        case nbDelete:
            // With confirmation on, any answer other than Cancel deletes; with it off, the row is
            // deleted at once.
            if (!ConfirmDelete || MessageDlg("Delete record?", mtConfirmation, mbOKCancel) != mrCancel) table->Delete();
            return;
        case nbEdit:
            return table->Edit();
        case nbPost:
            return table->Post();
        case nbCancel:
            return table->Cancel();
        case nbRefresh:
            return table->Refresh();
    }
}

}  // namespace ui
