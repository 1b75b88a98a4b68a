#include "reports/app/ReportDialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/ListView.h"
#include "reports/app/Main.h"
#include "reports/app/RepUserDlg.h"
#include "reports/app/ReportProgram.h"
#include "reports/core/IProperties.h"
#include "reports/core/TCUtils.h"
#include "reports/core/UserInfo.h"
#include "reports/wizard/DlgEditProp.h"

namespace reports {
namespace {

constexpr int kAdministrator = 9;

QToolButton* SpeedButton(QWidget* parent, const char* name, const char* hint, QStyle::StandardPixmap picture) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    const QString text = QString::fromUtf8(hint);
    button->setToolTip(text.section('|', 0, 0));
    button->setStatusTip(text.section('|', 1));
    button->setIcon(parent->style()->standardIcon(picture));
    button->setAutoRaise(true);
    return button;
}

}  // namespace

TDlgReportExplore::TDlgReportExplore(TReportProgram& program, QWidget* owner)
    : ui::TForm(owner), program_(program), user_(TUserInfo::Create(program.DM())) {
    SetClassName("TDlgReportExplore");
    SetCaption("Profiles Explorer");
    SetBorderStyle(ui::bsDialog);
    RxSpeedButtonBigIcon =
        SpeedButton(this, "RxSpeedButtonBigIcon", "Icons|Show as Big Icons", QStyle::SP_FileDialogContentsView);
    RxSpeedButtonSmallIcon =
        SpeedButton(this, "RxSpeedButtonSmallIcon", "Small Icons|Show as small icons", QStyle::SP_FileDialogInfoView);
    RxSpeedButtonList = SpeedButton(this, "RxSpeedButtonList", "List|Show as list", QStyle::SP_FileDialogListView);
    RxSpeedButtonReport =
        SpeedButton(this, "RxSpeedButtonReport", "Report|Show as report", QStyle::SP_FileDialogDetailedView);
    RxSpeedButtonNew = SpeedButton(this, "RxSpeedButtonNew", "New|New report template", QStyle::SP_FileIcon);
    RxSpeedButtonProperties =
        SpeedButton(this, "RxSpeedButtonProperties", "Properties|Show or change selected report template",
                    QStyle::SP_FileDialogDetailedView);
    RxSpeedButtonDeleteReport =
        SpeedButton(this, "RxSpeedButtonDeleteReport", "Delete|Delete selected report template", QStyle::SP_TrashIcon);
    ListViewReportsList = new ui::ListView(this);
    ListViewReportsList->AddColumn("Name", 396);
    ListViewReportsList->SetReadOnly(false);
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BindModalResult(ButtonCancel, ui::mrCancel);
    SetCancelButton(ButtonCancel);

    const std::pair<QToolButton*, ui::ViewStyle> styles[] = {{RxSpeedButtonBigIcon, ui::ViewStyle::Icon},
                                                             {RxSpeedButtonSmallIcon, ui::ViewStyle::SmallIcon},
                                                             {RxSpeedButtonList, ui::ViewStyle::List},
                                                             {RxSpeedButtonReport, ui::ViewStyle::Report}};
    for (const auto& [button, style] : styles) {
        const ui::ViewStyle chosen = style;
        ui::Connect(button, &QToolButton::clicked, this, [this, chosen] { ListViewReportsList->SetViewStyle(chosen); });
    }
    ui::Connect(RxSpeedButtonNew, &QToolButton::clicked, this, &TDlgReportExplore::RxSpeedButtonNewClick);
    ui::Connect(RxSpeedButtonProperties, &QToolButton::clicked, this, &TDlgReportExplore::RxSpeedButtonPropertiesClick);
    ui::Connect(RxSpeedButtonDeleteReport, &QToolButton::clicked, this,
                &TDlgReportExplore::RxSpeedButtonDeleteReportClick);
    ui::Connect(ButtonOK, &QPushButton::clicked, this, &TDlgReportExplore::ButtonOKClick);
    ui::Connect(ListViewReportsList, &QTreeWidget::itemSelectionChanged, this,
                &TDlgReportExplore::ListViewReportsListChange);
    ListViewReportsList->OnDblClick = [this] { ui::Guard([this] { ButtonOKClick(); }); };
    ListViewReportsList->OnEdited = [this](int index, const QString& oldText, QString& newText) {
        ui::Guard([&] { ListViewReportsListEdited(index, oldText, newText); });
    };

    auto* bar = new QHBoxLayout;
    for (QToolButton* b : {RxSpeedButtonBigIcon, RxSpeedButtonSmallIcon, RxSpeedButtonList, RxSpeedButtonReport})
        bar->addWidget(b);
    bar->addSpacing(16);
    for (QToolButton* b : {RxSpeedButtonNew, RxSpeedButtonProperties, RxSpeedButtonDeleteReport}) bar->addWidget(b);
    bar->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(ListViewReportsList, 1);
    layout->addLayout(buttons);
    resize(440, 340);
}

TDlgReportExplore::~TDlgReportExplore() = default;

bool TDlgReportExplore::Administrator() const { return user_->AccessLevel() == kAdministrator; }

