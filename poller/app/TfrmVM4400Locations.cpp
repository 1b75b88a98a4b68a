// The Locations page: the current location's name, time zone, port, connect type, modem, terminal type
// and network address; New and Edit inside a database transaction, Save with its checks and the network
// address, Delete, the connect types by terminal type, the address fields' focus sequence, the
// leave-page question and the enabling.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

#include "platform/comm/ModemDatabase.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/PictureEdit.h"
#include "platform/ui/dbcontrols/TDBCheckBox.h"
#include "platform/ui/dbcontrols/TDBComboBox.h"
#include "platform/ui/dbcontrols/TDBEdit.h"
#include "platform/ui/dbcontrols/TDBRadioGroup.h"
#include "poller/app/RecordCommands.h"
#include "poller/app/TableState.h"
#include "poller/app/TfrmVM4400.h"
#include "poller/data/Tdm.h"
#include "poller/records/TLocation.h"
#include "poller/records/Utils.h"

namespace poller {

namespace {
// Builds a borderless horizontal row: the caption label at its natural width, with the control
// taking all remaining width (stretch 1). The row is parented to parent, so the page owns it and
// the caller only has to place it in a layout.
QWidget* Row(QWidget* parent, const char* caption, QWidget* control) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(caption, row));
    layout->addWidget(control, 1);
    return row;
}

// A group's caption in window text or grey text.
void Grey(QWidget* group, bool enabled) {
    QPalette palette = group->palette();
    // Only the WindowText role is changed, and it copies the Text colour of the active or disabled
    // colour group. The caption then looks like enabled or disabled edit text, while the group's
    // own enabled state is left as it is.
    palette.setColor(QPalette::WindowText, enabled ? group->palette().color(QPalette::Active, QPalette::Text)
                                                   : group->palette().color(QPalette::Disabled, QPalette::Text));
    group->setPalette(palette);
}
}  // namespace

