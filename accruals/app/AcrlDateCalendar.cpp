/*
 * Shows a floating calendar panel over the main window and writes the chosen day into one bound
 * date field. BindTo attaches the calendar to a field, fills an empty date with today and brings
 * the panel forward. The year and month buttons put the row into edit mode before moving the date.
 * EndChoice hides the panel, posts the row and reports the field and date through OnDateChosen. A
 * change of focus to anything outside the panel only hides it.
 */
#include "accruals/app/AcrlDateCalendar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/TDataSource.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/Events.h"
#include "platform/ui/dbcontrols/TDBMonthCalendar.h"

namespace accruals {
namespace {

// The parts are written without padding, so month 3 and day 5 read "3/5/" followed by the year.
std::string DateText(rtl::TDateTime date) {
    rtl::Word year = 0, month = 0, day = 0;
    rtl::DecodeDate(date, year, month, day);
    return std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
}

}  // namespace

// Matched by exact field name; any other field gets the generic text.
std::string LogNewDateText(const std::string& fieldName, const std::string& policy, rtl::TDateTime date) {
    const std::string text = DateText(date);
    if (fieldName == "POLEffectiveDate") return "Policy " + policy + " effective date changed to " + text;
    if (fieldName == "POLTerminationDate") return "Policy " + policy + " termination date changed to " + text;
    if (fieldName == "PAYUserStartDate") return "Policy " + policy + " User Defined Starting Date changed to " + text;
    return "A date field " + fieldName + " was updated to " + text;
}

AcrlDateCalendar::AcrlDateCalendar(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* buttons = new QHBoxLayout;
    btnPrevYear = new QPushButton("<< Year", this);
    btnPrevYear->setToolTip("Prior Year");
    btnPrevMonth = new QPushButton("< Month", this);
    btnPrevMonth->setToolTip("Prior Month");
    btnNextMonth = new QPushButton("Month >", this);
    btnNextMonth->setToolTip("Next Month");
    btnNextYear = new QPushButton("Year >>", this);
    btnNextYear->setToolTip("Next Year");
    for (QPushButton* b : {btnPrevYear, btnPrevMonth, btnNextMonth, btnNextYear}) {
        b->setFocusPolicy(Qt::NoFocus);  // the calendar keeps the focus, so the panel is not left
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    calDate = new ui::TDBMonthCalendar(this);
    layout->addWidget(calDate);
    connect(btnPrevYear, &QPushButton::clicked, this, [this] { ui::GuardedInvoke([this] { PriorYear(); }); });
    connect(btnPrevMonth, &QPushButton::clicked, this, [this] { ui::GuardedInvoke([this] { PriorMonth(); }); });
    connect(btnNextMonth, &QPushButton::clicked, this, [this] { ui::GuardedInvoke([this] { NextMonth(); }); });
    connect(btnNextYear, &QPushButton::clicked, this, [this] { ui::GuardedInvoke([this] { NextYear(); }); });
    // A double click ends the choice just as Enter or Escape does.
    calDate->OnDblClick = [this] { EndChoice(); };
    calDate->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        // Any other key passes through to the calendar unchanged.
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) return;
        key = 0;  // swallowed: the dialog under the panel must not see it
        EndChoice();
    };
    // Watching focus changes across the whole application lets the panel hide itself when the
    // focus moves to any widget outside it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
    // The panel is sized once and stays hidden until BindTo shows it.
    adjustSize();
    hide();
}

AcrlDateCalendar::~AcrlDateCalendar() = default;

void AcrlDateCalendar::Unbind() {
    calDate->SetDataSource(nullptr);
    calDate->SetDataField("");
}

const std::string& AcrlDateCalendar::BoundField() const { return calDate->DataField(); }

db::TtbTable* AcrlDateCalendar::BoundTable() const {
    return calDate->DataSource() ? calDate->DataSource()->DataSet() : nullptr;
}

void AcrlDateCalendar::BindTo(db::TDataSource& source, const std::string& fieldName) {
    // The old binding is released before the new source and field are set.
    Unbind();
    calDate->SetDataSource(&source);
    calDate->SetDataField(fieldName);
    db::TtbTable* table = BoundTable();
    db::TField* field = calDate->Field();
    rtl::Word year = 0, month = 0, day = 0;
    // A null field leaves the year at 0, so it counts as empty below.
    if (field && !field->IsNull()) rtl::DecodeDate(field->AsDateTime(), year, month, day);
    // A null date or a year before 1900 counts as empty. If the table is open and has rows, the
    // field is set to today and posted at once, so the calendar does not open on an empty date.
    if (table && table->Active() && !table->IsEmpty() && field && year < 1900) {
        try {
            // Edit is called only from browse; a row already in edit or insert is written
            // directly.
            if (table->State() == db::TDataSetState::dsBrowse) table->Edit();
            field->SetAsDateTime(rtl::Date());
            table->Post();
        } catch (const std::exception&) {
            ui::ShowMessage("Unexpected error posting calendar date to policy table.");
        }
    }
    // The panel is shown even when the post failed.
    BringToFront();
}

void AcrlDateCalendar::Move(int months) {
    db::TtbTable* table = BoundTable();
    // Only an open, non-empty table in browse mode is put into edit; the month and year steps then
    // change the bound date. A count other than -12, -1, 1 or 12 moves nothing.
    if (table && table->Active() && table->State() == db::TDataSetState::dsBrowse && !table->IsEmpty()) table->Edit();
    if (months == -12) calDate->PrevYear();
    if (months == -1) calDate->PrevMonth();
    if (months == 1) calDate->NextMonth();
    if (months == 12) calDate->NextYear();
}

void AcrlDateCalendar::PriorYear() { Move(-12); }
void AcrlDateCalendar::PriorMonth() { Move(-1); }
void AcrlDateCalendar::NextMonth() { Move(1); }
void AcrlDateCalendar::NextYear() { Move(12); }

rtl::TDateTime AcrlDateCalendar::Date() const { return calDate->Date(); }

void AcrlDateCalendar::EndChoice() {
    // Hidden before the post, so the panel is gone even when the post throws.
    SendToBack();
    db::TtbTable* table = BoundTable();
    // The chosen day is written to its row at once, so that no later move of the table loses or delays it.
    if (table && (table->State() == db::TDataSetState::dsEdit || table->State() == db::TDataSetState::dsInsert))
        table->Post();
    // Reported even when no table is bound or the row was not being edited, with the calendar's
    // current date.
    if (OnDateChosen) OnDateChosen(BoundField(), Date());
}

void AcrlDateCalendar::BringToFront() {
    if (parentWidget()) {
        const QRect area = parentWidget()->rect();
        // Centred in the parent and clamped at 0: a panel 300 wide in a parent 400 wide sits at x
        // 50, and a panel wider than its parent sits at x 0.
        move(std::max(0, (area.width() - width()) / 2), std::max(0, (area.height() - height()) / 2));
    }
    show();
    raise();
    // The focus goes to the calendar so that Enter and Escape reach its key handler.
    calDate->setFocus();
}

void AcrlDateCalendar::SendToBack() { hide(); }

void AcrlDateCalendar::FocusChanged(QWidget* now) {
    // Ignored while hidden, or when the focus leaves the application (a null widget).
    if (isHidden() || !now) return;
    // Focus on the panel or any of its children keeps it open; hiding it here posts nothing and
    // reports nothing.
    if (now != this && !isAncestorOf(now)) SendToBack();
}

}  // namespace accruals
