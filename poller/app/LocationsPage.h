// The Locations page's rules in plain code: the terminal types the type box offers, the connect types a
// terminal type offers, what a connect type enables, the enabling and visibility by the state of the
// locations table and the terminal type, the phone check and the focus sequence of the address fields.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "poller/app/PollerRules.h"

namespace poller {

// The type box's items, "name<TAB>number", for every terminal type but 1.
std::vector<std::string> TermTypeItems();

// The connect types as (caption, value): Direct and Modem, then Non-Hayes and Network for types 0, 6, 7
// and 8, Non-Hayes alone for type 5.
std::vector<std::pair<std::string, int>> ConnectTypes(int termType);

// What a connect-type value enables: the modem set (phone, speaker, modem name), the address fields, and
// the port and baud boxes.
struct TConnectEnabling {
    bool modemSet = false;
    bool addressSet = false;
    bool portAndBaud = false;
};
TConnectEnabling ConnectEnabling(int connectType);

// The page's thirteen controls by the state of the locations table; apply is false in a state that
// changes nothing.
struct TLocationsEnabling {
    bool apply = false;
    bool recNew = false, recEdit = false, recSave = false, recCancel = false, recDelete = false;
    bool navigator = false;
    bool panels = false;  // name, time zone, port group, connect type, modem group, terminal type, network group
};
TLocationsEnabling LocationsEnabling(TTableState state, bool locationsExist, bool editable);

// Visibility by the terminal type and connect-type value, in every state.
struct TLocationsVisibility {
    bool networkGroup = false;
    bool modemName = false;
    bool speakerGroup = false;
};
TLocationsVisibility LocationsVisibility(int termType, int connectType);

// The phone check of a modem or non-Hayes location.
enum class TPhoneCheck { Ok, Required, HasLetters };
TPhoneCheck CheckPhone(const std::string& phone);

// The address fields' focus sequence: after a digit key is released in field 0 to 3 holding that many
// characters (trimmed), the field that takes the focus (-1: none). A completed part sets a flag that the
// next digit release clears instead of moving on.
class TAddressKeyUp {
public:
    int DigitReleased(int field, int length);
    bool Completed() const { return completed_; }
    void Clear() { completed_ = false; }

private:
    bool completed_ = false;
};

}  // namespace poller