void TfrmVM4400::BuildLocationsPage(QWidget* page) {
    auto* grid = new QGridLayout;
    // The page must already have a box layout. The grid is appended to it, so anything the page
    // added earlier stays above this grid.
    static_cast<QBoxLayout*>(page->layout())->addLayout(grid);
    edtLocation = new ui::TDBEdit(page);
    edtLocation->setObjectName("edtLocation");
    pnlLocName = Row(page, "Location:", edtLocation);
    cbxTimeZone = new ui::TDBComboBox(page, ui::ComboStyle::DropDownList);
    cbxTimeZone->setObjectName("cbxTimeZone");
    // Gives 21 items from -10 to +10, and item index 0 is -10:00. The plus sign is added by hand
    // only for positive hours because IntToStr already writes the minus. For example, -5 gives
    // "-5:00", 0 gives "0:00" and 3 gives "+3:00".
    for (int hour = -10; hour <= 10; ++hour)
        cbxTimeZone->AddItem(QString::fromStdString((hour > 0 ? "+" : "") + rtl::IntToStr(hour) + ":00"));
    pnlTimeZone = Row(page, "Time Zone:", cbxTimeZone);

    grpComPort = new QGroupBox("Port", page);
    auto* port = new QGridLayout(grpComPort);
    cbxComPort = new ui::TDBComboBox(grpComPort, ui::ComboStyle::DropDownList);
    cbxComPort->setObjectName("cbxComPort");
    for (const char* item : {"Com 1", "Com 2", "Com 3", "Com 4"}) cbxComPort->AddItem(item);
    cbxBaudRate = new ui::TDBComboBox(grpComPort, ui::ComboStyle::DropDownList);
    cbxBaudRate->setObjectName("cbxBaudRate");
    // Baud rates are listed fastest first, so item index 0 is 38400.
    for (const char* item : {"38400", "19200", "9600", "4800", "2400", "1200", "600", "300"})
        cbxBaudRate->AddItem(item);
    lblComPort = new QLabel("Com Port:", grpComPort);
    lblBaudRate = new QLabel("Baud Rate:", grpComPort);
    port->addWidget(lblComPort, 0, 0);
    port->addWidget(cbxComPort, 0, 1);
    port->addWidget(lblBaudRate, 1, 0);
    port->addWidget(cbxBaudRate, 1, 1);

    rgpConnectType = new ui::TDBRadioGroup("Connect Type", page);
    rgpConnectType->setObjectName("rgpConnectType");

    grpModem = new QGroupBox("Modem", page);
    auto* modem = new QGridLayout(grpModem);
    edtPhone = new ui::TDBEdit(grpModem);
    edtPhone->setObjectName("edtPhone");
    lblPhone = new QLabel("Phone:", grpModem);
    grpSpeaker = new QGroupBox("Speaker", grpModem);
    auto* speaker = new QVBoxLayout(grpSpeaker);
    chkSpeaker = new ui::TDBCheckBox("Speaker On", grpSpeaker);
    chkSpeaker->setObjectName("chkSpeaker");
    speaker->addWidget(chkSpeaker);
    lblModemName = new QLabel("Modem:", grpModem);
    cbxModemName = new ui::TDBComboBox(grpModem, ui::ComboStyle::DropDownList);
    cbxModemName->setObjectName("cbxModemName");
    modem->addWidget(lblPhone, 0, 0);
    modem->addWidget(edtPhone, 0, 1);
    modem->addWidget(grpSpeaker, 1, 0, 1, 2);
    modem->addWidget(lblModemName, 2, 0);
    modem->addWidget(cbxModemName, 2, 1);

    grpEthernet = new QGroupBox("Network", page);
    grpEthernet->setObjectName("grpEthernet");
    auto* net = new QHBoxLayout(grpEthernet);
    lblIpAddress = new QLabel("IP Address:", grpEthernet);
    net->addWidget(lblIpAddress);
    // Four three-digit picture fields, each limited to the range 0 to 255. A value outside that
    // range calls OnIpAddrError. Releasing a key calls OnIpAddrKeyUp with the field's own index,
    // captured by value so each lambda keeps its i. A dot label is added only between fields, so
    // there are three dots.
    for (int i = 0; i < 4; ++i) {
        edtIp[i] = new ui::PictureEdit("999", grpEthernet);
        edtIp[i]->setObjectName(QString("edtIp%1").arg(i + 1));
        edtIp[i]->SetRange("0", "255");
        edtIp[i]->setMaximumWidth(48);
        edtIp[i]->OnRangeError = [this] { OnIpAddrError(); };
        edtIp[i]->OnKeyUp = [this, i](int key) { OnIpAddrKeyUp(i, key); };
        net->addWidget(edtIp[i]);
        if (i < 3) net->addWidget(new QLabel(".", grpEthernet));
    }
    net->addStretch(1);
    // The numbered members point to the same four widgets as the array. Code that names a single
    // field and code that loops over edtIp therefore act on the same controls.
    edtIp1 = edtIp[0];
    edtIp2 = edtIp[1];
    edtIp3 = edtIp[2];
    edtIp4 = edtIp[3];

    cbxTermType = new ui::TDBComboBox(page, ui::ComboStyle::DropDownList);
    cbxTermType->setObjectName("cbxTermType");
    // The list is kept sorted, so the display order does not follow TermTypeItems. Elsewhere
    // Value() is read as an integer terminal type, never as the caption.
    cbxTermType->SetSorted(true);
    for (const std::string& item : TermTypeItems()) cbxTermType->AddMappedItem(QString::fromStdString(item));
    pnlTermType = Row(page, "Terminal Type:", cbxTermType);

    grid->addWidget(pnlLocName, 0, 0);
    grid->addWidget(pnlTimeZone, 0, 1);
    grid->addWidget(pnlTermType, 1, 0);
    grid->addWidget(grpComPort, 2, 0);
    grid->addWidget(rgpConnectType, 2, 1);
    grid->addWidget(grpModem, 3, 0);
    grid->addWidget(grpEthernet, 3, 1);
    // Stretching the empty fifth row keeps the four rows of groups packed at the top of the page.
    grid->setRowStretch(4, 1);

    // Every editable control, including each address field, is registered with WatchExit. The
    // connect-type radio group is not in this list.
    for (QWidget* control :
         std::initializer_list<QWidget*>{edtLocation, cbxTimeZone, cbxComPort, cbxBaudRate, edtPhone, chkSpeaker,
                                         cbxModemName, cbxTermType, edtIp1, edtIp2, edtIp3, edtIp4})
        WatchExit(control);
    // Handlers are attached only after every control exists. Filling the combo boxes above
    // therefore cannot trigger them on half-built widgets.
    cbxTermType->OnChange = [this] { OnTermTypeChange(); };
    rgpConnectType->OnClick = [this] { OnConnectTypeClick(); };
    cbxModemName->OnChange = [this] { cbxModemNameChange(); };
}

