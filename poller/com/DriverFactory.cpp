/*
 * Keeps one maker per terminal family in a static array indexed by the enum's value. A location's
 * terminal type is mapped to its family before that family's maker is called.
 */
#include "poller/com/DriverFactory.h"

#include <array>

#include "platform/rtl/Exception.h"
#include "poller/records/TLocation.h"

namespace poller {
namespace {

std::array<TDriverMaker, 3>& Makers() {
    static std::array<TDriverMaker, 3> makers;
    return makers;
}

const char* FamilyName(TDriverFamily family) {
    switch (family) {
        case TDriverFamily::HandPunch:
            return "HandPunch";
        case TDriverFamily::Kronos:
            return "Kronos";
        case TDriverFamily::Cmi:
            return "CMI";
    }
    return "";
}

}  // namespace

TDriverMaker RegisterDriver(TDriverFamily family, TDriverMaker maker) {
    // The enum's order HandPunch, Kronos, Cmi gives the array index 0 to 2, so a family added to
    // the enum needs the array grown with it.
    TDriverMaker& slot = Makers()[static_cast<size_t>(family)];
    TDriverMaker previous = std::move(slot);
    slot = std::move(maker);
    return previous;
}

TDriverFamily DriverFamilyOf(int termType) {
    // Type 0x85 masks to 5 and so picks HandPunch.
    switch (termType & 0x7F) {
        case 0:
        case 5:
        case 6:
        case 7:
        case 8:
            return TDriverFamily::HandPunch;
        case 2:
        case 3:
            return TDriverFamily::Kronos;
        case 4:
            return TDriverFamily::Cmi;
        default:
            throw rtl::Exception("Invalid terminal type");
    }
}

std::unique_ptr<TComDriver> CreateDriver(TfrmCom& owner, TLocation& location) {
    const TDriverFamily family = DriverFamilyOf(location.TermType());
    const TDriverMaker& maker = Makers()[static_cast<size_t>(family)];
    // An empty maker, never registered or removed by an empty one, raises with the family's name,
    // e.g. "No driver for the CMI terminals".
    if (!maker) throw rtl::Exception(std::string("No driver for the ") + FamilyName(family) + " terminals");
    return maker(owner, location);
}

}  // namespace poller
