#include "platform/db/EDatabaseError.h"

#include "platform/btrieve/Status.h"
#include "platform/db/EngineApi.h"
#include "platform/win/Paths.h"

namespace db {
namespace {

std::string StatusMessage(int status) {
    return "Btrieve Status " + std::to_string(status) + " - " + EngineStatusText(status);
}

// The engine's explanation of the failure, where it gave one (a database server's: the service, the table
// and the server's own words), for every status.
std::string Reason() {
    const std::string& text = btrieve::LastErrorText();
    return text.empty() ? std::string() : ": " + text;
}

std::string WindowsForm(const std::string& path) { return path.starts_with("/") ? win::UnmapPath(path) : path; }

std::string NamedFiles(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths) text += " [" + WindowsForm(path) + "]";
    return text;
}

}  // namespace

EBtrieveError::EBtrieveError(int status) : EDatabaseError(StatusMessage(status) + Reason()), status_(status) {}

EBtrieveError::EBtrieveError(int status, const std::string& path)
    : EDatabaseError(StatusMessage(status) + NamedFiles({path}) + Reason()), status_(status) {}

// The engine's explanation names what failed (the commit on a server, the table and the write): the files
// are named only where it gave none.
EBtrieveError::EBtrieveError(int status, const std::vector<std::string>& paths)
    : EDatabaseError(StatusMessage(status) + (btrieve::LastErrorText().empty() ? NamedFiles(paths) : Reason())),
      status_(status) {}

void Check(int status) {
    if (status != 0) throw EBtrieveError(status);
}

}  // namespace db
