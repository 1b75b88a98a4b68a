#include "platform/zip/ZipFiles.h"

#include "platform/win/Paths.h"

namespace archive {

std::string MapFolder(const std::string& folder) { return folder.empty() ? std::string(".") : win::MapPath(folder); }

std::string MapArchivePath(const std::string& fileName) { return win::MapPath(fileName); }

std::string_view BareName(std::string_view storedName) {
    const size_t cut = storedName.find_last_of("/\\:");
    return cut == std::string_view::npos ? storedName : storedName.substr(cut + 1);
}

std::string ArchiveMessage(const std::string& what, const std::string& fileName, const std::string& reason) {
    return what + " " + fileName + ": " + reason;
}

}  // namespace archive
