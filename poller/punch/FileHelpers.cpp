#include "poller/punch/FileHelpers.h"

#include <cstdio>
#include <string>

#include "platform/rtl/Exception.h"
#include "platform/win/ExclusiveFile.h"

namespace poller {
namespace {

std::function<bool(const std::string&)>& OpenFault() {
    static std::function<bool(const std::string&)> fault;
    return fault;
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
    const char* bytes = static_cast<const char*>(buffer);
    size_t written = 0;
    while (written < count) {
        const ssize_t n = handle->Write(bytes + written, count - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    CloseFileHandle(handle);
    if (written != count) throw rtl::Exception("Error writing " + fileName + " file in " + "WriteBufToDisk");
}

void AppendLine(std::string_view text, const std::string& fileName) {
    std::string line(text);
    line += "\r\n";
    WriteBufToDisk(line.data(), line.size(), fileName);
}

namespace testing {
void SetOpenFault(std::function<bool(const std::string& fileName)> fault) { OpenFault() = std::move(fault); }
}  // namespace testing

}  // namespace poller
