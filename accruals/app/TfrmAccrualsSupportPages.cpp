// The main window's technical-support and debugging pages and its "&Check Accrual Settings" command: the
// password panel in front of the tools, the raw table editor over the data module's own table components, the
// zip request page (laid out only), the hidden debugging page and the toggles that show and hide both pages.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "accruals/app/AcrlModuleTables.h"
#include "accruals/app/TfrmAccruals.h"
#include "accruals/app/TfrmChecksettings.h"
#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AcrlAdminPassword.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/dbcontrols/TDBGrid.h"
#include "platform/ui/dbcontrols/TDBNavigator.h"

namespace accruals {
namespace {

// Longest text the table combos take as typed input; BindTable looks up whatever text ends up in
// the combo.
constexpr int kTableNameLength = 120;

// The combo is editable but uses NoInsert, so a typed name is never added to the list, though
// BindTable still looks it up through currentText.
QComboBox* MakeTableList(QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->lineEdit()->setMaxLength(kTableNameLength);
    list->setMinimumWidth(220);
    return list;
}

}  // namespace

// Builds the support tab as a stacked widget: the password panel in front and the tools notebook
// behind it. Only a correct password in btnPasswordOKClick brings the tools forward, and every
// return to the tab puts the password panel back. It also wires the main menu's support and
// settings commands and the notebook's pop-up items.
QWidget* TfrmAccruals::BuildTechnicalPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlTechSupport = new QStackedWidget(page);
    layout->addWidget(pnlTechSupport);

    // The password panel.
    pnlPassword = new QWidget;
    auto* passwordLayout = new QVBoxLayout(pnlPassword);
    passwordLayout->addStretch();
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addStretch();
    passwordRow->addWidget(new QLabel("Please enter the password:", pnlPassword));
    edtPassword = new QLineEdit(pnlPassword);
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->setStyleSheet("lineedit-password-character: 42");  // shown as "*"
    edtPassword->setFixedWidth(120);
    passwordRow->addWidget(edtPassword);
    btnPasswordOK = new QPushButton("OK", pnlPassword);
    passwordRow->addWidget(btnPasswordOK);
    passwordRow->addStretch();
    passwordLayout->addLayout(passwordRow);
    passwordLayout->addStretch();
    // The OK button and Enter in the field run the same check.
    ui::Connect(btnPasswordOK, &QPushButton::clicked, this, [this] { btnPasswordOKClick(); });
    ui::Connect(edtPassword, &QLineEdit::returnPressed, this, [this] { btnPasswordOKClick(); });
    pnlTechSupport->addWidget(pnlPassword);

    // The tools panel: the table editor and the zip request.
    pnlTools = new QWidget;
    auto* toolsLayout = new QVBoxLayout(pnlTools);
    toolsLayout->setContentsMargins(2, 2, 2, 2);
    nbTools = new ui::PageControl(pnlTools);
    toolsLayout->addWidget(nbTools);
    pnlTechSupport->addWidget(pnlTools);

