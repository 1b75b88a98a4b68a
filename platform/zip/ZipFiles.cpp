/*
 * Small path and file helpers for the archive components: mapping folder and archive paths,
 * cutting a stored name down to its last part, wording archive messages and computing a file's
 * CRC-32 with zlib.
 */
#include "platform/zip/ZipFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/win/FindFile.h"
#include "platform/win/Paths.h"

namespace archive {

std::string MapFolder(const std::string& folder) { return folder.empty() ? std::string(".") : win::MapPath(folder); }

std::string MapArchivePath(const std::string& fileName) { return win::MapPath(fileName); }

std::string_view BareName(std::string_view storedName) {
    // Any of the three separators counts, so "a/b\c.txt" and "d:c.txt" both give "c.txt"; a name
    // ending in a separator gives an empty view.
    const size_t cut = storedName.find_last_of("/\\:");
    return cut == std::string_view::npos ? storedName : storedName.substr(cut + 1);
}

std::string ArchiveMessage(const std::string& what, const std::string& fileName, const std::string& reason) {
    return what + " " + fileName + ": " + reason;
}

std::optional<std::uint32_t> FileCrc(const std::string& linuxPath) {
    const int fd = ::open(linuxPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // crc32 with a null buffer returns the initial value, which each 64 KB chunk read below then
    // extends.
    uLong crc = crc32(0L, Z_NULL, 0);
    std::vector<unsigned char> buffer(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        // An interrupted read is retried rather than treated as a failure.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        crc = crc32(crc, buffer.data(), static_cast<uInt>(n));
    }
    ::close(fd);
    return static_cast<std::uint32_t>(crc);
}

}  // namespace archive