// The nine controls are bound to fields of the locations data source. The address fields are not
// bound: ShowIpAddress fills them and SaveIpAddress writes them.
void TfrmVM4400::BindLocationsPage(Tdm& dm) {
    db::TDataSource* source = &dm.dtsLocations;
    const std::pair<ui::FieldControl*, const char*> bindings[] = {
        {edtLocation, "LOCATION"}, {cbxTimeZone, "TIMEZONE"},       {cbxComPort, "COMPORT"},
        {cbxBaudRate, "BAUDRATE"}, {rgpConnectType, "CONNECTTYPE"}, {edtPhone, "PHONE"},
        {chkSpeaker, "SPEAKER"},   {cbxModemName, "MODEMNAME"},     {cbxTermType, "TERM_TYPE"}};
    for (const auto& [control, field] : bindings) {
        control->SetDataSource(source);
        control->SetDataField(field);
    }
    // Another row: a move while browsing refreshes what follows the location; a new row (or a row read
    // again while editing) rebuilds its connect types.
    source->OnDataChange = [this, &dm](db::TDataSource&, db::TField* field) {
        const int page = nbk->ActivePageIndex();
        // A non-null field means only one field's value changed, not the current row, so it is
        // ignored. savingLocation_ stops the Post in SaveLocation from running ClearIpFields and
        // overwriting the typed address before SaveIpAddress reads it. On pages other than
        // Terminals and Locations nothing is refreshed.
        if (field || savingLocation_ || (page != pgTerminals && page != pgLocations)) return;
        if (dm.tblLocations.State() == db::TDataSetState::dsBrowse)
            OnLocationNameChange();
        else
            OnTermTypeChange();
    };
}

void TfrmVM4400::SetupLocationsPage() {
    Tdm* dm = Tdm::Instance();
    // With no data module the page is left as built, and no hints or lists are set.
    if (!dm) return;
    dm->EnableDataSources(true, {&dm->dtsLocations});
    btnNew->SetHint("New");
    btnEdit->SetHint("Modify");
    btnSave->SetHint("Save");
    btnCancel->SetHint("Cancel");
    btnDelete->SetHint("Delete");
    // The modem list is filled before the row's modem is looked up, because IndexOf searches the
    // items already in the combo box.
    FillModemNames();
    ClearIpFields();
    if (dm->tblLocations.Active()) {
        TLocation location;
        location.Load(dm->tblLocations);
        cbxModemName->SetItemIndex(cbxModemName->IndexOf(QString::fromStdString(location.ModemName())));
        ShowIpAddress(location);
    }
    OnTermTypeChange();
    // The address focus-sequence state is reset, so digits typed on an earlier visit do not affect
    // where focus moves next.
    addressKeyUp_.Clear();
}

