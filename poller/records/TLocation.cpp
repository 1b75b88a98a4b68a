/*
 * Holds one polling location's settings, read from the data module's location search table, and
 * its network address, read from the IP info table. Text fields such as port, baud rate and time
 * zone are converted to numbers on load. Writes go straight back to those tables, each found again
 * by locId_, so the location must be loaded before it is saved. The location owns its terminals,
 * loaded from the terminal search table filtered by its id. Each terminal carries a selection flag
 * that the selection methods set and walk by index.
 */
#include "poller/records/TLocation.h"

#include "platform/comm/ModemDatabase.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/controls/ListBox.h"
#include "poller/data/Tdm.h"
#include "poller/records/Utils.h"

namespace poller {
namespace {

// The data module's location search table standing on the location's row, or null.
db::TtbTable* FindRow(int32_t locId) {
    db::TtbTable* t = Tdm::Table(&Tdm::tblLocSrch);
    // Null when the table cannot be reset.
    if (!ResetTable(t)) return nullptr;
    t->SetIndexName(" 0 - LOC_ID");
    return t->FindKey({locId}) ? t : nullptr;
}

}  // namespace

// Same values as the member initializers, with no terminals.
TLocation::TLocation() { Clear(); }

void TLocation::Clear() {
    locId_ = 0;
    name_.clear();
    comPort_ = 0;
    baudRate_ = 9600;
    connectType_ = 0;
    phone_.clear();
    speaker_ = false;
    modemName_.clear();
    dstEnabled_ = false;
    dstStartDate_ = dstEndDate_ = 0;
    termType_ = 0;
    timeZoneOffset_ = 0;
    timeZoneNegative_ = false;
    newModem_ = false;
    // 2.0 / 24 of a day is 02:00.
    dstStartTime_ = dstEndTime_ = 2.0 / 24;
    kronosDstAhead_ = true;
    ipAddress_ = "0.0.0.0";
    ipPort_ = 3001;
    ClearTerminals();
}

bool TLocation::Load(db::TtbTable& t) {
    // Cleared first, so a failed load leaves the defaults and no terminals.
    Clear();
    if (!t.Active() || t.IsEmpty()) return false;
    const auto text = [&](const char* name) { return t.FieldByName(name)->AsString(); };
    const auto flag = [&](const char* name) { return t.FieldByName(name)->AsBoolean(); };
    const auto when = [&](const char* name) { return t.FieldByName(name)->AsDateTime(); };
    locId_ = t.FieldByName("LOC_ID")->AsInteger();
    name_ = text("LOCATION").substr(0, 20);
    SetComPortText(text("COMPORT"));
    SetBaudRateText(text("BAUDRATE"));
    connectType_ = static_cast<uint8_t>(t.FieldByName("CONNECTTYPE")->AsInteger());
    phone_ = text("PHONE").substr(0, 50);
    speaker_ = flag("SPEAKER");
    modemName_ = text("MODEMNAME").substr(0, 50);
    dstEnabled_ = flag("DST");
    dstStartDate_ = when("DST_START_DATE");
    dstEndDate_ = when("DST_END_DATE");
    termType_ = static_cast<uint8_t>(t.FieldByName("TERM_TYPE")->AsInteger());
    SetTimeZoneText(text("TIMEZONE"));
    newModem_ = flag("NewModem");
    dstStartTime_ = when("DST_START_TIME");
    dstEndTime_ = when("DST_END_TIME");
    kronosDstAhead_ = flag("KRONOS_DST_AHEAD");
    // A missing IP row does not fail the load; the address and port just keep their defaults.
    LoadIpInfo();
    return true;
}

bool TLocation::FindByLocId(int32_t locId) {
    db::TtbTable* t = Tdm::Table(&Tdm::tblLocSrch);
    if (!ResetTable(t)) return false;
    t->SetIndexName(" 0 - LOC_ID");
    // Load runs only on a hit, so a miss leaves the record's earlier values in place.
    return t->FindKey({locId}) && Load(*t);
}

bool TLocation::FindByName(const std::string& name) {
    db::TtbTable* t = Tdm::Table(&Tdm::tblLocSrch);
    if (!ResetTable(t)) return false;
    t->SetIndexName(" 1 - LOCATION");
    return t->FindKey({name}) && Load(*t);
}

void TLocation::SaveDaylightSaving() {
    // When the row is missing or the table cannot be reset, nothing is written.
    db::TtbTable* t = FindRow(locId_);
    if (!t) return;
    t->Edit();
    t->FieldByName("DST")->SetAsBoolean(dstEnabled_);
    t->FieldByName("DST_START_DATE")->SetAsDateTime(dstStartDate_);
    t->FieldByName("DST_END_DATE")->SetAsDateTime(dstEndDate_);
    t->FieldByName("DST_START_TIME")->SetAsDateTime(dstStartTime_);
    t->FieldByName("DST_END_TIME")->SetAsDateTime(dstEndTime_);
    t->FieldByName("KRONOS_DST_AHEAD")->SetAsBoolean(kronosDstAhead_);
    t->Post();
}

void TLocation::ClearNewModem() {
    db::TtbTable* t = FindRow(locId_);
    if (!t) return;
    t->Edit();
    t->FieldByName("NewModem")->SetAsBoolean(false);
    t->Post();
    // The flag in memory is cleared only after the row is posted.
    newModem_ = false;
}

void TLocation::GetModemData(comm::TModemData& modemData) const {
    const comm::TModemDatabase database;
    database.GetModem(modemName_, modemData);
}

bool TLocation::LoadIpInfo() {
    db::TtbTable* t = Tdm::Table(&Tdm::tblIpInfo);
    if (!ResetTable(t)) return false;
    if (!t->FindKey({locId_})) {
        ipAddress_ = "0.0.0.0";
        ipPort_ = 3001;
        return false;
    }
    ipAddress_ = t->FieldByName("IP_ADDRESS")->AsString().substr(0, 15);
    // The port is kept in 16 bits, so a stored 70000 becomes 4464.
    ipPort_ = static_cast<uint16_t>(t->FieldByName("IP_PORT")->AsInteger());
    return true;
}

void TLocation::SaveIpInfo() {
    db::TtbTable* t = Tdm::Table(&Tdm::tblIpInfo);
    if (!ResetTable(t)) return;
    if (t->FindKey({locId_})) {
        t->Edit();
    } else {
        t->Append();
        t->FieldByName("LOC_ID")->SetAsInteger(locId_);
    }
    t->FieldByName("IP_ADDRESS")->SetAsString(ipAddress_);
    t->FieldByName("IP_PORT")->SetAsInteger(ipPort_);
    t->Post();
}

std::string TLocation::PaddedName() const { return PadString(name_, 20, ' ', shared::kPadRight); }

void TLocation::SetComPortText(const std::string& text) {
    // "Com 3": the fifth character is the port's number.
    comPort_ = rtl::StrToIntDef(rtl::Copy(text, 5, 1), 1) - 1;
}

// Text that is not a number gives 9600.
void TLocation::SetBaudRateText(const std::string& text) { baudRate_ = rtl::StrToIntDef(text, 9600); }

void TLocation::SetTimeZoneText(const std::string& text) {
    const int length = static_cast<int>(text.size());
    std::string hours;
    // "-10:00" has length 6, so "10" is read, giving 10 / 24 with the sign flagged. "+1:00" reads
    // "1". "0:00" reads its first character, "0". Text that does not convert gives offset 0.
    if (rtl::Pos("-", text) > 0 || rtl::Pos("+", text) > 0) {
        timeZoneNegative_ = rtl::Pos("-", text) > 0;
        hours = rtl::Copy(text, 2, length == 6 ? 2 : 1);
    } else {
        timeZoneNegative_ = false;
        hours = rtl::Copy(text, 1, 1);
    }
    try {
        timeZoneOffset_ = rtl::StrToInt(hours) / 24.0;
    } catch (const rtl::EConvertError&) {
        timeZoneOffset_ = 0;
    }
}

// The answer repeats the sign that is written into negative.
bool TLocation::GetTimeZone(double& offset, bool& negative) const {
    offset = timeZoneOffset_;
    negative = timeZoneNegative_;
    return negative;
}

void TLocation::GetIpParts(uint8_t& a, uint8_t& b, uint8_t& c, uint8_t& d) const {
    // An address with fewer than three dots leaves the later parts at zero. For example, "10.1.2"
    // gives 10, 1, 0 and 0.
    a = b = c = d = 0;
    uint8_t* parts[3] = {&a, &b, &c};
    std::string rest = ipAddress_;
    for (uint8_t* part : parts) {
        const size_t dot = rest.find('.');
        if (dot == std::string::npos) return;
        *part = static_cast<uint8_t>(rtl::StrToIntDef(rest.substr(0, dot), 0));
        rest = rest.substr(dot + 1);
    }
    d = static_cast<uint8_t>(rtl::StrToIntDef(rest, 0));
}

void TLocation::SetIpParts(int a, int b, int c, int d) {
    // Each part keeps its low 8 bits, so 256 becomes 0 and -1 becomes 255.
    const auto part = [](int v) { return rtl::IntToStr(v & 0xFF); };
    ipAddress_ = (part(a) + "." + part(b) + "." + part(c) + "." + part(d)).substr(0, 15);
}

std::string TLocation::IpPortText() const { return rtl::IntToStr(ipPort_); }

void TLocation::LoadTerminals() {
    // The old terminals are freed before reloading.
    ClearTerminals();
    db::TtbTable* t = Tdm::Table(&Tdm::tblTermSrch);
    if (!ResetTable(t)) return;
    t->SetIndexName(" 1 - LOC_ID");
    SetTableFilter(*t, "LOC_ID=" + rtl::IntToStr(locId_));
    for (t->First(); !t->Eof(); t->Next()) {
        // A terminal that fails to load is freed and its error passed on.
        auto terminal = std::make_unique<TTerminal>();
        terminal->Load(*t);
        AddTerminal(std::move(terminal));
    }
}

// Each erase frees its terminal through its owning pointer.
void TLocation::ClearTerminals() {
    while (!terminals_.empty()) terminals_.erase(terminals_.begin());
}

TTerminal& TLocation::AddTerminal(std::unique_ptr<TTerminal> terminal) {
    terminals_.push_back(std::move(terminal));
    return *terminals_.back();
}

int TLocation::SelectedTerminalCount() const {
    int count = 0;
    for (const auto& t : terminals_) count += t->Selected() ? 1 : 0;
    return count;
}

void TLocation::UnselectAllTerminals() {
    for (const auto& t : terminals_) t->SetSelected(false);
}

void TLocation::SelectAllTerminals() {
    for (const auto& t : terminals_) t->SetSelected(true);
}

// The return stops at the first terminal that matches.
void TLocation::SelectTerminalByNumber(uint8_t termNo, bool selected) {
    for (const auto& t : terminals_)
        if (t->TermNo() == termNo) return t->SetSelected(selected);
}

void TLocation::SelectTerminalBySeqId(int32_t seqId, bool selected) {
    for (const auto& t : terminals_)
        if (t->SeqId() == seqId) return t->SetSelected(selected);
}

void TLocation::SelectTerminalsFromList(const ui::ListBox& listBox) {
    UnselectAllTerminals();
    for (int i = FirstSelectedIndex(listBox); IsValidIndex(i, listBox.Count()); NextSelectedIndex(listBox, i)) {
        const std::string line = listBox.Items(i).toStdString();
        // The first two characters are trimmed, so " 7 Door" selects terminal 7 and "12Lobby"
        // selects 12.
        SelectTerminalByNumber(static_cast<uint8_t>(rtl::StrToInt(rtl::Trim(rtl::Copy(line, 1, 2)))), true);
    }
}

int TLocation::FirstSelectedTerminal() const {
    for (int i = 0; i < TerminalCount(); ++i)
        if (terminals_[static_cast<size_t>(i)]->Selected()) return i;
    return -1;
}

// Unlike FirstSelectedTerminal, this answers TerminalCount, not -1, when no selected terminal
// follows. With three terminals and only index 0 selected, starting from 0 gives 3.
int TLocation::NextSelectedTerminal(int& index) const {
    int i = index + 1;
    while (i < TerminalCount() && !terminals_[static_cast<size_t>(i)]->Selected()) ++i;
    index = std::min(i, TerminalCount());
    return index;
}

bool TLocation::FindTerminalByName(const std::string& name, TTerminal*& terminal) const {
    // Both names are trimmed. On a miss, terminal is set to null.
    const std::string wanted = rtl::Trim(name);
    for (const auto& t : terminals_)
        if (rtl::Trim(t->TermName()) == wanted) {
            terminal = t.get();
            return true;
        }
    terminal = nullptr;
    return false;
}

void LocateLocationByName(const std::string& name) {
    Tdm* dm = Tdm::Instance();
    // Does nothing without a data module or when the search table cannot be reset.
    if (!dm || !ResetTable(&dm->tblLocSrch)) return;
    db::TtbTable& search = dm->tblLocSrch;
    const std::string wanted = rtl::Trim(name);
    search.SetIndexName(" 1 - LOCATION");
    search.FindNearest({wanted});
    for (; !search.Eof(); search.Next()) {
        if (rtl::Trim(search.FieldByName("LOCATION")->AsString()) != wanted) continue;
        // Only the first match moves the locations table, found by that row's LOC_ID.
        dm->tblLocations.FindKey({search.FieldByName("LOC_ID")->AsInteger()});
        return;
    }
}

}  // namespace poller
