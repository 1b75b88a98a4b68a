// The modem database: MODEMS.INI in the Windows directory, one section per modem name.
//
// Command keys "Config", "Init", "Dial" and "Hangup" hold the texts as written ("|" separators, "^M" and "^"
// cuts and "~" characters are for the dial-up to interpret). Reply keys "OK", "Connect", "Busy", "NoCarrier",
// "NoDialTone" and "Error" default to the Hayes replies when missing. Read with Windows INI semantics: names
// compared without regard to case, the first occurrence wins.
#pragma once

#include <string>
#include <vector>

namespace comm {

inline constexpr const char* kModemDatabaseFile = "MODEMS.INI";

struct TModemData {
    std::string Name;
    std::string ConfigCmd;
    std::string InitCmd;
    std::string DialCmd;
    std::string HangupCmd;
    std::string OkMsg = "OK";
    std::string ConnectMsg = "CONNECT";
    std::string BusyMsg = "BUSY";
    std::string NoCarrierMsg = "NO CARRIER";
    std::string NoDialToneMsg = "NO DIALTONE";
    std::string ErrorMsg = "ERROR";
};

class TModemDatabase {
public:
    // The database of the installation's Windows directory, or of the given INI file.
    TModemDatabase();
    explicit TModemDatabase(std::string fileName);

    // Every entry name, in file order.
    std::vector<std::string> ModemNames() const;
    // The entry of that name (any letter case) into `data`; answers whether the file holds it. An unknown
    // name gives an empty command record with the default replies and the name as asked.
    bool GetModem(const std::string& name, TModemData& data) const;

    // Writes an entry (tools and tests lay installations out with it).
    void WriteModem(const TModemData& data) const;

private:
    std::string fileName_;
};

}  // namespace comm