void TDlgReportExplore::FillList() {
    ListViewReportsList->Clear();
    user_->Reload();
    CodedList profiles;
    if (Administrator())
        user_->GetAllProfiles(profiles);
    else
        user_->GetProfiles(profiles);
    for (const CodedName& profile : profiles) {
        // Temporary profiles (a line feed and a date-time) are runs, not templates.
        if (profile.name.find('\n') != std::string::npos) continue;
        ListViewReportsList->AddItem(QString::fromStdString(rtl::TrimRight(profile.name)), {}, profile.code);
    }
    EnableItemButtons(false);
}

void TDlgReportExplore::EnableItemButtons(bool on) {
    RxSpeedButtonProperties->setEnabled(on);
    RxSpeedButtonDeleteReport->setEnabled(on);
}

void TDlgReportExplore::FormShow() {
    runNew_ = false;
    FillList();
}

void TDlgReportExplore::ListViewReportsListChange() { EnableItemButtons(ListViewReportsList->ItemIndex() >= 0); }

void TDlgReportExplore::Finish(ui::TModalResult result) {
    runNew_ = false;
    SetModalResult(result);
}

void TDlgReportExplore::ButtonOKClick() {
    const int index = ListViewReportsList->ItemIndex();
    if (runNew_) {
        // "Just run this report template": the wizard's profile as a temporary run.
        const rtl::TDateTime now = rtl::Now();
        program_.reports.RegisterReport(program_.wizard->ProfileId(),
                                        "\n" + rtl::DateToStr(now) + " " + rtl::TimeToStr(now));
        Finish(ui::mrOk);
        return;
    }
    if (index < 0) {
        Finish(ui::mrCancel);
        return;
    }
    const std::string name = StripOwnerSuffix(ListViewReportsList->Caption(index).toStdString());
    if (program_.mainWindow && !program_.mainWindow->MakeRoomFor(name)) {
        Finish(ui::mrCancel);
        return;
    }
    if (program_.reports.RegisterReport(static_cast<int>(ListViewReportsList->ItemData(index)), name) < 0) {
        Finish(ui::mrCancel);
        return;
    }
    Finish(ui::mrOk);
}

void TDlgReportExplore::FormCloseQuery(bool& canClose) {
    // Closed any other way with nothing chosen: Cancel.
    if (ModalResult() != ui::mrOk) runNew_ = false;
}

void TDlgReportExplore::RxSpeedButtonDeleteReportClick() {
    const int index = ListViewReportsList->ItemIndex();
    if (index < 0) return;
    if (ui::Application().MessageBox("Do you want to delete selected profile?", kConfirmCaption,
                                     ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2) != ui::IDYES)
        return;
    const std::string label = ListViewReportsList->Caption(index).toStdString();
    const int repId = static_cast<int>(ListViewReportsList->ItemData(index));
    // The open window of the label goes first (an administrator's label carries the owner, so it is not found).
    if (program_.mainWindow && program_.reports.FindReport(label) >= 0) program_.mainWindow->MakeRoomFor(label);
    if (IsProfileScheduled(program_.DM(), repId)) {
        ui::Application().MessageBox("Profile assigned to auto report and can not be deleted", kErrorCaption,
                                     ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    DeleteProfile(program_.DM(), repId);
    user_->Reload();
    ListViewReportsList->Delete(index);
    EnableItemButtons(false);
}

void TDlgReportExplore::RxSpeedButtonPropertiesClick() {
    const int index = ListViewReportsList->ItemIndex();
    if (index < 0) return;
    TDlgEditProp& wizard = *program_.wizard;
    wizard.LoadProfile(static_cast<int>(ListViewReportsList->ItemData(index)));
    wizard.SetWizardMode(false);
    wizard.ShowModal();
}

void TDlgReportExplore::ListViewReportsListEdited(int index, const QString& oldText, QString& newText) {
    const std::string typed = rtl::Trim(newText.toStdString());
    const std::string name = StripOwnerSuffix(typed.empty() ? oldText.toStdString() : typed);
    // A name the profile cannot hold whole is refused; the item keeps its caption.
    if (const std::string problem = ProfileNameTooLong(program_.DM(), name); !problem.empty()) {
        newText = oldText;
        ui::Application().MessageBox(problem, kErrorCaption, ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    newText = QString::fromStdString(name);
    RenameProfile(program_.DM(), static_cast<int>(ListViewReportsList->ItemData(index)), name);
    ListViewReportsList->viewport()->update();
}

void TDlgReportExplore::RxSpeedButtonNewClick() {
    TDlgEditProp& wizard = *program_.wizard;
    if (Administrator()) {
        auto owner = ui::Create<TOKRightDlg>(program_.DM(), this);
        owner->SetCurrentUser(user_->GetUserId());
        if (owner->ShowModal() != ui::mrOk) return;
        wizard.SetOwner(owner->ChosenUser());
    } else {
        wizard.SetOwnerToLoggedInUser();
    }
    wizard.NewProfile();
    wizard.SetWizardMode(true);
    if (wizard.ShowModal() != ui::mrOk) return;
    const int action = wizard.ActionIndex();
    if (action == TDlgEditProp::acRunOnly) {
        runNew_ = true;
        ButtonOKClick();
        return;
    }
    FillList();
    int created = -1;
    for (int i = 0; i < ListViewReportsList->ItemCount(); ++i)
        if (ListViewReportsList->ItemData(i) == wizard.ProfileId()) created = i;
    if (action == TDlgEditProp::acSaveAndRun && created >= 0) {
        ListViewReportsList->SetItemIndex(created);
        ButtonOKClick();
    }
    EnableItemButtons(false);
}

}  // namespace reports
