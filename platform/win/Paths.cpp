#include "platform/win/Paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace win {
namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `folder` whose name equals `name` without regard to case; the exact spelling wins,
// otherwise the first match in byte order so that the choice does not depend on the directory order.
std::string ResolveComponent(const std::string& folder, const std::string& name) {
    if (Exists(folder + "/" + name)) return name;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return name;
    std::string best;
    while (dirent* entry = ::readdir(dir)) {
        std::string candidate = entry->d_name;
        if (SameName(candidate, name) && (best.empty() || candidate < best)) best = candidate;
    }
    ::closedir(dir);
    return best.empty() ? name : best;
}

// Empty when the process has no current directory any more (it was removed).
std::string CurrentDirectory() {
    std::error_code ec;
    auto cwd = std::filesystem::current_path(ec);
    return ec ? std::string() : cwd.string();
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string InstallationRoot() {
    if (const char* root = std::getenv("HORALIS_ROOT"); root && *root) {
        std::string r = root;
        while (r.size() > 1 && r.back() == '/') r.pop_back();
        return r;
    }
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/horalis";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/share/horalis";
}

std::string MissingInstallationLine(const std::string& programName) {
    const std::string root = InstallationRoot();
    struct stat st;
    if (::stat(root.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {};
    const char* set = std::getenv("HORALIS_ROOT");
    return programName + ": no installation at " + root +
           (set && *set ? " (HORALIS_ROOT)" : " (HORALIS_ROOT is not set)") + "; nothing was run";
}

bool ReportMissingInstallation(const std::string& programName) {
    const std::string line = MissingInstallationLine(programName);
    if (line.empty()) return false;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    return true;
}

std::string MapPath(std::string_view path) {
    if (path.empty()) return std::string();
    if (path.front() == '/') {
        // A Linux path joined with a file name the Windows way ("/media/usb" + "\" + name): "\" separates
        // here too, so a Linux file name holding "\" cannot be reached.
        std::string linuxPath(path);
        std::replace(linuxPath.begin(), linuxPath.end(), '\\', '/');
        return linuxPath;
    }

    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');

    // `base` is the folder nothing may climb above: a drive's folder, or "/" for a path relative to the
    // current directory.
    std::string base;
    std::string rest;
    if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') {
        base = InstallationRoot() + "/drive_" + static_cast<char>(std::tolower(static_cast<unsigned char>(p[0])));
        rest = p.substr(2);
    } else if (p.size() >= 2 && p[0] == '/' && p[1] == '/') {
        base = InstallationRoot() + "/unc";  // "\\server\share\..."
        rest = p.substr(2);
    } else if (p[0] == '/') {
        base = InstallationRoot() + "/drive_c";
        rest = p;
    } else {
        const std::string cwd = CurrentDirectory();
        // Without a current directory the name stays relative: the system resolves it as it resolves any
        // relative name (a file in the removed folder cannot be made), never against the file-system root.
        if (cwd.empty()) return p;
        base = "";
        rest = cwd + "/" + p;
    }

    std::vector<std::string> resolved;
    std::string folder = base.empty() ? std::string("/") : base;
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find('/', start);
        if (end == std::string::npos) end = rest.size();
        std::string part = rest.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!resolved.empty()) resolved.pop_back();
        } else {
            resolved.push_back(ResolveComponent(folder, part));
        }
        folder = base;
        for (const auto& r : resolved) folder += "/" + r;
        if (folder.empty()) folder = "/";
    }
    return folder;
}

std::string MapProgramPath(std::string_view path) {
    std::string_view p = path;
    if (p.size() > 4 && SameName(p.substr(p.size() - 4), ".exe")) p = p.substr(0, p.size() - 4);
    return MapPath(p);
}

std::string UnmapPath(std::string_view linuxPath) {
    const std::string root = InstallationRoot() + "/drive_";
    std::string p(linuxPath);
    if (p.size() < root.size() + 1 || p.compare(0, root.size(), root) != 0) return p;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(p[root.size()])));
    std::string rest = p.substr(root.size() + 1);
    if (!rest.empty() && rest[0] != '/') return p;
    std::replace(rest.begin(), rest.end(), '/', '\\');
    if (rest.empty()) rest = "\\";
    return std::string(1, letter) + ":" + rest;
}

std::string GetWindowsDirectory() { return "C:\\WINDOWS"; }

std::string WindowsDirectoryPath() {
    std::string path = MapPath(GetWindowsDirectory());
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return path;
}

std::string RuntimeDirectory() {
    std::string path = InstallationRoot() + "/run";
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return path;
}

bool SameFolderName(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) return false;
    if (SameName(a, b)) return true;
    std::error_code ec;
    const bool same = std::filesystem::equivalent(MapPath(a), MapPath(b), ec);
    return !ec && same;
}

}  // namespace win
