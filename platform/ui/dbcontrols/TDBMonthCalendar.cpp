#include "platform/ui/dbcontrols/TDBMonthCalendar.h"

#include "platform/db/TField.h"
#include "platform/ui/controls/Events.h"

namespace ui {

TDBMonthCalendar::TDBMonthCalendar(QWidget* parent) : MonthCalendar(parent) {
    binding_.Show = [this] { ShowField(); };
    binding_.Store = [this] { binding_.Field()->SetAsDateTime(Date()); };
    connect(this, &QCalendarWidget::selectionChanged, this, [this] {
        if (!showing_) GuardedInvoke([this] { Chosen(); });
    });
}

void TDBMonthCalendar::ShowField() {
    db::TField* field = binding_.Field();
    if (!field || field->IsNull()) return;
    showing_ = true;
    SetDate(field->AsDateTime());
    showing_ = false;
}

void TDBMonthCalendar::Chosen() {
    const rtl::TDateTime chosen = Date();
    // Entering edit state may re-read the row and show its day: the choice is made again afterwards.
    if (!binding_.BeginChange()) {
        ShowField();
        return;
    }
    showing_ = true;
    SetDate(chosen);
    showing_ = false;
    binding_.Changed();
    binding_.Commit();
}

}  // namespace ui
