// Raised by a start-up check that ends the program before its main window stands (the launch guard, a
// second instance): it leaves the main window's creation and main returns ExitCode without showing
// anything further.
#pragma once

#include "platform/rtl/Exception.h"

namespace schedule {

class EProgramEnd : public rtl::Exception {
public:
    explicit EProgramEnd(int exitCode) : rtl::Exception("Program ended at start-up"), exitCode_(exitCode) {}
    int ExitCode() const { return exitCode_; }

private:
    int exitCode_;
};

}  // namespace schedule
