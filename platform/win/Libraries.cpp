/*
 * Maps Windows library names to shared objects and loads them with dlopen. LibraryPath picks the
 * file: an absolute name goes through MapPath, a bare name is looked up in the running
 * executable's folder, and a ".dll" name falls back to "lib<name>.so". LoadLibrary wraps the
 * dlopen handle and its path in a heap Module, which FreeLibrary deletes, so each HMODULE is freed
 * at most once. Failures put a Windows-style code and dlerror's text in the optional LibraryError.
 */
#include "platform/win/Libraries.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

#include "platform/win/Paths.h"
#include "platform/win/SystemErrors.h"

namespace win {

struct Module {
    void* handle;
    std::string path;
};

namespace {

bool IsAbsolute(std::string_view name) {
    // A name is absolute when it starts with a slash or backslash, or with a drive letter and
    // colon as in "C:".
    return (!name.empty() && (name[0] == '/' || name[0] == '\\')) ||
           (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':');
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// ".dll" of a Windows library name becomes the shared-object form: "selfilt.dll" -> "libselfilt.so".
std::string SharedObjectName(std::string_view name) {
    // The name must be longer than ".dll" itself: "x.DLL" becomes "libx.so", and other names stay
    // unchanged.
    if (name.size() > 4 && SameName(name.substr(name.size() - 4), ".dll"))
        return "lib" + std::string(name.substr(0, name.size() - 4)) + ".so";
    return std::string(name);
}

void Fail(LibraryError* error, int code, const char* text) {
    if (!error) return;
    error->code = code;
    error->text = text ? text : "";
}

}  // namespace

std::string ProgramsFolder() {
    char buffer[4096];
    // readlink writes no terminator, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    std::string exe(buffer, static_cast<size_t>(n));
    const auto slash = exe.rfind('/');
    // An executable at the root, such as "/prog", gives "/"; a failed readlink gives ".".
    return slash == std::string::npos || slash == 0 ? std::string("/") : exe.substr(0, slash);
}

std::string LibraryPath(std::string_view name) {
    if (IsAbsolute(name)) {
        const std::string path = MapPath(name);
        // The mapped path is used when it exists; otherwise the last part is turned into its .so
        // form in the same folder.
        if (Exists(path)) return path;
        const auto slash = path.rfind('/');
        return path.substr(0, slash + 1) + SharedObjectName(path.substr(slash + 1));
    }
    // A bare name stays in the programs' folder: any folder part of it is not followed.
    const std::string folder = ProgramsFolder();
    const std::string asGiven = folder + "/" + std::string(name);
    // A bare name that exists in the folder is used as given, so "libx.so" loads directly; a name
    // with a folder part never takes this path.
    if (name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos && Exists(asGiven))
        return asGiven;
    std::string_view base = name;
    if (const auto slash = base.find_last_of("/\\"); slash != std::string_view::npos) base = base.substr(slash + 1);
    return folder + "/" + SharedObjectName(base);
}

HMODULE LoadLibrary(std::string_view name, LibraryError* error) {
    if (error) *error = LibraryError{};
    const std::string path = LibraryPath(name);
    if (!Exists(path)) {
        Fail(error, kErrorModNotFound, (path + ": " + std::strerror(ENOENT)).c_str());
        return nullptr;
    }
    // RTLD_NOW resolves all symbols at load time, so a library with missing symbols fails here
    // rather than at a later call. RTLD_LOCAL keeps its symbols out of the lookup for libraries
    // loaded later.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // The file is there, so dlopen refused its contents.
        Fail(error, kErrorBadExeFormat, ::dlerror());
        return nullptr;
    }
    return new Module{handle, path};
}

void* GetProcAddress(HMODULE module, std::string_view symbol, LibraryError* error) {
    if (error) *error = LibraryError{};
    if (!module) {
        Fail(error, kErrorModNotFound, "no library");
        return nullptr;
    }
    ::dlerror();
    void* address = ::dlsym(module->handle, std::string(symbol).c_str());
    if (const char* text = ::dlerror()) {
        Fail(error, kErrorProcNotFound, text);
        return nullptr;
    }
    return address;
}

bool FreeLibrary(HMODULE module, LibraryError* error) {
    if (error) *error = LibraryError{};
    if (!module) {
        Fail(error, kErrorModNotFound, "no library");
        return false;
    }
    const int rc = ::dlclose(module->handle);
    const char* text = rc != 0 ? ::dlerror() : nullptr;
    // The Module is deleted even when dlclose fails, so the handle must not be used again after
    // any call with a non-null module.
    delete module;
    if (rc != 0) Fail(error, kErrorModNotFound, text);
    return rc == 0;
}

}  // namespace win
