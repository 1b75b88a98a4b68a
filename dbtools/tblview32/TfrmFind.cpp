/*
 * Builds the search dialog: a fixed field list that the caller fills before showing, and an
 * editable text list holding the search history kept in the settings file. FormShow reloads that
 * history on each showing. OK merges the trimmed text into it with AddToFindHistory, refills the
 * list from the result and writes it back, so the next showing starts from the newest entry.
 */
#include "dbtools/tblview32/TfrmFind.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "dbtools/tblview32/ViewerRules.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/Guard.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/win/IniFile.h"

namespace tblview32 {

TfrmFind::TfrmFind(win::TIniFile& settings, QWidget* owner) : ui::TForm(owner), settings_(settings) {
    SetClassName("TfrmFind");
    SetCaption("Find");
    SetBorderStyle(ui::bsDialog);
    cbxFields = new ui::ComboBox(this, ui::ComboStyle::DropDownList);
    cbxFields->setObjectName("cbxFields");
    cbxFind = new ui::ComboBox(this, ui::ComboStyle::DropDown);
    cbxFind->setObjectName("cbxFind");
    // The text is searched as typed: no completion from the history.
    cbxFind->setCompleter(nullptr);
    const ui::TDialogButtons buttons = ui::CreateDialogButtons(*this, {.okResult = ui::mrOk});
    btnOK = buttons.ok;
    btnCancel = buttons.cancel;

    auto* layout = new QGridLayout(this);
    auto* fieldsLabel = new QLabel("Search Field:", this);
    fieldsLabel->setBuddy(cbxFields);
    auto* findLabel = new QLabel("Text to find:", this);
    findLabel->setBuddy(cbxFind);
    layout->addWidget(fieldsLabel, 0, 0);
    layout->addWidget(cbxFields, 0, 1);
    layout->addWidget(findLabel, 1, 0);
    layout->addWidget(cbxFind, 1, 1);
    layout->setColumnStretch(1, 1);
    layout->addLayout(buttons.Row(), 2, 0, 1, 2);

    ui::Connect(btnOK, &QPushButton::clicked, this, &TfrmFind::btnOKClick);
    setFixedSize(320, 110);
}

void TfrmFind::FormShow() {
    // The caller adds the field names before ShowModal; with none, no field is selected.
    if (cbxFields->Count() > 0) cbxFields->SetItemIndex(0);
    cbxFind->setFocus();
    // Cleared first so that a dialog shown twice does not hold the history twice.
    cbxFind->Clear();
    for (const std::string& text : ReadFindHistory(settings_)) cbxFind->AddItem(QString::fromStdString(text));
    if (cbxFind->Count() > 0) cbxFind->SetItemIndex(0);
}

std::vector<std::string> TfrmFind::History() const {
    std::vector<std::string> history;
    for (int i = 0; i < cbxFind->Count(); ++i) history.push_back(cbxFind->Items(i).toStdString());
    return history;
}

void TfrmFind::btnOKClick() {
    const std::string text = rtl::Trim(cbxFind->Text().toStdString());
    // Read before the list is cleared below, which would otherwise lose the old entries.
    std::vector<std::string> history = History();
    AddToFindHistory(history, text);
    cbxFind->Clear();
    for (const std::string& entry : history) cbxFind->AddItem(QString::fromStdString(entry));
    // Index 0 shows the merged history's front entry in the edit box.
    cbxFind->SetItemIndex(0);
    WriteFindHistory(settings_, history);
}

}  // namespace tblview32
