/*
 * Appends fixed-length records to files held without sharing, cuts them back to an earlier size,
 * forces data and folder entries to the disk, and writes, renames and removes small files so that
 * the change survives a crash. OpenForAppend and WriteBufToDisk carry every append, and
 * WriteBufToDisk takes a short write back off before it raises. The durable operations sync the
 * folder after changing it. Test hooks kept in function-local statics can make opening, syncing
 * and cutting fail, and can watch each completed step that changed a file.
 */
#include "poller/punch/FileHelpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/rtl/Exception.h"
#include "platform/win/ExclusiveFile.h"

namespace poller {
namespace {

// A function-local static exists on first use from any caller; an empty function means no fault is
// injected.
std::function<bool(const std::string&)>& OpenFault() {
    static std::function<bool(const std::string&)> fault;
    return fault;
}

std::function<void(const std::string&)>& SyncObserver() {
    static std::function<void(const std::string&)> observer;
    return observer;
}

std::function<bool(const std::string&)>& SyncFault() {
    static std::function<bool(const std::string&)> fault;
    return fault;
}

std::function<bool(const std::string&)>& CutFault() {
    static std::function<bool(const std::string&)> fault;
    return fault;
}

std::function<void(const std::string&)>& StepObserver() {
    static std::function<void(const std::string&)> observer;
    return observer;
}

// Every caller reaches this only after its change succeeded, so the observer sees completed steps
// only, such as "cut vmpoll.dat".
void Step(const char* what, const std::string& fileName) {
    if (StepObserver()) StepObserver()(std::string(what) + " " + fileName);
}

// Forces what was written through the descriptor to the disk, retrying an interrupted call.
bool Sync(int fd) {
    int rc;
    // A call interrupted by a signal is repeated; any other failure answers false.
    do rc = ::fsync(fd);
    while (rc < 0 && errno == EINTR);
    return rc == 0;
}

// Syncs the folder that holds the file, so that a file created since the last sync keeps its name.
bool SyncFolder(const std::string& fileName) {
    std::string folder = std::filesystem::path(fileName).parent_path().string();
    // A bare name such as "vmpoll.dat" has an empty parent path, so the current folder is synced.
    if (folder.empty()) folder = ".";
    // O_DIRECTORY makes the open fail when the path is not a folder, which answers false.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = Sync(fd);
    ::close(fd);
    return synced;
}

}  // namespace

void CloseFileHandle(TFileHandle& handle) { handle.reset(); }

bool OpenForAppend(const std::string& fileName, TFileHandle& handle) {
    // Reset first, so every false answer leaves the caller with no handle.
    handle.reset();
    if (OpenFault() && OpenFault()(fileName)) return false;
    TFileHandle file = win::ExclusiveFile::Open(fileName, win::ShareOpenMode::OpenOrCreate);
    if (!file) return false;
    // On a failed seek the local handle closes the file as it leaves scope.
    if (file->Seek(0, SEEK_END) < 0) return false;
    handle = std::move(file);
    return true;
}

void WriteBufToDisk(const void* buffer, size_t count, const std::string& fileName) {
    TFileHandle handle;
    if (!OpenForAppend(fileName, handle))
        throw rtl::Exception("Unable to open " + fileName + " file in " + "WriteBufToDisk");
    // The end position before the write; a negative answer skips the cut back below.
    const off_t before = handle->Seek(0, SEEK_CUR);
    const char* bytes = static_cast<const char*>(buffer);
    size_t written = 0;
    while (written < count) {
        const ssize_t n = handle->Write(bytes + written, count - written);
        // A write that takes nothing or fails ends the loop with written short of count.
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // A full disk or a file-size limit can take part of the buffer (also when the write reports a failure):
    // the part comes off again, so that a file of fixed-length records stays whole records.
    if (written != count && before >= 0) {
        int rc;
        // With a file of 132 bytes and a 66-byte record of which 40 bytes went in, the file is cut
        // back to 132 bytes.
        do rc = ::ftruncate(handle->Descriptor(), before);
        while (rc < 0 && errno == EINTR);
    }
    // Closed before raising, so a failed write still releases the share-deny hold.
    CloseFileHandle(handle);
    if (written != count) throw rtl::Exception("Error writing " + fileName + " file in " + "WriteBufToDisk");
    Step("write", fileName);
}

void AppendLine(std::string_view text, const std::string& fileName) {
    std::string line(text);
    line += "\r\n";
    WriteBufToDisk(line.data(), line.size(), fileName);
}

long long FileSize(const std::string& fileName) {
    struct stat info {};
    // Any failure of stat answers -1, not only a missing file.
    if (::stat(fileName.c_str(), &info) != 0) return -1;
    return info.st_size;
}

bool CutFileBack(const std::string& fileName, long long size) {
    if (CutFault() && CutFault()(fileName)) return false;
    TFileHandle handle = win::ExclusiveFile::Open(fileName, win::ShareOpenMode::ReadWrite);
    if (!handle) return false;
    int rc;
    // A negative size is clamped to 0, so FileSize's -1 for a missing file leaves the file empty.
    do rc = ::ftruncate(handle->Descriptor(), static_cast<off_t>(std::max(size, 0LL)));
    while (rc < 0 && errno == EINTR);
    // The handle closes as it leaves scope, after the cut.
    if (rc == 0) Step("cut", fileName);
    return rc == 0;
}

void SyncFileToDisk(const std::string& fileName, bool withFolder) {
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    // The injected fault is checked only after a real sync succeeded, so the data still reaches
    // the disk when a test fails the call.
    bool synced = fd >= 0 && Sync(fd) && !(SyncFault() && SyncFault()(fileName));
    if (fd >= 0) ::close(fd);
    // The folder is synced only when the file's sync succeeded.
    synced = synced && (!withFolder || SyncFolder(fileName));
    if (!synced) throw rtl::Exception("Error syncing " + fileName + " file to disk");
    if (SyncObserver()) SyncObserver()(fileName);
    Step("sync", fileName);
}

void WriteDurably(const std::string& fileName, const std::string& bytes) {
    // O_TRUNC drops any earlier content; a new file is created with mode 0644.
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    size_t written = 0;
    while (fd >= 0 && written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // The sync runs only once every byte is in, so a short write raises without forcing anything
    // out.
    const bool done = fd >= 0 && written == bytes.size() && Sync(fd) && !(SyncFault() && SyncFault()(fileName));
    if (fd >= 0) ::close(fd);
    if (!done) throw rtl::Exception("Error writing " + fileName + " file to disk");
    Step("write", fileName);
}

void RenameDurably(const std::string& from, const std::string& to) {
    // The folder synced is the target's, which holds the new entry.
    if (::rename(from.c_str(), to.c_str()) != 0 || !SyncFolder(to))
        throw rtl::Exception("Error renaming " + from + " file on disk");
    Step("rename", from);
}

void RemoveDurably(const std::string& fileName) {
    if (::unlink(fileName.c_str()) != 0) {
        // A missing file returns without syncing the folder or reporting a step.
        if (errno == ENOENT) return;
        throw rtl::Exception("Error removing " + fileName + " file from disk");
    }
    if (!SyncFolder(fileName)) throw rtl::Exception("Error removing " + fileName + " file from disk");
    Step("remove", fileName);
}

std::optional<std::string> ReadWholeFile(const std::string& fileName) {
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

bool FileHoldsAt(const std::string& fileName, long long offset, const std::string& bytes) {
    std::ifstream in(fileName, std::ios::binary);
    // A negative offset is clamped to the start, matching -1 for a file that was missing.
    if (!in || !in.seekg(std::max(offset, 0LL))) return false;
    std::string found(bytes.size(), '\0');
    // The read fails, answering false, when the file ends before offset plus the length of bytes.
    return in.read(found.data(), static_cast<std::streamsize>(found.size())) && found == bytes;
}

namespace testing {
// Passing an empty function removes the hook.
void SetOpenFault(std::function<bool(const std::string& fileName)> fault) { OpenFault() = std::move(fault); }
void SetSyncObserver(std::function<void(const std::string& fileName)> observer) {
    SyncObserver() = std::move(observer);
}
void SetSyncFault(std::function<bool(const std::string& fileName)> fault) { SyncFault() = std::move(fault); }
void SetCutFault(std::function<bool(const std::string& fileName)> fault) { CutFault() = std::move(fault); }
void SetStepObserver(std::function<void(const std::string& step)> observer) { StepObserver() = std::move(observer); }
}  // namespace testing

}  // namespace poller
