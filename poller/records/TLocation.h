// TLocation: one polling location, that is one communication line (serial port, modem or network) with
// its terminals, read from its BIO_SYS_CONFIG row and its BIO_IP_INFO row.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "poller/records/TExtObject.h"
#include "poller/records/TTerminal.h"

namespace comm {
struct TModemData;
}
namespace ui {
class ListBox;
}

namespace poller {

class TLocation : public TExtObject {
public:
    TLocation();

    // The defaults of the field table; terminals freed.
    void Clear();
    // Reads the current row with its conversions, then the network address. False when the data set is
    // closed or empty.
    bool Load(db::TtbTable& dataSet) override;

    // Lookups on the data module's location search table; false when not found or the table is closed.
    bool FindByLocId(int32_t locId);
    bool FindByName(const std::string& name);
    // Write the daylight-saving fields, or clear the new-modem flag, in the location's row at once.
    void SaveDaylightSaving();
    void ClearNewModem();
    // The modem database's entry named ModemName.
    void GetModemData(comm::TModemData& modemData) const;
    // The location's BIO_IP_INFO row: false, "0.0.0.0" and 3001 when it has none.
    bool LoadIpInfo();
    // Edits or appends the location's BIO_IP_INFO row.
    void SaveIpInfo();

    int32_t LocId() const { return locId_; }
    const std::string& Name() const { return name_; }
    // The name padded on the right with blanks to 20 characters.
    std::string PaddedName() const;
    int32_t ComPort() const { return comPort_; }
    // base + ComPort (base 1 gives the COM number).
    int32_t ComNumber(int32_t base) const { return base + comPort_; }
    void SetComPortText(const std::string& text);
    int32_t BaudRate() const { return baudRate_; }
    void SetBaudRateText(const std::string& text);
    uint8_t ConnectType() const { return connectType_; }
    void SetConnectType(uint8_t value) { connectType_ = value; }
    const std::string& Phone() const { return phone_; }
    void SetPhone(const std::string& value) { phone_ = value.substr(0, 50); }
    bool Speaker() const { return speaker_; }
    void SetSpeaker(bool value) { speaker_ = value; }
    const std::string& ModemName() const { return modemName_; }
    void SetModemName(const std::string& value) { modemName_ = value.substr(0, 50); }
    bool DstEnabled() const { return dstEnabled_; }
    void SetDstEnabled(bool value) { dstEnabled_ = value; }
    rtl::TDateTime DstStartDate() const { return dstStartDate_; }
    void SetDstStartDate(rtl::TDateTime value) { dstStartDate_ = value; }
    rtl::TDateTime DstEndDate() const { return dstEndDate_; }
    void SetDstEndDate(rtl::TDateTime value) { dstEndDate_ = value; }
    rtl::TDateTime DstStartTime() const { return dstStartTime_; }
    void SetDstStartTime(rtl::TDateTime value) { dstStartTime_ = value; }
    rtl::TDateTime DstEndTime() const { return dstEndTime_; }
    void SetDstEndTime(rtl::TDateTime value) { dstEndTime_ = value; }
    bool KronosDstAhead() const { return kronosDstAhead_; }
    void SetKronosDstAhead(bool value) { kronosDstAhead_ = value; }
    uint8_t TermType() const { return termType_; }
    void SetTermType(uint8_t value) { termType_ = value; }
    bool NewModem() const { return newModem_; }
    void SetNewModem(bool value) { newModem_ = value; }
    // The offset in days and its sign, parsed from a TIMEZONE text ("-10:00", "+1:00", "0:00").
    void SetTimeZoneText(const std::string& text);
    bool GetTimeZone(double& offset, bool& negative) const;
    double TimeZoneOffset() const { return timeZoneOffset_; }
    bool TimeZoneNegative() const { return timeZoneNegative_; }

    const std::string& IpAddress() const { return ipAddress_; }
    void GetIpParts(uint8_t& a, uint8_t& b, uint8_t& c, uint8_t& d) const;
    void SetIpParts(int a, int b, int c, int d);
    uint16_t IpPort() const { return ipPort_; }
    void SetIpPort(uint16_t port) { ipPort_ = port; }
    std::string IpPortText() const;

    // Terminals.
    // The location's BIO_TERMINAL rows from the data module's terminal search table, which keeps the
    // filter "LOC_ID=<id>".
    void LoadTerminals();
    void ClearTerminals();
    int TerminalCount() const { return static_cast<int>(terminals_.size()); }
    TTerminal& Terminals(int index) const { return *terminals_.at(static_cast<size_t>(index)); }
    TTerminal& AddTerminal(std::unique_ptr<TTerminal> terminal);
    int SelectedTerminalCount() const;
    void UnselectAllTerminals();
    void SelectAllTerminals();
    // The first terminal in list order with that number or identity; nothing when none.
    void SelectTerminalByNumber(uint8_t termNo, bool selected);
    void SelectTerminalBySeqId(int32_t seqId, bool selected);
    // Selects the terminals whose numbers begin the list box's selected lines (two characters each);
    // raises rtl::EConvertError for a line that does not begin with a number.
    void SelectTerminalsFromList(const ui::ListBox& listBox);
    int FirstSelectedTerminal() const;
    int NextSelectedTerminal(int& index) const;
    bool FindTerminalByName(const std::string& name, TTerminal*& terminal) const;

private:
    int32_t locId_ = 0;
    std::string name_;
    int32_t comPort_ = 0;
    int32_t baudRate_ = 9600;
    uint8_t connectType_ = 0;
    std::string phone_;
    bool speaker_ = false;
    std::string modemName_;
    bool dstEnabled_ = false;
    rtl::TDateTime dstStartDate_ = 0, dstEndDate_ = 0;
    uint8_t termType_ = 0;
    double timeZoneOffset_ = 0;
    bool timeZoneNegative_ = false;
    bool newModem_ = false;
    rtl::TDateTime dstStartTime_ = 2.0 / 24, dstEndTime_ = 2.0 / 24;
    bool kronosDstAhead_ = true;
    std::string ipAddress_ = "0.0.0.0";
    uint16_t ipPort_ = 3001;
    std::vector<std::unique_ptr<TTerminal>> terminals_;
};

// Moves the data module's locations table to the location whose trimmed name is the trimmed name;
// nothing when none.
void LocateLocationByName(const std::string& name);

}  // namespace poller
