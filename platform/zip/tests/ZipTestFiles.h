// Helpers for the zip layer's tests: files in a temporary folder, archives built byte by byte with libzip
// (names the layer would never write), and the command-line zip tools as independent readers and writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/testing/TempRoot.h"
#include "platform/zip/ItemProgress.h"

namespace ziptest {

using Names = std::vector<std::string>;

void WriteFile(const std::string& path, const std::string& contents);
std::string ReadFile(const std::string& path);
// Names in a folder, sorted, without "." and "..".
Names ListFolder(const std::string& folder);
// Record-like data: `size` bytes of repeated fixed-length records numbered from `seed`.
std::string RecordData(size_t size, int seed);

struct RawEntry {
    std::string name;
    std::string data;
    bool store = false;  // stored rather than deflated
};
// Writes an archive with exactly these entries (names as given, byte for byte).
void WriteRawArchive(const std::string& path, const std::vector<RawEntry>& entries);

struct ToolResult {
    int exitCode = -1;
    std::string output;
};
// Runs a command-line tool (argument vector, no shell) in `folder`, stdout and stderr together.
ToolResult RunTool(const std::string& program, const Names& arguments, const std::string& folder = ".");

// Entry names as an independent reader (zipinfo -1) lists them.
Names ZipinfoNames(const std::string& archive);

// Records every event of an archive component.
struct EventLog {
    struct Progress {
        std::string item;
        int percent;
        bool operator==(const Progress&) const = default;
    };
    struct Failure {
        std::string item;
        archive::TProcessType process;
        archive::TErrorClass errorClass;
        int code;
    };
    std::vector<Progress> progress;
    std::vector<Failure> failures;
    // Abort when this item reaches this percent (or later); -1 never.
    std::string abortItem;
    int abortAt = -1;

    template <class Component>
    void Attach(Component& c) {
        c.OnArchiveItemProgress = [this](const std::string& item, int percent, bool& abort) {
            progress.push_back({item, percent});
            if (item == abortItem && abortAt >= 0 && percent >= abortAt) abort = true;
        };
        c.OnProcessItemFailure = [this](const std::string& item, archive::TProcessType p, archive::TErrorClass e,
                                        int code) {
            failures.push_back({item, p, e, code});
        };
    }
    // The items that reached 100, in order.
    Names Completed() const;
};

}  // namespace ziptest
