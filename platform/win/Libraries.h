// Loading shared libraries at run time (LoadLibrary, GetProcAddress, FreeLibrary) over dlopen.
//
// A library is named by an absolute path (Windows or Linux form) or by a bare name, which is looked up in
// the programs' folder, the folder of the running executable. A name ending in ".dll" (any case) names the
// shared object "lib<name>.so" there ("selfilt.dll" is libselfilt.so), as ".EXE" names an executable.
#pragma once

#include <string>
#include <string_view>

namespace win {

struct Module;
using HMODULE = Module*;

struct LibraryError {
    int code = 0;      // kErrorModNotFound, kErrorBadExeFormat or kErrorProcNotFound
    std::string text;  // dlerror's text
};

// The loaded library, or nullptr and *error.
HMODULE LoadLibrary(std::string_view name, LibraryError* error = nullptr);
// The address of an exported symbol, or nullptr and *error (kErrorProcNotFound).
void* GetProcAddress(HMODULE module, std::string_view symbol, LibraryError* error = nullptr);
// Unloads the library and frees the handle; false (and *error) when dlclose failed or module is null.
bool FreeLibrary(HMODULE module, LibraryError* error = nullptr);

// The Linux path of the programs' folder.
std::string ProgramsFolder();
// The file LoadLibrary would open for `name`.
std::string LibraryPath(std::string_view name);

}  // namespace win
