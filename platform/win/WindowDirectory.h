// The on-disk directory of published windows, shared by the processes of one installation.
//
// RuntimeDirectory()/windows holds one entry file per window ("<instance>.<hwnd>.win", JSON, replaced
// atomically) and one "<instance>.alive" file per publishing process, which that process keeps locked
// (flock) for its life and removes when it ends normally. An entry whose process no longer holds the lock
// belongs to a dead process: readers skip it and remove it (with its process's server socket); a process's
// first write in a folder removes the alive files and sockets that killed processes left there. The instance name (pid and a random part) keeps a reused pid from reviving
// stale entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace win {

struct WindowEntry {
    std::uint64_t hwnd = 0;
    std::int64_t pid = 0;
    std::string instance;
    std::string className;
    std::string title;
    std::string socket;  // full name of the process's local server ("" when it serves none)
};

namespace windowdirectory {

// This process's instance name.
const std::string& Instance();
// The name of the local server (a socket in the temporary folder) that receives the messages of the windows
// of a process of that instance: "horalis-<instance>".
std::string ServerName(const std::string& instance);
// Removes what processes killed while they had windows of the current installation left: their alive files
// and their servers' sockets. A process's first write in a folder does it; so does a test before its
// installation root goes.
void ClearDeadProcesses();
// Holds this process's alive file in the current folder (Write does too): taken before this process makes
// anything a cleaner finds by its instance (its server socket), so that a kill at any later point leaves
// nothing the alive file does not lead to.
bool HoldAlive();
// Writes (or replaces) this process's entry in the current runtime folder; the entry file's path, or "" on
// failure.
std::string Write(const WindowEntry& entry);
// Removes an entry file written by Write.
void Remove(const std::string& entryPath);
// The entries of live processes, ordered by handle; dead processes' entries are removed on the way.
std::vector<WindowEntry> List();

}  // namespace windowdirectory
}  // namespace win
