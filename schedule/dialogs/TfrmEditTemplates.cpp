/*
 * Shows the schedule templates of the template table in a list and lets the user add, edit and
 * delete them. New and Edit run the edit-day dialog modally on a working day of the placeholder
 * employee and, on OK, write that day's shift one and the dialog's template name into the table.
 * Each handler opens the table through a scoped session that closes it on return or exception.
 * List items carry the template number that Edit and Delete use to find the row.
 */
#include "schedule/dialogs/TfrmEditTemplates.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/rtl/Clock.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/ListView.h"
#include "platform/ui/controls/ToolBar.h"
#include "schedule/Schedule.h"
#include "schedule/dialogs/TemplateRows.h"
#include "schedule/dialogs/TfrmEditSchedule.h"
#include "schedule/dialogs/TimeText.h"

namespace schedule {

namespace {

// Closes the table when the handler ends, however it ends.
class TableSession {
public:
    // The handlers' early returns, such as No to the overwrite question, rely on this destructor
    // to close the table again.
    explicit TableSession(db::TtbTable& table) : table_(table) { table_.Open(); }
    ~TableSession() {
        try {
            table_.Close();
        } catch (const std::exception&) {
            // A failing close has nothing left to undo; the handler's own error matters more.
        }
    }
    TableSession(const TableSession&) = delete;
    TableSession& operator=(const TableSession&) = delete;

private:
    db::TtbTable& table_;
};

ui::ToolButton* SpeedButton(const char* caption, const char* hint, QWidget* parent) {
    auto* button = new ui::ToolButton(QString::fromLatin1(caption), parent);
    button->SetHint(QString::fromLatin1(hint));
    return button;
}

}  // namespace

TfrmEditTemplates::TfrmEditTemplates(QWidget* owner) : ui::TForm(owner) {
    SetClassName("TfrmEditTemplates");
    setObjectName(QStringLiteral("frmEditTemplates"));
    SetCaption("Templates");
    sbtNew = SpeedButton("New", "New", this);
    sbtEdit = SpeedButton("Edit", "Edit", this);
    sbtDelete = SpeedButton("Delete", "Delete", this);
    lsvTemplates = new ui::ListView(this);
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setDefault(true);
    BindTemplateTable(tblTemplates);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sbtNew);
    buttons->addWidget(sbtEdit);
    buttons->addWidget(sbtDelete);
    buttons->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnOk);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(lsvTemplates, 1);
    layout->addLayout(bottom);
    resize(442, 291);

    BindModalResult(btnOk, ui::mrOk);
    ui::Connect(sbtNew, &QToolButton::clicked, this, &TfrmEditTemplates::sbtNewClick);
    ui::Connect(sbtEdit, &QToolButton::clicked, this, &TfrmEditTemplates::sbtEditClick);
    ui::Connect(sbtDelete, &QToolButton::clicked, this, &TfrmEditTemplates::sbtDeleteClick);
}

void TfrmEditTemplates::FormCreate() {
    // The list's width inside the form's margins, before the form is first laid out.
    const int listWidth = 442 - 2 * 11;
    const char* const captions[] = {"Name", "Start", "End"};
    const int columns = 3;
    // With 420 pixels, 420 / 3 = 140 per column, and the last column is narrowed to 140 - (3 + 1)
    // = 136.
    const int width = listWidth / columns;
    for (const char* caption : captions) lsvTemplates->AddColumn(QString::fromLatin1(caption), width, width);
    lsvTemplates->SetColumnWidth(columns - 1, width - (columns + 1));
    LoadTemplateList();
}

void TfrmEditTemplates::FormShow() {
    // Centres on the primary screen's work area; without a primary screen the form stays where it
    // is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmEditTemplates::LoadTemplateList() {
    lsvTemplates->Clear();
    // TempNo rides along as item data; Edit and Delete find rows by it, not by the shown name.
    for (const TTemplateListRow& row : ReadTemplateRows(tblTemplates))
        lsvTemplates->AddItem(QString::fromStdString(row.Abbrev),
                              {QString::fromStdString(FormatTemplateTime(row.StdStartTime)),
                               QString::fromStdString(FormatTemplateTime(row.StdEndTime))},
                              row.TempNo);
}

void TfrmEditTemplates::sbtNewClick() {
    // A working day dated now; the dialog writes into it and the handler then takes only its shift
    // one.
    TSchedule day = TSchedule::CreateLoaded(kTemplateEmployee, rtl::Now());
    ui::FormPtr<TfrmEditSchedule> dialog = TfrmEditSchedule::CreateForDay(this, day);
    // Cancel writes nothing and leaves the list as it is.
    if (dialog->ShowModal() != ui::mrOk) return;
    const std::string name = dialog->txtTemplateName->text().toStdString();
    TShiftRecord shift;
    day.GetShift(shift, 0);
    {
        TableSession session(tblTemplates);
        // A name already in the table is overwritten only after Yes; No returns with nothing
        // written, the session closing the table.
        if (LocateTemplateByName(tblTemplates, name)) {
            if (ui::MessageDlg(kTemplateExists, ui::mtConfirmation, {ui::mbYes, ui::mbNo}) != ui::mrYes) return;
            tblTemplates.Edit();
        } else {
            tblTemplates.Append();
        }
        StoreTemplate(tblTemplates, name, shift);
        tblTemplates.Post();
    }
    // Reached after the braces have closed the table.
    LoadTemplateList();
}

void TfrmEditTemplates::sbtEditClick() {
    const int index = lsvTemplates->ItemIndex();
    if (index < 0) return;
    const int tempNo = static_cast<int>(lsvTemplates->ItemData(index));
    {
        TableSession session(tblTemplates);
        if (LocateTemplate(tblTemplates, tempNo)) {
            TSchedule day = TSchedule::CreateLoaded(kTemplateEmployee, rtl::Now());
            // The stored shift becomes shift one, so the dialog opens showing it.
            day.SetShift(TemplateShift(tblTemplates), 0);
            ui::FormPtr<TfrmEditSchedule> dialog = TfrmEditSchedule::CreateForDay(this, day);
            // Whatever name is in this field on OK is passed to StoreTemplate with the shift, so
            // the name can be changed here.
            dialog->txtTemplateName->setText(QString::fromStdString(tblTemplates.FieldByName("Abbrev")->AsString()));
            if (dialog->ShowModal() == ui::mrOk) {
                TShiftRecord shift;
                day.GetShift(shift, 0);
                // The row again: the modal run may have moved nothing, but the cursor must stand on it to edit.
                if (LocateTemplate(tblTemplates, tempNo)) {
                    tblTemplates.Edit();
                    StoreTemplate(tblTemplates, dialog->txtTemplateName->text().toStdString(), shift);
                    tblTemplates.Post();
                }
            }
        }
    }
    // Reloaded even when the template number no longer locates a row.
    LoadTemplateList();
}

void TfrmEditTemplates::sbtDeleteClick() {
    const int index = lsvTemplates->ItemIndex();
    // Asks only with an item selected; the list is reloaded either way.
    if (lsvTemplates->ItemCount() > 0 && index >= 0) {
        const std::string name = lsvTemplates->Caption(index).toStdString();
        if (ui::MessageDlg("Are you sure you want to delete " + name + " template?", ui::mtWarning,
                           {ui::mbOK, ui::mbCancel}) == ui::mrOk) {
            TableSession session(tblTemplates);
            // If the row is gone, nothing is deleted.
            if (LocateTemplate(tblTemplates, static_cast<int>(lsvTemplates->ItemData(index)))) tblTemplates.Delete();
        }
    }
    LoadTemplateList();
}

}  // namespace schedule
