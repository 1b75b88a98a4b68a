// The drivers of the terminal families and the factory that makes one per location: types 0 and 5 to 8 the
// HandPunch driver, 2 and 3 the Kronos driver, 4 the CMI driver (by the type's low 7 bits). Each family's
// driver registers its maker; a type without a family raises "Invalid terminal type".
#pragma once

#include <functional>
#include <memory>

namespace poller {

class TfrmCom;
class TLocation;

enum class TDriverFamily { HandPunch, Kronos, Cmi };

// One location's run of the dialog's operation: the selected terminals in list order, progress and failures
// logged, punch records counted, the port closed if opened. It raises only for what must stop the whole run.
class TComDriver {
public:
    virtual ~TComDriver() = default;
    virtual void Execute() = 0;
};

using TDriverMaker = std::function<std::unique_ptr<TComDriver>(TfrmCom& owner, TLocation& location)>;

// Installs the family's maker (a later one replaces the earlier; an empty one removes it) and answers the one
// it replaced, so that tests can put it back.
TDriverMaker RegisterDriver(TDriverFamily family, TDriverMaker maker);

// The family of a terminal type; raises rtl::Exception "Invalid terminal type" for 1 and above 8.
TDriverFamily DriverFamilyOf(int termType);

// The family's driver for the location; raises "Invalid terminal type" as above, and names the family when
// it has no driver in this program.
std::unique_ptr<TComDriver> CreateDriver(TfrmCom& owner, TLocation& location);

}  // namespace poller