    QWidget* editor = nbTools->AddPage("&Table Editor/Viewer");
    auto* editorLayout = new QVBoxLayout(editor);
    // Builds one half of the editor: caption and combo in a row, a grid that takes the stretch,
    // and a navigator under it. The reference parameters receive the new widgets, so both halves
    // are built the same way into different members.
    const auto half = [&](const char* caption, QComboBox*& list, ui::TDBGrid*& grid, ui::TDBNavigator*& navigator) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(caption, editor));
        list = MakeTableList(editor);
        row->addWidget(list);
        row->addStretch();
        editorLayout->addLayout(row);
        grid = new ui::TDBGrid(editor);
        editorLayout->addWidget(grid, 1);
        navigator = new ui::TDBNavigator(editor);
        editorLayout->addWidget(navigator, 0, Qt::AlignLeft);
    };
    half("Select master table:", cbMaster, grdMaster, navMaster);
    half("Select Detail table:", cbDetail, grdDetail, navDetail);
    auto* note = new QLabel(
        "Lower box displays only detail records if tables are already in master-detail relationship.", editor);
    editorLayout->addWidget(note);
    auto* warning = new QLabel(
        "Be very careful of any changes you make to any of the tables.  Make sure you know what you are doing!",
        editor);
    warning->setStyleSheet("color: red");
    note->setWordWrap(true);
    warning->setWordWrap(true);
    editorLayout->addWidget(warning);
    // activated fires only on a user's choice, so the clear and reset in LoadTechSupportComboBoxes
    // do not rebind the grids.
    ui::Connect(cbMaster, &QComboBox::activated, this, [this] { cbMasterChange(); });
    ui::Connect(cbDetail, &QComboBox::activated, this, [this] { cbDetailChange(); });

    // Laid out only: no action is attached to any of its controls.
    QWidget* zip = nbTools->AddPage("Make &Zipfile");
    auto* zipLayout = new QVBoxLayout(zip);
    zipLayout->addWidget(new QLabel("Create a ZIP file for technical support with the following files", zip));
    auto* tables = new QGroupBox("Tables", zip);
    auto* tablesLayout = new QGridLayout(tables);
    const char* const tableBoxes[] = {"Accrual Policies", "Applied Paycodes",  "Required Hours",   "Employee Policies",
                                      "Accrual Details",  "Accrual History",   "Accrual Scripts",  "Scripts Data",
                                      "Accrual Rules",    "Accrual Intervals", "Accrual Previous", "Accrual PayCodes",
                                      "Employee Master",  "Daily Hours",       "Daily Punch",      "Paycodes",
                                      "Department",       "Select All"};
    // Boxes fill the grid column by column, six rows each. For example, n = 6 ("Accrual Scripts")
    // goes to row 0, column 1, and n = 17 ("Select All") goes to row 5, column 2, so the 18
    // captions fill three columns.
    int n = 0;
    for (const char* caption : tableBoxes) {
        auto* box = new QCheckBox(caption, tables);
        // chkZipTables keeps the boxes in caption order.
        chkZipTables.push_back(box);
        tablesLayout->addWidget(box, n % 6, n / 6);
        ++n;
    }
    zipLayout->addWidget(tables);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel("Zip Filename", zip));
    edtZipFilename = new QLineEdit("C:\\apps\\accruals\\techsupp.zip", zip);
    fileRow->addWidget(edtZipFilename);
    fileRow->addWidget(new QPushButton("&Browse", zip));
    zipLayout->addLayout(fileRow);
    zipLayout->addWidget(new QLabel("Other files:", zip));
    memOtherFiles = new QPlainTextEdit(zip);
    memOtherFiles->setMaximumHeight(70);
    zipLayout->addWidget(memOtherFiles);
    rgLogFiles = new QGroupBox("LogFiles", zip);
    auto* logLayout = new QVBoxLayout(rgLogFiles);
    for (const char* choice : {"Today's logfile only", "Last three days of logfiles", "Last week's worth of logfiles"})
        logLayout->addWidget(new QRadioButton(choice, rgLogFiles));
    zipLayout->addWidget(rgLogFiles);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(new QPushButton("OK", zip));
    buttons->addWidget(new QPushButton("Cancel", zip));
    zipLayout->addLayout(buttons);
    zipLayout->addStretch();

    // The notebook's pop-up: both items checked (their pages hidden), disabled and never visible.
    pmNotebook = std::make_unique<ui::PopupMenu>();
    HideTechSupportPage1 = pmNotebook->Items().Add("Hide Tech Support Page");
    HideDebuggingPage1 = pmNotebook->Items().Add("Hide Debugging Page");
    for (ui::MenuItem* item : {HideTechSupportPage1, HideDebuggingPage1}) {
        item->SetChecked(true);
        item->SetEnabled(false);
        item->SetVisible(false);
    }
    // Only the debugging item gets a handler. A checked mark stands for a hidden page, and
    // HideDebuggingPage1Click shows or hides the tab from it.
    HideDebuggingPage1->OnClick = [this](ui::MenuItem&) { HideDebuggingPage1Click(); };

    TechnicalSupport1->OnClick = [this](ui::MenuItem&) { TechnicalSupport1Click(); };
    CheckAccrualSettings1->OnClick = [this](ui::MenuItem&) { CheckAccrualSettings1Click(); };
    // Every selection of the tab asks for the password again.
    ui::Connect(nbMain, &QTabWidget::currentChanged, this, [this] {
        // Because this runs on every tab change, leaving the tab and coming back hides the tools
        // again even after a correct password.
        if (nbMain->ActivePage() == pgTechnical) pnlTechSupport->setCurrentWidget(pnlPassword);
    });
    pnlTechSupport->setCurrentWidget(pnlPassword);
    return page;
}

