#include "poller/punch/FileHelpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/rtl/Exception.h"
#include "platform/win/ExclusiveFile.h"

namespace poller {
namespace {

std::function<bool(const std::string&)>& OpenFault() {
    static std::function<bool(const std::string&)> fault;
    return fault;
}

std::function<void(const std::string&)>& SyncObserver() {
    static std::function<void(const std::string&)> observer;
    return observer;
}

// Forces what was written through the descriptor to the disk, retrying an interrupted call.
bool Sync(int fd) {
    int rc;
    do rc = ::fsync(fd);
    while (rc < 0 && errno == EINTR);
    return rc == 0;
}

// Syncs the folder that holds the file, so that a file created since the last sync keeps its name.
bool SyncFolder(const std::string& fileName) {
    std::string folder = std::filesystem::path(fileName).parent_path().string();
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = Sync(fd);
    ::close(fd);
    return synced;
}

}  // namespace

void CloseFileHandle(TFileHandle& handle) { handle.reset(); }

bool OpenForAppend(const std::string& fileName, TFileHandle& handle) {
    handle.reset();
    if (OpenFault() && OpenFault()(fileName)) return false;
    TFileHandle file = win::ExclusiveFile::Open(fileName, win::ShareOpenMode::OpenOrCreate);
    if (!file) return false;
    if (file->Seek(0, SEEK_END) < 0) return false;
    handle = std::move(file);
    return true;
}

void WriteBufToDisk(const void* buffer, size_t count, const std::string& fileName) {
    TFileHandle handle;
    if (!OpenForAppend(fileName, handle))
        throw rtl::Exception("Unable to open " + fileName + " file in " + "WriteBufToDisk");
    const off_t before = handle->Seek(0, SEEK_CUR);
    const char* bytes = static_cast<const char*>(buffer);
    size_t written = 0;
    while (written < count) {
        const ssize_t n = handle->Write(bytes + written, count - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // A full disk or a file-size limit can take part of the buffer (also when the write reports a failure):
    // the part comes off again, so that a file of fixed-length records stays whole records.
    if (written != count && before >= 0) {
        int rc;
        do rc = ::ftruncate(handle->Descriptor(), before);
        while (rc < 0 && errno == EINTR);
    }
    CloseFileHandle(handle);
    if (written != count) throw rtl::Exception("Error writing " + fileName + " file in " + "WriteBufToDisk");
}

void AppendLine(std::string_view text, const std::string& fileName) {
    std::string line(text);
    line += "\r\n";
    WriteBufToDisk(line.data(), line.size(), fileName);
}

long long FileSize(const std::string& fileName) {
    struct stat info {};
    if (::stat(fileName.c_str(), &info) != 0) return -1;
    return info.st_size;
}

bool CutFileBack(const std::string& fileName, long long size) {
    TFileHandle handle = win::ExclusiveFile::Open(fileName, win::ShareOpenMode::ReadWrite);
    if (!handle) return false;
    int rc;
    do rc = ::ftruncate(handle->Descriptor(), static_cast<off_t>(std::max(size, 0LL)));
    while (rc < 0 && errno == EINTR);
    return rc == 0;
}

void SyncFileToDisk(const std::string& fileName, bool withFolder) {
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    bool synced = fd >= 0 && Sync(fd);
    if (fd >= 0) ::close(fd);
    synced = synced && (!withFolder || SyncFolder(fileName));
    if (!synced) throw rtl::Exception("Error syncing " + fileName + " file to disk");
    if (SyncObserver()) SyncObserver()(fileName);
}

namespace testing {
void SetOpenFault(std::function<bool(const std::string& fileName)> fault) { OpenFault() = std::move(fault); }
void SetSyncObserver(std::function<void(const std::string& fileName)> observer) {
    SyncObserver() = std::move(observer);
}
}  // namespace testing

}  // namespace poller
