/*
 * Turns the Locations page's inputs into plain answers the page applies to its controls: the
 * terminal type, the connect-type value, the table state and the typed text. Every function here
 * but the address-key one is stateless. TAddressKeyUp keeps one flag across calls, so each
 * digit-key release in the address fields must go through the same instance.
 */
#include "poller/app/LocationsPage.h"

namespace poller {

std::vector<std::string> TermTypeItems() {
    return {"RSI Hand Punch\t0",      "Kronos System 400 Series\t2", "Kronos 45/55 Series\t3",
            "CMI 1600 Series\t4",     "RSI Hand Punch 2000\t5",      "RSI Hand Punch 3000\t6",
            "RSI Hand Punch 4000\t7", "RSI Hand Punch Plus\t8"};
}

std::vector<std::pair<std::string, int>> ConnectTypes(int termType) {
    std::vector<std::pair<std::string, int>> types = {{"&Direct", 0}, {"&Modem", 1}};
    // Types 0, 6, 7 and 8 get all four connect types and type 5 gets three; any other number, such
    // as 2, gets only Direct and Modem.
    if (termType == 0 || termType == 6 || termType == 7 || termType == 8) {
        types.emplace_back("&Non-Hayes", 2);
        types.emplace_back("Net&work", 3);
    } else if (termType == 5) {
        types.emplace_back("&Non-Hayes", 2);
    }
    return types;
}

TConnectEnabling ConnectEnabling(int connectType) {
    TConnectEnabling e;
    e.modemSet = connectType == 1 || connectType == 2;
    e.addressSet = connectType == 3;
    e.portAndBaud = connectType != 3;
    return e;
}

TLocationsEnabling LocationsEnabling(TTableState state, bool locationsExist, bool editable) {
    TLocationsEnabling e;
    switch (state) {
        case TTableState::Browse:
            e.apply = true;
            e.recNew = editable;
            e.navigator = true;
            e.recEdit = e.recDelete = locationsExist && editable;
            break;
        case TTableState::Edit:
        case TTableState::Insert:
            e.apply = true;
            e.recSave = e.recCancel = e.panels = true;
            break;
        case TTableState::Closed:
        case TTableState::SetKey:
            e.apply = true;
            break;
    }
    return e;
}

TLocationsVisibility LocationsVisibility(int termType, int connectType) {
    TLocationsVisibility v;
    v.networkGroup = termType == 0 || termType == 6 || termType == 7 || termType == 8;
    v.modemName = termType == 2 || termType == 3 || termType == 4;
    // The speaker group shows only for a type without the modem name and a connect value other
    // than Non-Hayes: type 0 with value 1 shows it, while type 0 with value 2, or type 3 with any
    // value, hides it.
    v.speakerGroup = !v.modemName && connectType != 2;
    return v;
}

TPhoneCheck CheckPhone(const std::string& phone) {
    if (phone.empty()) return TPhoneCheck::Required;
    for (const char c : phone)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return TPhoneCheck::HasLetters;
    return TPhoneCheck::Ok;
}

int TAddressKeyUp::DigitReleased(int field, int length) {
    // A part that reaches three characters moves the focus once, so field 1 answers 2 and field 3
    // answers -1. The flag it sets makes the next release answer -1 and clear the flag, whatever
    // the length.
    if (length == 3 && !completed_) {
        completed_ = true;
        return field < 3 ? field + 1 : -1;
    }
    completed_ = false;
    return -1;
}

}  // namespace poller
