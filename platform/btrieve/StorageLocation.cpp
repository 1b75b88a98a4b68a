/*
 * Decides from the Database Servers section of HORALIS.INI whether a data file's folder is kept on
 * a database server, and under which service, schema and table. LocateStorage reads the section
 * through a cache checked against the INI file's path, existence, modification time and size. It
 * matches the file's parent folder against each key by normalized name or by device and inode,
 * then parses the key's service= and schema= words. A file whose folder matches no key keeps a
 * default-constructed StorageLocation. A malformed matching line returns status 20 with the last
 * error text naming the key.
 */
#include "platform/btrieve/StorageLocation.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/btrieve/ServerConnection.h"
#include "platform/btrieve/Status.h"
#include "platform/win/IniFile.h"
#include "platform/win/Paths.h"

namespace btrieve {
namespace {

// PostgreSQL keeps the first 63 bytes of an identifier: longer names would silently meet.
constexpr size_t kMaxIdentifier = 63;

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Lexically normalizes the path and strips trailing slashes, but keeps a lone "/". For example,
// "/data/./shop/" becomes "/data/shop".
std::string Normal(const std::string& path) {
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

// A valid service name is 1 to 63 characters, each a letter, digit, '_', '-' or '.'.
bool ValidServiceName(const std::string& name) {
    if (name.empty() || name.size() > kMaxIdentifier) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
    return true;
}

// The last name of a folder in Windows or Linux form.
std::string LastName(const std::string& folder) {
    // For example, "C:\DATA\SHOP\" loses its trailing backslash and is cut after the last
    // separator, giving "SHOP". A bare "C:" gives an empty name, which LocateStorage later
    // refuses.
    std::string f = folder;
    while (!f.empty() && (f.back() == '\\' || f.back() == '/')) f.pop_back();
    const size_t cut = f.find_last_of("\\/:");
    return cut == std::string::npos ? f : f.substr(cut + 1);
}

// Whether `folder` (a normal Linux path) is the folder `setting` names, as a name or on disk.
bool SameFolder(const std::string& setting, const std::string& folder, bool& otherName) {
    // The setting is mapped with win::MapPath and normalized. An exact string match counts as the
    // same folder, with otherName false.
    const std::string named = Normal(win::MapPath(setting));
    otherName = false;
    if (named == folder) return true;
    struct stat a, b;
    const bool aExists = ::stat(named.c_str(), &a) == 0, bExists = ::stat(folder.c_str(), &b) == 0;
    // A folder that exists cannot be the same as one that does not.
    if (aExists != bExists) return false;
    std::error_code error;
    // When both exist, a matching device and inode means the same folder under another name. When
    // neither exists, their weakly canonical forms are compared, and any error reported in the
    // shared error code makes them differ.
    otherName =
        aExists ? a.st_dev == b.st_dev && a.st_ino == b.st_ino
                : std::filesystem::weakly_canonical(named, error) == std::filesystem::weakly_canonical(folder, error) &&
                      !error;
    return otherName;
}

// Every refusal has status 20, with a text naming the INI section, the key and the reason.
int16_t Refuse(const std::string& folder, const std::string& why) {
    SetLastErrorText("HORALIS.INI [Database Servers] " + folder + ": " + why);
    return kStatusRecordManagerInactive;
}

// The section's lines (key, value), read again only when the INI file changed: every open asks.
const std::vector<std::pair<std::string, std::string>>& ServerFolders() {
    // The cache is allocated once and never freed. Its lines are returned unchanged while the
    // path, existence, modification time to the nanosecond and size all stay the same.
    struct Cache {
        std::string path;
        bool exists = false;
        timespec modified{};
        off_t size = 0;
        std::vector<std::pair<std::string, std::string>> lines;
    };
    static auto* cache = new Cache();
    const std::string path = win::MapPath(win::GetWindowsDirectory() + "\\HORALIS.INI");
    struct stat st;
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (path == cache->path && exists == cache->exists &&
        (!exists || (st.st_mtim.tv_sec == cache->modified.tv_sec && st.st_mtim.tv_nsec == cache->modified.tv_nsec &&
                     st.st_size == cache->size)))
        return cache->lines;
    cache->path = path;
    cache->exists = exists;
    cache->lines.clear();
    // A missing INI file leaves the lines empty, so LocateStorage answers success with the default
    // location.
    if (!exists) return cache->lines;
    cache->modified = st.st_mtim;
    cache->size = st.st_size;
    const win::TIniFile ini("HORALIS.INI");
    for (const std::string& key : ini.ReadSection("Database Servers"))
        cache->lines.emplace_back(key, ini.ReadString("Database Servers", key, ""));
    return cache->lines;
}

}  // namespace

// Gives the form: service "s", table "schema"."table".
std::string StorageLocation::Describe() const {
    return "service \"" + service + "\", table \"" + schema + "\".\"" + table + "\"";
}

int16_t LocateStorage(const std::string& path, StorageLocation& out) {
    // Reset first, so every early return leaves no field from an earlier call.
    out = StorageLocation();
    const auto& lines = ServerFolders();
    if (lines.empty()) return kStatusSuccess;
    const std::filesystem::path p(path);
    const std::string folder = Normal(p.parent_path().string());
    // The first key whose folder matches decides the answer; later keys are never read for this
    // path.
    for (const auto& [key, value] : lines) {
        bool otherName = false;
        if (!SameFolder(key, folder, otherName)) continue;
        out.folder = key;
        out.otherName = otherName;
        std::istringstream words(value);
        std::string word;
        bool seenService = false, seenSchema = false;
        // Words are separated by whitespace. The name is lowercased but the value is kept as
        // written, and a word without '=' has an empty value. For example, "Service=shop1
        // schema=Retail" gives service "shop1" and schema "Retail".
        while (words >> word) {
            const size_t eq = word.find('=');
            const std::string name = Lower(word.substr(0, eq));
            const std::string value = eq == std::string::npos ? std::string() : word.substr(eq + 1);
            // A key named twice would leave one workstation on one server and another on the next.
            bool& seen = name == "service" ? seenService : seenSchema;
            // std::exchange returns the earlier flag, so the second word with the same name is
            // refused. For any other name, `seen` is bound but never set.
            if ((name == "service" || name == "schema") && std::exchange(seen, true))
                return Refuse(key, name + "= is named more than once");
            if (name == "service")
                out.service = value;
            else if (name == "schema")
                out.schema = value;
            else
                return Refuse(key, "only service=<name> and schema=<name> are allowed, not \"" + name + "\"");
        }
        // A line with no service word leaves the service empty, which fails this check.
        if (!ValidServiceName(out.service)) return Refuse(key, "no valid service=<name>");
        // With no schema word, the schema is the key's last folder name lowercased; for example,
        // key "C:\DATA\SHOP" gives "shop". An explicit schema keeps its case.
        if (out.schema.empty()) out.schema = Lower(LastName(key));
        if (out.schema.empty() || out.schema.size() > kMaxIdentifier) return Refuse(key, "no valid schema name");
        // The table is the lowercased file name, so "ORDERS.DAT" becomes "orders.dat". An empty
        // name or one over 63 bytes returns status 11 without a refusal text.
        out.table = Lower(p.filename().string());
        if (out.table.empty() || out.table.size() > kMaxIdentifier) return kStatusInvalidFileName;
        out.backend = Backend::Server;
        return kStatusSuccess;
    }
    // No key named this folder, so the file stays on the default location.
    return kStatusSuccess;
}

}  // namespace btrieve
