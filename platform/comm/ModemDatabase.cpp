/*
 * Reads and writes modem entries in an INI file through kKeys, a table that pairs each INI key
 * with the TModemData member it fills, so GetModem and WriteModem walk the same keys in the same
 * order. Each call builds a fresh TIniFile, so the object itself holds only the file name.
 */
#include "platform/comm/ModemDatabase.h"

#include "platform/win/IniFile.h"
#include "platform/win/Paths.h"

namespace comm {

namespace {

// A pointer to member lets one loop read or assign any string field of TModemData.
struct Key {
    const char* ident;
    std::string TModemData::*field;
};

const Key kKeys[] = {{"Config", &TModemData::ConfigCmd},
                     {"Init", &TModemData::InitCmd},
                     {"Dial", &TModemData::DialCmd},
                     {"Hangup", &TModemData::HangupCmd},
                     {"OK", &TModemData::OkMsg},
                     {"Connect", &TModemData::ConnectMsg},
                     {"Busy", &TModemData::BusyMsg},
                     {"NoCarrier", &TModemData::NoCarrierMsg},
                     {"NoDialTone", &TModemData::NoDialToneMsg},
                     {"Error", &TModemData::ErrorMsg}};

}  // namespace

TModemDatabase::TModemDatabase() : fileName_(kModemDatabaseFile) {}

TModemDatabase::TModemDatabase(std::string fileName) : fileName_(std::move(fileName)) {}

std::vector<std::string> TModemDatabase::ModemNames() const { return win::TIniFile(fileName_).ReadSections(); }

bool TModemDatabase::GetModem(const std::string& name, TModemData& data) const {
    // The reset comes first so no value from an earlier use survives. An unknown name therefore
    // leaves empty commands, the default replies and the name as asked.
    data = TModemData{};
    data.Name = name;
    const win::TIniFile ini(fileName_);
    bool found = false;
    for (const std::string& section : ini.ReadSections()) {
        if (win::SameName(section, name)) {
            // The file's own spelling replaces the asked one, so asking for "zoom 56k" gives "Zoom
            // 56K" as the record's name and as the section the reads below use.
            data.Name = section;
            found = true;
            break;
        }
    }
    if (!found) return false;
    // Each key's fallback is the field's value after the reset: empty for commands, the Hayes
    // reply for replies.
    for (const Key& key : kKeys) data.*key.field = ini.ReadString(data.Name, key.ident, data.*key.field);
    return true;
}

void TModemDatabase::WriteModem(const TModemData& data) const {
    win::TIniFile ini(fileName_);
    for (const Key& key : kKeys) ini.WriteString(data.Name, key.ident, data.*key.field);
}

}  // namespace comm
