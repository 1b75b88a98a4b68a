// The errors of the terminal rules that the data module raises when a terminal is posted; the main
// window answers them with messages of its own.
#pragma once

#include "platform/rtl/Exception.h"

namespace poller {

class ETermException : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// "Terminal No. must be unique."
class EDuplicateTermNo : public ETermException {
public:
    using ETermException::ETermException;
};

// "Terminal Name must be unique."
class EDuplicateTermName : public ETermException {
public:
    using ETermException::ETermException;
};

}  // namespace poller
