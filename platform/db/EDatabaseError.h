// Errors of the data-access layer. EBtrieveError carries an engine status and reads
// "Btrieve Status %d - %s"; for a file that cannot be found (status 12) the text ends with the path
// between "[" and "]" in Windows form, so that callers can cut the file name at the last backslash.
// EDatabaseError covers the layer's own misuse errors (no such field, not in edit mode).
#pragma once

#include <string>

#include "platform/rtl/Exception.h"

namespace db {

class EDatabaseError : public rtl::Exception {
public:
    explicit EDatabaseError(const std::string& message) : rtl::Exception(message) {}
};

class EBtrieveError : public EDatabaseError {
public:
    explicit EBtrieveError(int status);
    // `path` is appended as " [path]"; Linux paths below the installation root are shown in Windows form.
    EBtrieveError(int status, const std::string& path);

    int Status() const { return status_; }

private:
    int status_;
};

// Raises EBtrieveError when `status` is not 0.
void Check(int status);

}  // namespace db
