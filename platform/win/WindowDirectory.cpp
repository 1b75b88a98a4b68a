#include "platform/win/WindowDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QSaveFile>
#include <algorithm>
#include <filesystem>
#include <map>
#include <random>

#include "platform/win/Paths.h"

namespace win::windowdirectory {
namespace {

std::string Folder() {
    const std::string folder = RuntimeDirectory() + "/windows";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

// Instance names are "<pid>-<hex>"; anything else read from a folder is not used to build a path.
bool ValidInstance(const std::string& instance) {
    return !instance.empty() && std::all_of(instance.begin(), instance.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-';
    });
}

// The alive files this process holds, by folder: removed when the process ends normally.
std::map<std::string, int>& HeldAliveFiles() {
    static std::map<std::string, int> held;
    return held;
}

void RemoveOwnAliveFiles() {
    for (const auto& [folder, fd] : HeldAliveFiles()) {
        ::unlink((folder + "/" + Instance() + ".alive").c_str());
        ::close(fd);
    }
    HeldAliveFiles().clear();
}

// The local server of a process of that instance, in the temporary folder (TopLevelWindows.cpp listens there).
QString ServerPath(const std::string& instance) {
    return QDir::tempPath() + "/" + QString::fromStdString(ServerName(instance));
}

// Removes the alive files of processes that ended without removing theirs (killed), and their servers'
// sockets. A file is removed only under its lock, so a live process's file (locked) stays, and a process that
// takes its lock meanwhile sees its file gone and makes it again (HoldAliveLock).
void ClearDeadAliveFiles(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (dirent* d = ::readdir(dir)) {
        const std::string name = d->d_name;
        if (name.size() < 7 || name.compare(name.size() - 6, 6, ".alive") != 0) continue;
        const std::string instance = name.substr(0, name.size() - 6);
        if (!ValidInstance(instance) || instance == Instance()) continue;
        const std::string path = folder + "/" + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(path.c_str());
            QLocalServer::removeServer(ServerPath(instance));
        }
        ::close(fd);
    }
    ::closedir(dir);
}

// Holds this process's "<instance>.alive" lock in `folder`, re-creating it when the file went away (a test
// root removed and made again). The first time in a folder it clears the files that dead processes left.
bool HoldAliveLock(const std::string& folder) {
    std::map<std::string, int>& held = HeldAliveFiles();
    const std::string path = folder + "/" + Instance() + ".alive";
    const auto sameFile = [&path](int fd) {
        struct stat onDisk, open;
        return ::stat(path.c_str(), &onDisk) == 0 && ::fstat(fd, &open) == 0 && onDisk.st_ino == open.st_ino &&
               onDisk.st_dev == open.st_dev;
    };
    auto it = held.find(folder);
    if (it != held.end()) {
        if (sameFile(it->second)) return true;
        ::close(it->second);
        held.erase(it);
    } else {
        ClearDeadAliveFiles(folder);
    }
    // A cleaner of another process may take the new file's lock for a moment, or remove the file between its
    // creation and the lock taken here: try again until the lock is on the file the path names.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // Close-on-exec: a started program must not keep this process looking alive.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) return false;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd)) {
            static const bool removedAtExit = std::atexit(RemoveOwnAliveFiles) == 0;
            (void)removedAtExit;
            held[folder] = fd;
            return true;
        }
        ::close(fd);
        ::usleep(1000);
    }
    return false;
}

bool InstanceAlive(const std::string& folder, const std::string& instance) {
    if (instance == Instance()) return true;
    const int fd = ::open((folder + "/" + instance + ".alive").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Only a lock taken here proves the owner gone; any failure counts as alive, so no live entry is removed.
    const bool free = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    ::close(fd);
    return !free;
}

// What a dead process left behind: its alive file and, when it is ours by name, its server socket.
void CleanInstance(const std::string& folder, const std::string& instance, const std::string& socket) {
    ::unlink((folder + "/" + instance + ".alive").c_str());
    const QString expected = ServerPath(instance);
    if (QString::fromStdString(socket) == expected) QLocalServer::removeServer(expected);
}

bool Parse(const std::string& path, WindowEntry* entry) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject()) return false;
    const QJsonObject o = doc.object();
    bool ok = false;
    entry->hwnd = o.value("hwnd").toString().toULongLong(&ok);
    if (!ok) return false;
    entry->pid = o.value("pid").toInteger();
    entry->instance = o.value("instance").toString().toStdString();
    entry->className = o.value("class").toString().toStdString();
    entry->title = o.value("title").toString().toStdString();
    entry->socket = o.value("socket").toString().toStdString();
    return ValidInstance(entry->instance);
}

}  // namespace

const std::string& Instance() {
    static const std::string instance = [] {
        std::random_device device;
        const std::uint64_t random = (std::uint64_t(device()) << 32) | device();
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%ld-%016llx", static_cast<long>(::getpid()),
                      static_cast<unsigned long long>(random));
        return std::string(buffer);
    }();
    return instance;
}

std::string ServerName(const std::string& instance) { return "horalis-" + instance; }

void ClearDeadProcesses() { ClearDeadAliveFiles(Folder()); }

bool HoldAlive() { return HoldAliveLock(Folder()); }

std::string Write(const WindowEntry& entry) {
    const std::string folder = Folder();
    if (!HoldAliveLock(folder)) return std::string();
    QJsonObject o;
    o["hwnd"] = QString::number(entry.hwnd);
    o["pid"] = static_cast<qint64>(entry.pid);
    o["instance"] = QString::fromStdString(entry.instance);
    o["class"] = QString::fromStdString(entry.className);
    o["title"] = QString::fromStdString(entry.title);
    o["socket"] = QString::fromStdString(entry.socket);
    const std::string path = folder + "/" + entry.instance + "." + std::to_string(entry.hwnd) + ".win";
    // Written to a temporary file and renamed, so a reader never sees half an entry.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return std::string();
    file.write(QJsonDocument(o).toJson(QJsonDocument::Compact));
    return file.commit() ? path : std::string();
}

void Remove(const std::string& entryPath) {
    if (!entryPath.empty()) ::unlink(entryPath.c_str());
}

std::vector<WindowEntry> List() {
    const std::string folder = Folder();
    std::vector<WindowEntry> entries;
    std::map<std::string, bool> alive;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return entries;
    while (dirent* d = ::readdir(dir)) {
        const std::string name = d->d_name;
        if (name.size() < 5 || name.compare(name.size() - 4, 4, ".win") != 0) continue;
        const std::string path = folder + "/" + name;
        WindowEntry entry;
        if (!Parse(path, &entry)) continue;  // withdrawn meanwhile, or not ours
        auto it = alive.find(entry.instance);
        if (it == alive.end()) it = alive.emplace(entry.instance, InstanceAlive(folder, entry.instance)).first;
        if (!it->second) {
            ::unlink(path.c_str());
            CleanInstance(folder, entry.instance, entry.socket);
            continue;
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.hwnd < b.hwnd; });
    return entries;
}

}  // namespace win::windowdirectory
