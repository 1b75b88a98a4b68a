#include "reports/wizard/DlgEditProp.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"
#include "platform/ui/controls/Notebook.h"
#include "reports/wizard/PageInformation.h"
#include "reports/wizard/PageOutput.h"
#include "reports/wizard/PageSortOrder.h"

namespace reports {
namespace {

const char* const kPageNames[TDlgEditProp::kPageCount] = {
    "Date Interval", "Cost Center",           "Department", "Job Class",     "Pay Class",
    "Employees",     "Information Selection", "Sort Order", "Output Format", "Action"};
const char* const kActions[3] = {"Save this report template and run it now", "Just save this report template",
                                 "Just run this report template"};
constexpr size_t kFilterBufferSize = 513;

// Places a page's own widget on its notebook page.
template <class PageWidget>
PageWidget* Place(PageWidget* widget, QWidget& content) {
    auto* layout = new QVBoxLayout(&content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(widget);
    return widget;
}

}  // namespace

TDlgEditProp::TDlgEditProp(TDM& dm, QWidget* owner, std::function<std::vector<std::string>()> printers)
    : ui::TForm(owner), dm_(dm), model_(dm, std::move(printers)) {
    SetClassName("TDlgEditProp");
    SetCaption("Report Properties");
    SetBorderStyle(ui::bsDialog);
    library_.Load();
    filterDialog_ = [this](char* buffer, int size) { return library_.ShowFilterDlg(buffer, size); };
    BuildPages();
}

TDlgEditProp::~TDlgEditProp() = default;

void TDlgEditProp::BuildPages() {
    TabControlProperties = new QTabBar(this);
    TabControlProperties->setObjectName("TabControlProperties");
    for (int page = 0; page < pgAction; ++page) TabControlProperties->addTab(kPageNames[page]);
    // Every tab whole: the dialog is as wide as the row of tabs.
    TabControlProperties->setUsesScrollButtons(false);
    TabControlProperties->setElideMode(Qt::ElideNone);
    NotebookPages = new ui::Notebook(this);
    NotebookPages->setObjectName("NotebookPages");
    ButtonBack = new QPushButton("<< &Back", this);
    ButtonNext = new QPushButton("&Next >>", this);
    ButtonOK = new QPushButton("&OK", this);
    ButtonCancel = new QPushButton("E&xit", this);
    ButtonBack->setObjectName("ButtonBack");
    ButtonNext->setObjectName("ButtonNext");
    ButtonOK->setObjectName("ButtonOK");
    ButtonCancel->setObjectName("ButtonCancel");
    PageManagerPages = new ui::PageManager(*NotebookPages, ButtonNext, ButtonBack, this);

    for (int page = 0; page < kPageCount; ++page) {
        ui::TPageProxy& proxy = PageManagerPages->AddProxy(kPageNames[page]);
        auto* content = NotebookPages->widget(page);
        content->setObjectName(QString("Page%1").arg(page));
        if (page <= pgEmployees) BuildSelectionPage(page, *content);
        switch (page) {
            case pgDates:
                proxy.OnEnter = [this](ui::TPageDirection d) { PageProxyDatesEnter(d); };
                proxy.OnLeave = [this](ui::TPageDirection d) { PageProxyDatesLeave(d); };
                break;
            case pgCostCenter:
                proxy.OnEnter = [this](ui::TPageDirection) { FillCostCenters(); };
                proxy.OnLeave = [this](ui::TPageDirection d) { PageProxyCostCenterLeave(d); };
                break;
            case pgDepartment:
                proxy.OnEnter = [this](ui::TPageDirection) { FillDepartments(); };
                proxy.OnLeave = [this](ui::TPageDirection) { TakeDepartments(); };
                break;
            case pgJobClass:
                proxy.OnEnter = [this](ui::TPageDirection) { FillJobClasses(); };
                proxy.OnLeave = [this](ui::TPageDirection) { TakeJobClasses(); };
                break;
            case pgPayClass:
                proxy.OnEnter = [this](ui::TPageDirection) { FillPayClasses(); };
                proxy.OnLeave = [this](ui::TPageDirection) { TakePayClasses(); };
                break;
            case pgEmployees:
                proxy.OnEnter = [this](ui::TPageDirection d) { PageProxyEmployeesEnter(d); };
                proxy.OnLeave = [this](ui::TPageDirection d) { PageProxyEmployeesLeave(d); };
                break;
            case pgInformation:
                proxy.OnEnter = [this](ui::TPageDirection) {
                    ShowReportInformation();
                    FillExceptions();
                    ShowSectionSheets();
                    FillLabourFields();
                };
                proxy.OnLeave = [this](ui::TPageDirection) { TakeInformation(); };
                PageInformation = Place(new TPageInformation(*this, content), *content);
                break;
            case pgSortOrder:
                proxy.OnEnter = [this](ui::TPageDirection) {
                    FillSortFields();
                    ShowSortSettings();
                };
                PageSortOrder = Place(new TPageSortOrder(*this, content), *content);
                break;
            case pgOutput:
                proxy.OnEnter = [this](ui::TPageDirection) { ShowDestination(); };
                PageOutput = Place(new TPageOutput(*this, content), *content);
                break;
            case pgAction:
                proxy.OnEnter = [this](ui::TPageDirection d) { PageProxyActionEnter(d); };
                BuildActionPage(*content);
                break;
        }
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonBack);
    buttons->addWidget(ButtonNext);
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TabControlProperties);
    layout->addWidget(NotebookPages, 1);
    layout->addLayout(buttons);
    resize(std::max(600, TabControlProperties->sizeHint().width() + 24), 440);

    connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
    SetCancelButton(ButtonCancel);
    ui::Connect(TabControlProperties, &QTabBar::currentChanged, this, [this] { TabControlPropertiesChange(); });
}

void TDlgEditProp::BuildActionPage(QWidget& page) {
    LabelAction = new QLabel(" Select Action You Would Like to Perform Now: ", &page);
    QFont title = LabelAction->font();
    title.setBold(true);
    LabelAction->setFont(title);
    RadioGroupAction = new QGroupBox(&page);
    RadioGroupAction->setObjectName("RadioGroupAction");
    auto* group = new QButtonGroup(RadioGroupAction);
    auto* radios = new QVBoxLayout(RadioGroupAction);
    for (int i = 0; i < 3; ++i) {
        RadioAction[i] = new QRadioButton(kActions[i], RadioGroupAction);
        group->addButton(RadioAction[i], i);
        radios->addWidget(RadioAction[i]);
        connect(RadioAction[i], &QRadioButton::clicked, this, [this] { RadioGroupActionClick(); });
    }
    GroupBoxName = new QGroupBox(" Report template name ", &page);
    GroupBoxName->setObjectName("GroupBoxName");
    EditReportName = new QLineEdit(GroupBoxName);
    EditReportName->setObjectName("EditReportName");
    EditReportName->setMaxLength(40);
    (new QVBoxLayout(GroupBoxName))->addWidget(EditReportName);
    connect(EditReportName, &QLineEdit::textChanged, this, [this] { EditReportNameChange(); });
    auto* layout = new QVBoxLayout(&page);
    layout->addWidget(LabelAction);
    layout->addWidget(RadioGroupAction);
    layout->addWidget(GroupBoxName);
    layout->addStretch();
}

int TDlgEditProp::ActionIndex() const {
    for (int i = 0; i < 3; ++i)
        if (RadioAction[i]->isChecked()) return i;
    return -1;
}

void TDlgEditProp::SetActionIndex(int index) {
    QButtonGroup* group = RadioAction[0]->group();
    if (index >= 0 && index < 3) {
        RadioAction[index]->setChecked(true);
    } else {
        // An exclusive group keeps one button checked: clearing it takes the exclusivity away for a moment.
        group->setExclusive(false);
        for (QRadioButton* radio : RadioAction) radio->setChecked(false);
        group->setExclusive(true);
    }
    RadioGroupActionClick();
}

void TDlgEditProp::NewProfile() {
    model_.NewProfile();
    SetWizardMode(true);
}

void TDlgEditProp::LoadProfile(int repId) {
    model_.LoadProfile(repId);
    SetWizardMode(false);
}

void TDlgEditProp::SetWizardMode(bool value) {
    wizardMode_ = value;
    TabControlProperties->setVisible(!value);
    TabControlProperties->setEnabled(!value);
    ButtonOK->setEnabled(!value);
    ButtonNext->setVisible(value);
    ButtonBack->setVisible(value);
    if (value) {
        PageManagerPages->UpdateButtons();
    } else {
        ButtonNext->setEnabled(false);
        ButtonBack->setEnabled(false);
    }
}

bool TDlgEditProp::Confirm(const std::string& question, bool noByDefault) {
    const unsigned flags = ui::MB_YESNO | ui::MB_ICONQUESTION | (noByDefault ? ui::MB_DEFBUTTON2 : 0u);
    return ui::Application().MessageBox(question, "Confirm your action", flags) == ui::IDYES;
}

bool TDlgEditProp::Save(const std::string* newName) {
    try {
        if (model_.SaveProfile(newName)) return true;
        ui::Application().MessageBox("Profile name already exists - Try another name", kErrorCaption,
                                     ui::MB_OK | ui::MB_ICONERROR);
        EditReportName->setFocus();
        EditReportName->clear();
    } catch (const std::exception& error) {
        // Nothing of this save was kept; the dialog stays open with the model as it was.
        ui::Application().MessageBox(error.what(), kErrorCaption, ui::MB_OK | ui::MB_ICONERROR);
    }
    return false;
}

void TDlgEditProp::ButtonOKClick() {
    if (!wizardMode_) {
        // A temporary profile is saved without a question.
        if (model_.ProfileName().find('\n') == std::string::npos && !Confirm("Do you want to save changes?")) return;
        if (Save(nullptr)) SetModalResult(ui::mrOk);
        return;
    }
    switch (ActionIndex()) {
        case acRunOnly: {
            if (!Confirm("Do you want to run this profile without saving?")) return;
            const rtl::TDateTime now = rtl::Now();
            const std::string name = "\n" + rtl::DateToStr(now) + " " + rtl::TimeToStr(now);
            if (Save(&name)) SetModalResult(ui::mrOk);
            return;
        }
        case acSaveAndRun:
        case acSave: {
            const std::string name = EditReportName->text().toStdString();
            if (Save(&name)) SetModalResult(ui::mrOk);
            return;
        }
        default:
            return;
    }
}

void TDlgEditProp::ButtonCancelClick() {
    const char* question = wizardMode_ ? "Do you want to exit without saving this profile?"
                                       : "Do you want to exit without saving changes?";
    if (Confirm(question, true)) SetModalResult(ui::mrCancel);
}

void TDlgEditProp::RadioGroupActionClick() {
    const int action = ActionIndex();
    if (action == acSaveAndRun || action == acSave) {
        GroupBoxName->show();
        GroupBoxName->setEnabled(true);
        EditReportName->setFocus();
        EditReportName->clear();
        ButtonOK->setEnabled(false);
    } else {
        GroupBoxName->hide();
        EditReportName->clear();
        ButtonOK->setEnabled(action == acRunOnly);
    }
}

void TDlgEditProp::EditReportNameChange() {
    const std::string name = EditReportName->text().toStdString();
    model_.data.name = name;
    ButtonOK->setEnabled(!name.empty());
}

void TDlgEditProp::TabControlPropertiesChange() {
    PageManagerPages->SetPageIndex(TabControlProperties->currentIndex());
    if (!wizardMode_) {
        ButtonNext->setEnabled(false);
        ButtonBack->setEnabled(false);
    }
}

void TDlgEditProp::PageProxyDatesEnter(ui::TPageDirection) {
    FillPayClassChoice();
    ShowDateInterval();
}

void TDlgEditProp::PageProxyDatesLeave(ui::TPageDirection) {
    ButtonBack->setEnabled(wizardMode_);
    ButtonBack->setVisible(wizardMode_);
}

void TDlgEditProp::PageProxyEmployeesEnter(ui::TPageDirection) {
    library_.Bind(true);
    ShowEmployees();
}

void TDlgEditProp::PageProxyEmployeesLeave(ui::TPageDirection) {
    library_.Bind(false);
    TakeEmployees();
}

void TDlgEditProp::PageProxyActionEnter(ui::TPageDirection) {
    EditReportName->setText(QString::fromStdString(model_.ProfileName()));
    SetActionIndex(-1);
}

void TDlgEditProp::EditExpression() {
    std::array<char, kFilterBufferSize> buffer{};
    const std::string& expression = model_.data.expression;
    const size_t length = std::min(expression.size(), kFilterBufferSize - 1);
    std::memcpy(buffer.data(), expression.data(), length);
    buffer[length] = '\0';
    if (filterDialog_(buffer.data(), static_cast<int>(kFilterBufferSize - 1))) model_.data.expression = buffer.data();
}

void TDlgEditProp::FormShow() {
    filling_ = true;
    try {
        PageManagerPages->SetPageIndex(0);
        TabControlProperties->blockSignals(true);
        TabControlProperties->setCurrentIndex(0);
        TabControlProperties->blockSignals(false);
        TabControlProperties->setVisible(!wizardMode_);
        TabControlProperties->setEnabled(!wizardMode_);
        if (!wizardMode_) {
            ButtonNext->setEnabled(false);
            ButtonBack->setEnabled(false);
            FillPayClassChoice();
            ShowDateInterval();
            FillCostCenters();
            FillDepartments();
            FillJobClasses();
            FillPayClasses();
            library_.Bind(true);
            ShowEmployees();
            ShowReportInformation();
            FillExceptions();
            ShowSectionSheets();
            FillLabourFields();
            FillSortFields();
            ShowSortSettings();
        }
        ButtonOK->setEnabled(!wizardMode_);
    } catch (...) {
        filling_ = false;
        throw;
    }
    filling_ = false;
}

void TDlgEditProp::FormHide() {
    ClearSelectionPages();
    PageInformation->ClearLists();
    PageSortOrder->ClearLists();
    model_.ClearLists();
}

void TDlgEditProp::hideEvent(QHideEvent* event) {
    ui::TForm::hideEvent(event);
    if (!isVisible()) FormHide();
}

}  // namespace reports
