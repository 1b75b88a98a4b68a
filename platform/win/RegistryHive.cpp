/*
 * Holds one root key's registry as a flat list of keys, each with its full normal path and its
 * values, the root key first. Parent and child links exist only through path prefixes. Parse
 * rebuilds the list from the text line by line, and Text writes it back in list order, with Escape
 * and Unescape handling %XX in both directions. Lookups scan linearly and compare through
 * SameName, so the first matching spelling wins.
 */
#include "platform/win/RegistryHive.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "platform/win/Paths.h"

namespace win {
namespace {

bool IsUnder(std::string_view path, std::string_view ancestor) {
    if (ancestor.empty()) return !path.empty();
    // A "\" must follow the prefix, so "Soft" is not an ancestor of "Software", while "software"
    // is one of "Software\App" because case is ignored.
    return path.size() > ancestor.size() && path[ancestor.size()] == '\\' &&
           SameName(path.substr(0, ancestor.size()), ancestor);
}

std::string_view ParentOf(std::string_view path) {
    const size_t slash = path.rfind('\\');
    // A path without "\" is a direct child of the root, whose path is empty.
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

std::string Escape(std::string_view s, std::string_view extra) {
    std::string out;
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        // Example: a line feed becomes "%0A" and '%' becomes "%25", so no escaped text can end a
        // line or pass for an escape.
        if (u < 0x20 || u == 0x7F || c == '%' || extra.find(c) != std::string_view::npos) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

bool Unescape(std::string_view s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // A '%' needs two hex digits after it, so a truncated "%4" at the end makes the line
        // invalid.
        if (i + 2 >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(s[i + 2])))
            return false;
        out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
        i += 2;
    }
    return true;
}

constexpr std::string_view kNameSpecials = "=;[";

}  // namespace

RegistryValue* RegistryKey::FindValue(std::string_view name) {
    for (auto& v : values)
        if (SameName(v.name, name)) return &v;
    return nullptr;
}

const RegistryValue* RegistryKey::FindValue(std::string_view name) const {
    return const_cast<RegistryKey*>(this)->FindValue(name);
}

RegistryHive::RegistryHive() { keys_.push_back(RegistryKey{}); }

std::string RegistryHive::NormalPath(std::string_view path) {
    std::string normal;
    size_t start = 0;
    // Example: "\A\\B\" yields "A\B". Empty components from doubled, leading or trailing
    // separators are dropped.
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) {
            if (!normal.empty()) normal += '\\';
            normal += path.substr(start, end - start);
        }
        start = end + 1;
    }
    return normal;
}

RegistryHive RegistryHive::Parse(std::string_view text, const std::string& fileName) {
    RegistryHive hive;
    // Values that come before the first "[...]" line belong to the root key.
    RegistryKey* current = &hive.keys_[0];
    size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == ';') continue;
        auto bad = [&] {
            return ERegistryException("Invalid registry file " + fileName + ", line " + std::to_string(lineNumber));
        };
        if (line[0] == '[') {
            std::string path;
            if (line.back() != ']' || !Unescape(line.substr(1, line.size() - 2), path)) throw bad();
            path = NormalPath(path);
            // Creating rather than requiring the key accepts files that list ancestors late or
            // never. A repeated section line reuses the existing key.
            hive.Create(path);
            current = hive.Find(path);
            continue;
        }
        const size_t equals = line.find('=');
        // The first '=' ends the name, since Text escapes '=' in names. A type letter and ':' must
        // follow it, as in "Count=d:12".
        if (equals == std::string_view::npos || line.size() < equals + 3 || line[equals + 2] != ':') throw bad();
        RegistryValue value;
        std::string data;
        if (!Unescape(line.substr(0, equals), value.name) || !Unescape(line.substr(equals + 3), data)) throw bad();
        const char type = line[equals + 1];
        if (type == 's') {
            value.type = RegistryValue::Type::String;
            value.text = std::move(data);
        } else if (type == 'd') {
            value.type = RegistryValue::Type::Integer;
            // from_chars must consume the whole text and fit 32 bits, so "12x" or a number beyond
            // int32 is rejected.
            const auto [ptr, ec] = std::from_chars(data.data(), data.data() + data.size(), value.number);
            if (ec != std::errc() || ptr != data.data() + data.size()) throw bad();
        } else {
            throw bad();
        }
        // A name repeated within one key keeps its first position and takes the data of its last
        // line.
        if (RegistryValue* existing = current->FindValue(value.name))
            *existing = std::move(value);
        else
            current->values.push_back(std::move(value));
    }
    return hive;
}

std::string RegistryHive::Text(std::string_view rootName) const {
    std::string text = "; Horalis registry: " + std::string(rootName) + "\n";
    for (const RegistryKey& key : keys_) {
        // Paths escape only control characters and '%'. Value names also escape "=;[" so a value
        // line cannot pass for a separator, comment or key line.
        text += "[" + Escape(key.path, "") + "]\n";
        for (const RegistryValue& v : key.values) {
            text += Escape(v.name, kNameSpecials);
            if (v.type == RegistryValue::Type::String)
                text += "=s:" + Escape(v.text, "");
            else
                text += "=d:" + std::to_string(v.number);
            text += '\n';
        }
    }
    return text;
}

RegistryKey* RegistryHive::Find(std::string_view path) {
    for (auto& key : keys_)
        if (SameName(key.path, path)) return &key;
    return nullptr;
}

const RegistryKey* RegistryHive::Find(std::string_view path) const {
    return const_cast<RegistryHive*>(this)->Find(path);
}

bool RegistryHive::Create(std::string_view path) {
    if (Find(path)) return false;
    // Ancestors are created first, so they precede the key in keys_ and in the file. The recursion
    // stops at the root, which always exists.
    Create(ParentOf(path));
    keys_.push_back(RegistryKey{std::string(path), {}});
    return true;
}

std::vector<std::string> RegistryHive::SubKeyNames(std::string_view path) const {
    std::vector<std::string> names;
    for (const RegistryKey& key : keys_)
        if (!key.path.empty() && SameName(ParentOf(key.path), path))
            names.push_back(key.path.substr(path.empty() ? 0 : path.size() + 1));
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::toupper(static_cast<unsigned char>(x)) < std::toupper(static_cast<unsigned char>(y));
        });
    });
    return names;
}

bool RegistryHive::DeleteTree(std::string_view path) {
    if (path.empty() || !Find(path)) return false;
    // Copied because the caller's view could point into a key that erase_if moves or destroys.
    const std::string doomed(path);
    std::erase_if(keys_,
                  [&](const RegistryKey& key) { return SameName(key.path, doomed) || IsUnder(key.path, doomed); });
    return true;
}

}  // namespace win