void TfrmVM4400::FillModemNames() {
    cbxModemName->Clear();
    // A new modem database object is created on each fill. The combo box is cleared first, so
    // refilling never duplicates names.
    for (const std::string& name : comm::TModemDatabase().ModemNames())
        cbxModemName->AddItem(QString::fromStdString(name));
}

void TfrmVM4400::ClearIpFields() {
    for (ui::PictureEdit* field : edtIp) field->SetText("0");
}

void TfrmVM4400::ShowIpAddress(const TLocation& location) {
    // The parts start at zero before GetIpParts fills them.
    uint8_t parts[4] = {};
    location.GetIpParts(parts[0], parts[1], parts[2], parts[3]);
    for (int i = 0; i < 4; ++i) edtIp[i]->SetText(QString::number(parts[i]));
}

void TfrmVM4400::OnLocationNameChange() {
    Tdm* dm = Tdm::Instance();
    // These flags feed UpdateLocationsControls; locationsExist_ is passed to LocationsEnabling.
    // They are recomputed on every row move.
    locationHasTerminals_ = dm->CountLocationTerminals() > 0;
    locationsExist_ = dm->LocationCount() > 0;
    FillTerminalLists();
    ClearIpFields();
    if (dm->tblLocations.Active() && !dm->tblLocations.IsEmpty()) {
        TLocation location;
        location.Load(dm->tblLocations);
        cbxModemName->SetItemIndex(cbxModemName->IndexOf(QString::fromStdString(location.ModemName())));
        ShowIpAddress(location);
    }
    // The connect types and their enabling follow the row's terminal type and connect type.
    OnTermTypeChange();
}

// The address is cleared so the appended row starts at 0.0.0.0. The transaction started here is
// committed by SaveLocation or rolled back by the discard path in ConfirmLeaveLocation.
void TfrmVM4400::NewLocation() {
    Tdm* dm = Tdm::Instance();
    if (!dm->tblLocations.Active()) return;
    ClearIpFields();
    dm->tblLocations.Append();
    dm->dbsTandA.StartTransaction();
}

void TfrmVM4400::OnTermTypeChange() {
    std::vector<std::pair<QString, QString>> items;
    // Each connect type is stored as a pair: the caption for display and its integer value as
    // text, which Value() returns later.
    for (const auto& [caption, value] : ConnectTypes(cbxTermType->Value().toInt()))
        items.emplace_back(QString::fromStdString(caption), QString::number(value));
    rgpConnectType->SetItemPairs(items);
    Tdm* dm = Tdm::Instance();
    // The row's stored CONNECTTYPE integer is applied as the item index of the list that was just
    // rebuilt.
    if (dm && dm->tblLocations.Active() && !dm->tblLocations.IsEmpty())
        rgpConnectType->SetItemIndex(dm->tblLocations.FieldByName("CONNECTTYPE")->AsInteger());
    ApplyConnectEnabling();
}

void TfrmVM4400::OnConnectTypeClick() { ApplyConnectEnabling(); }

void TfrmVM4400::ApplyConnectEnabling() {
    // The value is -1 when no item is selected, otherwise the selected item's value. The same rule
    // is used in UpdateLocationsControls.
    const int value = rgpConnectType->ItemIndex() < 0 ? -1 : rgpConnectType->Value().toInt();
    const TConnectEnabling e = ConnectEnabling(value);
    for (QWidget* w : std::initializer_list<QWidget*>{edtPhone, lblPhone, chkSpeaker, lblModemName, cbxModemName})
        w->setEnabled(e.modemSet);
    for (QWidget* w : std::initializer_list<QWidget*>{edtIp1, edtIp2, edtIp3, edtIp4, lblIpAddress})
        w->setEnabled(e.addressSet);
    for (QWidget* w : std::initializer_list<QWidget*>{cbxComPort, cbxBaudRate, lblComPort, lblBaudRate})
        w->setEnabled(e.portAndBaud);
    Grey(grpSpeaker, e.modemSet);
    Grey(grpModem, e.modemSet);
    // Captions follow different tests from the enabling. The Network caption is normal only for
    // value 3, and the Port caption is normal for any other value, including -1.
    Grey(grpEthernet, value == 3);
    Grey(grpComPort, value != 3);
}

