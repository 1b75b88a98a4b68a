/*
 * Builds the shared list window and sends its commands to the subclass's add and edit dialogs. The
 * policy and pay code come from the current row of the rules table. FormCreate filters the
 * extension rows through the library, and the grid shows them through dsNewFeatures. Delete works
 * on the table directly.
 */
#include "accruals/extdialogs/FeatureListWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accruals/engine/AccrualDataModule.h"
#include "platform/db/TField.h"
#include "platform/ui/Guard.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/dbcontrols/TDBEdit.h"
#include "platform/ui/dbcontrols/TDBGrid.h"

namespace accruals {
namespace {

ui::TDBEdit* KeyField(QWidget* parent, db::TDataSource& source, const char* field) {
    auto* edit = new ui::TDBEdit(parent);
    edit->SetDataSource(&source);
    edit->SetDataField(field);
    edit->SetReadOnly(true);
    // Read-only key fields take the button colour, so they do not look editable.
    edit->SetColor(parent->palette().color(QPalette::Button));
    return edit;
}

}  // namespace

FeatureListWindow::FeatureListWindow(TAccrualDataModule& dataModule, AccrualFrame& frame, QWidget* owner,
                                     const Texts& texts, int entryType, const std::vector<Column>& columns, int rows)
    : ui::TForm(owner), dm_(dataModule), host_(dataModule, frame), lib_(host_), entryType_(entryType) {
    SetClassName(texts.className);
    SetCaption(texts.caption);
    SetBorderStyle(ui::bsDialog);

    edtPolicy = KeyField(this, dm_.dsAcrlRules, "POLPolicyName");
    edtPayCode = KeyField(this, dm_.dsAcrlRules, "POLPaycode");
    auto* keys = new QGridLayout;
    keys->addWidget(new QLabel("Policy", this), 0, 0);
    keys->addWidget(edtPolicy, 0, 1);
    keys->addWidget(new QLabel("PayCode", this), 1, 0);
    keys->addWidget(edtPayCode, 1, 1);

    gbRows = new QGroupBox(texts.group, this);
    grdRows = new ui::TDBGrid(gbRows);
    grdRows->SetOptions(ui::dgTitles | ui::dgIndicator | ui::dgRowSelect | ui::dgAlwaysShowSelection);
    grdRows->SetReadOnly(true);
    // 16 leaves room for the indicator column, and each column adds its width plus 1. For example,
    // columns of 100 and 60 give 178, so the minimum width is 182. With rows 5, the minimum height
    // is 6×20+4, or 124.
    int width = 16;
    for (const Column& c : columns) {
        grdRows->Columns().Add(c.field, c.title, c.width);
        width += c.width + 1;
    }
    grdRows->SetDataSource(&dm_.dsNewFeatures);
    grdRows->setMinimumSize(width + 4, (rows + 1) * 20 + 4);
    auto* group = new QVBoxLayout(gbRows);
    group->addWidget(grdRows);

    // The window owns the menu; the menu items belong to it.
    pmRows = std::make_unique<ui::PopupMenu>();
    AddItem = pmRows->Items().Add(texts.add);
    EditItem = pmRows->Items().Add(texts.edit);
    DeleteItem = pmRows->Items().Add(texts.remove);
    AddItem->OnClick = [this](ui::MenuItem&) { ui::Guard([this] { AddClick(); }); };
    EditItem->OnClick = [this](ui::MenuItem&) { ui::Guard([this] { EditClick(); }); };
    DeleteItem->OnClick = [this](ui::MenuItem&) { ui::Guard([this] { DeleteClick(); }); };
    pmRows->AttachTo(grdRows);
    grdRows->OnDblClick = [this] { ui::Guard([this] { GridDblClick(); }); };

    btnClose = new QPushButton("Close", this);
    ui::Connect(btnClose, &QPushButton::clicked, this, [this] { Close(); });
    SetCancelButton(btnClose);

    // body_ is kept so that subclasses can insert controls through Body().
    body_ = new QVBoxLayout(this);
    body_->addLayout(keys);
    body_->addWidget(gbRows);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnClose);
    body_->addLayout(bottom);
}

FeatureListWindow::~FeatureListWindow() = default;

std::string FeatureListWindow::Policy() const { return dm_.tblAcrlRules.FieldByName("POLPolicyName")->AsString(); }

std::string FeatureListWindow::PayCode() const { return dm_.tblAcrlRules.FieldByName("POLPaycode")->AsString(); }

// The filter uses the rules row that is current when the window is created; it is not redone if
// that row later moves.
void FeatureListWindow::FormCreate() { lib_.FilterNewFeatures(Policy(), PayCode(), entryType_); }

void FeatureListWindow::AddClick() { ShowAddDialog(); }

void FeatureListWindow::EditClick() { ShowEditDialog(); }

// Deletes the current row of tblNewFeatures straight away, without asking for confirmation.
void FeatureListWindow::DeleteClick() { dm_.tblNewFeatures.Delete(); }

// An empty table has no row to edit, so a double click there opens the add dialog instead.
void FeatureListWindow::GridDblClick() {
    if (dm_.tblNewFeatures.IsEmpty())
        ShowAddDialog();
    else
        ShowEditDialog();
}

}  // namespace accruals
