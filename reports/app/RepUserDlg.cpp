#include "reports/app/RepUserDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>

#include "platform/rtl/StringUtils.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/Guard.h"
#include "reports/core/DataModule.h"
#include "shared/UserIdScramble.h"

namespace reports {

TOKRightDlg::TOKRightDlg(TDM& dm, QWidget* owner) : ui::TForm(owner), dm_(dm) {
    SetClassName("TOKRightDlg");
    SetCaption("Select User for the new report");
    SetBorderStyle(ui::bsDialog);
    RadioButtonSameUser = new QRadioButton(this);
    RadioButtonSameUser->setChecked(true);
    RadioButtonOther = new QRadioButton(QStringLiteral("Another user"), this);
    LabelSelectUser = new QLabel(QStringLiteral("Select User from the list:"), this);
    ComboBoxUsersList = new QComboBox(this);
    ComboBoxUsersList->setMinimumWidth(180);
    const ui::TDialogButtons buttons = ui::CreateDialogButtons(*this, {.okResult = ui::mrOk});
    ButtonOK = buttons.ok;
    ButtonCancel = buttons.cancel;
    ui::Connect(RadioButtonSameUser, &QRadioButton::clicked, this, &TOKRightDlg::RadioButtonSameUserClick);
    ui::Connect(RadioButtonOther, &QRadioButton::clicked, this, &TOKRightDlg::RadioButtonOtherClick);
    ui::Connect(ComboBoxUsersList, &QComboBox::currentIndexChanged, this, &TOKRightDlg::ComboBoxUsersListChange);

    auto* grid = new QGridLayout(this);
    grid->addWidget(RadioButtonSameUser, 0, 0, 1, 2);
    grid->addWidget(RadioButtonOther, 1, 0, 1, 2);
    grid->addWidget(LabelSelectUser, 2, 0);
    grid->addWidget(ComboBoxUsersList, 2, 1);
    grid->addLayout(buttons.Row(), 3, 0, 1, 2);
    resize(360, 150);
}

void TOKRightDlg::FormShow() {
    RadioButtonSameUser->setText(QString::fromStdString(chosen_));
    QStringList users;
    db::TtbTable& access = dm_.tbTableSYS_ACCESS;
    for (access.First(); !access.Eof(); access.Next())
        users << QString::fromStdString(shared::UnscrambleUserId(rtl::Trim(access.FieldByName("UserId")->AsString())));
    users.sort();
    {
        const QSignalBlocker quiet(ComboBoxUsersList);
        ComboBoxUsersList->clear();
        ComboBoxUsersList->addItems(users);
        SelectChosen();
    }
    RadioButtonSameUser->setChecked(true);
    RadioButtonSameUserClick();
}

void TOKRightDlg::SelectChosen() {
    const int index = ComboBoxUsersList->findText(QString::fromStdString(chosen_));
    ComboBoxUsersList->setCurrentIndex(index >= 0 ? index : (ComboBoxUsersList->count() > 0 ? 0 : -1));
}

void TOKRightDlg::RadioButtonSameUserClick() {
    chosen_ = currentUser_;
    for (QWidget* w : {static_cast<QWidget*>(ComboBoxUsersList), static_cast<QWidget*>(LabelSelectUser)}) {
        w->setEnabled(false);
        w->hide();
    }
}

void TOKRightDlg::RadioButtonOtherClick() {
    for (QWidget* w : {static_cast<QWidget*>(ComboBoxUsersList), static_cast<QWidget*>(LabelSelectUser)}) {
        w->setEnabled(true);
        w->show();
    }
    SelectChosen();
    ComboBoxUsersListChange();
}

void TOKRightDlg::ComboBoxUsersListChange() {
    if (ComboBoxUsersList->currentIndex() >= 0) chosen_ = ComboBoxUsersList->currentText().toStdString();
}

}  // namespace reports