void TfrmVM4400::OnIpAddrError() { ui::MessageDlg("Please enter a number from 0 to 255.", ui::mtWarning, {ui::mbOK}); }

void TfrmVM4400::OnIpAddrKeyUp(int field, int key) {
    // Only digit keys count. DigitReleased receives the field's index and the length of its
    // trimmed text, and returns the field to focus next, or a negative number to keep focus here.
    if (key < Qt::Key_0 || key > Qt::Key_9) return;
    const int next = addressKeyUp_.DigitReleased(field, static_cast<int>(edtIp[field]->Text().trimmed().size()));
    if (next >= 0) edtIp[next]->setFocus();
}

void TfrmVM4400::cbxModemNameChange() {
    Tdm* dm = Tdm::Instance();
    // NewModem is set only when Editing reports that the locations table is being edited. A modem
    // chosen while browsing changes nothing in the row.
    if (Editing(dm->tblLocations)) dm->tblLocations.FieldByName("NewModem")->SetAsBoolean(true);
}

bool TfrmVM4400::CheckPhoneNumber() {
    // The phone text is trimmed before it is checked. A missing number is always rejected. A
    // number with letters passes only if the user answers Yes. Every rejection returns focus to
    // the phone field.
    switch (CheckPhone(rtl::Trim(edtPhone->Text().toStdString()))) {
        case TPhoneCheck::Ok:
            return true;
        case TPhoneCheck::Required:
            ui::MessageDlg("Telephone number required.", ui::mtWarning, {ui::mbOK});
            break;
        case TPhoneCheck::HasLetters:
            if (ui::MessageDlg("The phone number contains letters.\nAre you sure the phone number is correct?",
                               ui::mtConfirmation, {ui::mbYes, ui::mbNo}) == ui::mrYes)
                return true;
            break;
    }
    edtPhone->setFocus();
    return false;
}

void TfrmVM4400::SaveIpAddress() {
    TLocation location;
    location.Load(Tdm::Instance()->tblLocations);
    int parts[4] = {};
    // Empty or non-numeric text becomes 0 through StrToIntDef. The row is loaded after Post, so
    // the address is saved against the row just posted. The port is always written as 3001.
    for (int i = 0; i < 4; ++i) parts[i] = rtl::StrToIntDef(rtl::Trim(edtIp[i]->Text().toStdString()), 0);
    location.SetIpParts(parts[0], parts[1], parts[2], parts[3]);
    location.SetIpPort(3001);
    location.SaveIpInfo();
}

// The checks run in this order: name, then phone, then Post, address and commit. The first failed
// check returns false and leaves the row in edit with its transaction open.
bool TfrmVM4400::SaveLocation() {
    Tdm* dm = Tdm::Instance();
    if (rtl::Trim(edtLocation->Text().toStdString()).empty()) {
        ui::MessageDlg("Location name required.", ui::mtWarning, {ui::mbOK});
        edtLocation->setFocus();
        return false;
    }
    const QString connectType = rgpConnectType->Value();
    // The phone is checked only for connect values "1" and "2". For example, value "3" saves
    // without any phone number.
    if ((connectType == "1" || connectType == "2") && !CheckPhoneNumber()) return false;
    try {
        // The post re-reads the row: the address fields keep what was typed until it is saved.
        savingLocation_ = true;
        // The destructor of this guard clears savingLocation_ on every exit from the try block,
        // including a thrown exception. Row-change refreshes therefore resume after the save.
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{savingLocation_};
        dm->tblLocations.Post();
        SaveIpAddress();
        if (dm->dbsTandA.InTransaction()) dm->dbsTandA.Commit();
    } catch (const rtl::Exception& error) {
        // rfind with position 0 is a prefix test. Only exceptions whose message starts with
        // "Location name" are shown as a warning, which returns false without committing. All
        // other exceptions propagate to the caller.
        if (error.Message().rfind("Location name", 0) != 0) throw;
        ui::MessageDlg(error.Message(), ui::mtWarning, {ui::mbOK});
        edtLocation->setFocus();
        return false;
    }
    return true;
}