// The debugging page is an empty widget.
QWidget* TfrmAccruals::BuildDebuggingPage() { return new QWidget; }

// The tab's visibility is set from the mark before the mark flips, so a checked item means the tab
// is hidden. Starting checked, one call shows the tab and unchecks the item; the next call hides
// the tab and checks the item again.
void TfrmAccruals::TechnicalSupport1Click() {
    nbMain->SetTabVisible(nbMain->indexOf(pgTechnical), HideTechSupportPage1->Checked());
    HideTechSupportPage1->SetChecked(!HideTechSupportPage1->Checked());
}

void TfrmAccruals::HideDebuggingPage1Click() {
    nbMain->SetTabVisible(nbMain->indexOf(pgDebugging), HideDebuggingPage1->Checked());
    HideDebuggingPage1->SetChecked(!HideDebuggingPage1->Checked());
}

// On a wrong password the text stays in the field and the password panel stays in front. On a
// right one the field is cleared before the tools are shown, so the password does not stay in the
// widget.
void TfrmAccruals::btnPasswordOKClick() {
    if (!IsAdminPassword(edtPassword->text().toStdString())) {
        ui::ShowMessage("This is not the administrator password !");
        return;
    }
    edtPassword->clear();
    pnlTechSupport->setCurrentWidget(pnlTools);
}

// Clearing first keeps repeated calls from adding duplicate names. Both combos end with no
// selection and empty text, so no table is bound until the user picks one.
void TfrmAccruals::LoadTechSupportComboBoxes() {
    for (QComboBox* list : {cbMaster, cbDetail}) {
        list->clear();
        for (const std::string& name : TableComponentNames(dm_)) list->addItem(QString::fromStdString(name));
        list->setCurrentIndex(-1);
        list->setEditText("");
    }
}

// A name that matches no component leaves source null, which unbinds the grid and the navigator.
// Otherwise the table's source is the module's own data source for it, or else one kept in
// ownSources_.
void TfrmAccruals::BindTable(const QComboBox& chosen, ui::TDBGrid& grid, ui::TDBNavigator& navigator) {
    db::TtbTable* table = FindTableComponent(dm_, chosen.currentText().toStdString());
    db::TDataSource* source = nullptr;
    if (table) {
        source = FindDataSourceFor(dm_, *table);
        if (!source) {
            // A component the module shows through no data source gets one of its own, so that it can be
            // inspected like the others.
            for (const auto& own : ownSources_)
                if (own->DataSet() == table) source = own.get();
            if (!source) {
                ownSources_.push_back(std::make_unique<db::TDataSource>());
                source = ownSources_.back().get();
                source->SetDataSet(table);
            }
        }
        // The module's components are opened by whoever uses them first.
        if (!table->Active()) table->Open();
    }
    grid.SetDataSource(source);
    navigator.SetDataSource(source);
}

void TfrmAccruals::cbMasterChange() { BindTable(*cbMaster, *grdMaster, *navMaster); }

void TfrmAccruals::cbDetailChange() { BindTable(*cbDetail, *grdDetail, *navDetail); }

// Moves the main notebook to the employee page first, then shows the settings checker modally
// inside RunModule under the name "CHECK SETTINGS". With no log or no library host, an exception
// is raised inside RunModule and no dialog is created.
void TfrmAccruals::CheckAccrualSettings1Click() {
    nbMain->SetActivePage(pgEmployee);
    RunModule("CHECK SETTINGS", [this] {
        if (!logs_ || !libHost_) throw rtl::Exception("The settings checker has no log.");
        auto checker = ui::Create<TfrmChecksettings>(*libHost_, *logs_, this);
        checker->ShowModal();
    });
}

}  // namespace accruals
