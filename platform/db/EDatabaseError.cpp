#include "platform/db/EDatabaseError.h"

#include "platform/btrieve/Status.h"
#include "platform/db/EngineApi.h"
#include "platform/win/Paths.h"

namespace db {
namespace {

std::string StatusMessage(int status) {
    return "Btrieve Status " + std::to_string(status) + " - " + EngineStatusText(status);
}

// The engine's explanation of an inactive record manager; other statuses read alike on every back-end.
std::string Reason(int status) {
    const std::string& text = btrieve::LastErrorText();
    return status == btrieve::kStatusRecordManagerInactive && !text.empty() ? ": " + text : std::string();
}

std::string WindowsForm(const std::string& path) { return path.starts_with("/") ? win::UnmapPath(path) : path; }

std::string NamedFiles(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths) text += " [" + WindowsForm(path) + "]";
    return text;
}

}  // namespace

EBtrieveError::EBtrieveError(int status) : EDatabaseError(StatusMessage(status) + Reason(status)), status_(status) {}

EBtrieveError::EBtrieveError(int status, const std::string& path)
    : EDatabaseError(StatusMessage(status) + NamedFiles({path}) + Reason(status)), status_(status) {}

EBtrieveError::EBtrieveError(int status, const std::vector<std::string>& paths)
    : EDatabaseError(StatusMessage(status) + NamedFiles(paths) + Reason(status)), status_(status) {}

void Check(int status) {
    if (status != 0) throw EBtrieveError(status);
}

}  // namespace db