void TfrmVM4400::DeleteLocation() {
    Tdm* dm = Tdm::Instance();
    TLocation location;
    location.Load(dm->tblLocations);
    location.LoadTerminals();
    // The location's terminals are loaded first. Any assigned terminal blocks the delete before
    // the user is asked to confirm.
    if (location.TerminalCount() > 0) {
        ui::MessageDlg("Location: " + location.Name() + "\n" +
                           "This location has terminal assignments. You must first delete" + "\n" +
                           "all terminal assignments before the location can be deleted",
                       ui::mtWarning, {ui::mbOK});
        return;
    }
    if (ui::MessageDlg("Location: " + location.Name() + "\n" + "Are you sure you want to delete this record?",
                       ui::mtConfirmation, {ui::mbYes, ui::mbNo}) != ui::mrYes)
        return;
    // The location's address row is removed first, and only when ResetTable succeeds and FindKey
    // finds the location's id. The location row is deleted in either case, and no transaction is
    // involved.
    if (ResetTable(&dm->tblIpInfo) && dm->tblIpInfo.FindKey({location.LocId()})) dm->tblIpInfo.Delete();
    dm->tblLocations.Delete();
}

bool TfrmVM4400::ConfirmLeaveLocation() {
    Tdm* dm = Tdm::Instance();
    // If the locations table is not being edited, leaving needs no question. AskToLeaveEditedRow
    // receives three actions: save, discard (cancel the row and roll back any open transaction)
    // and refocus.
    if (!dm || !Editing(dm->tblLocations)) return true;
    return AskToLeaveEditedRow([this] { return SaveLocation(); },
                               [dm] {
                                   dm->tblLocations.Cancel();
                                   if (dm->dbsTandA.InTransaction()) dm->dbsTandA.Rollback();
                               },
                               [this] { RefocusLastControl(); });
}

void TfrmVM4400::UpdateLocationsControls() {
    Tdm* dm = Tdm::Instance();
    if (!dm) return;
    const TLocationsEnabling e = LocationsEnabling(StateOf(dm->tblLocations), locationsExist_, editable_);
    // Button, navigator and panel enabling is changed only when LocationsEnabling sets apply. The
    // visibility below is applied on every call.
    if (e.apply) {
        btnNew->setEnabled(e.recNew);
        btnEdit->setEnabled(e.recEdit);
        btnSave->setEnabled(e.recSave);
        btnCancel->setEnabled(e.recCancel);
        btnDelete->setEnabled(e.recDelete);
        for (ui::ToolButton* b : {navFirst, navPrior, navNext, navLast}) b->setEnabled(e.navigator);
        for (QWidget* panel : std::initializer_list<QWidget*>{pnlLocName, pnlTimeZone, grpComPort, rgpConnectType,
                                                              grpModem, pnlTermType, grpEthernet})
            panel->setEnabled(e.panels);
    }
    const int connectType = rgpConnectType->ItemIndex() < 0 ? -1 : rgpConnectType->Value().toInt();
    // Visibility depends on both the terminal type and the selected connect value. The modem label
    // and its combo box are always shown or hidden together.
    const TLocationsVisibility v = LocationsVisibility(cbxTermType->Value().toInt(), connectType);
    grpEthernet->setVisible(v.networkGroup);
    lblModemName->setVisible(v.modemName);
    cbxModemName->setVisible(v.modemName);
    grpSpeaker->setVisible(v.speakerGroup);
}

}  // namespace poller
