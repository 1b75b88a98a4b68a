// The serial layer's one error class: a port that cannot be opened, a line that stays blocked, a setting
// outside the port's range. Its text names the port and, where a device is involved, the device and the
// system's reason.
#pragma once

#include "platform/rtl/Exception.h"

namespace comm {

class EComError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

}  // namespace comm
