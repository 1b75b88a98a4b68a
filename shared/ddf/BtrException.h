// The exception of the dictionary work-table builder: a message and nothing more.
#pragma once

#include "platform/rtl/Exception.h"

namespace shared {

class EBtrException : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

}  // namespace shared
