// Errors of the data-access layer. EBtrieveError carries an engine status and reads
// "Btrieve Status %d - %s"; raised for an operation on one file (any status, a missing file's 12 as much
// as a damaged file's 30 or a duplicate key's 5), the text ends with the file's path between "[" and "]"
// in Windows form, so that the reader knows which file it is and callers can cut the file name at the
// last backslash. A transaction's commit that fails names each file the transaction wrote the same way,
// unless the engine explained the failure (below), which then names the commit once in place of the files;
// the other transaction errors (begin, abort, a commit that wrote nothing) concern no file and carry no path.
// Whenever the engine explained a failure beyond its status (every status a database server answers, a
// malformed server setting, a file it cannot use), its explanation follows after ": ", naming the service,
// the table and the server's own words, so that every message box and log line built from the error says why.
// EDatabaseError covers the layer's own misuse errors (no such field, not in edit mode).
#pragma once

#include <string>
#include <vector>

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
    // An operation on several files (a transaction's commit): each path in its own " [path]".
    EBtrieveError(int status, const std::vector<std::string>& paths);

    int Status() const { return status_; }

private:
    int status_;
};

// Raises EBtrieveError when `status` is not 0.
void Check(int status);

}  // namespace db
