// File-system helpers shared by the archive components.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace archive {

// The Linux folder of a BaseDirectory value ("" is the current folder).
std::string MapFolder(const std::string& folder);

// The archive's Linux path for a FileName value.
std::string MapArchivePath(const std::string& fileName);

// The part of a stored name after its last "/", "\" or ":".
std::string_view BareName(std::string_view storedName);

// "Cannot write D:\x.zip: reason" style message naming the archive.
std::string ArchiveMessage(const std::string& what, const std::string& fileName, const std::string& reason);

// The CRC-32 of a file's contents, as a zip entry records it; nullopt when the file cannot be read.
std::optional<std::uint32_t> FileCrc(const std::string& linuxPath);

}  // namespace archive
