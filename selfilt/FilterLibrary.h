// The filter library's state and operations behind its C exports: the display names and the field cache
// read at the first call after loading, the current employee, the host's hooks and the last error.
//
// The exports (Exports.cpp) catch everything; here failures are exceptions: EExpression never leaves
// IsEmployeeSelected (it becomes -1), everything else does.
#pragma once

#include <functional>
#include <string>

#include "selfilt/UserFieldCache.h"

namespace selfilt {

// The host's services; empty functions mean the library's own.
struct HostHooks {
    std::function<void(const std::string&)> showError;
    std::function<void(const std::string&)> debugOutput;
};

// Reads the display names: Field1 to Field10 of the first row of USER_DEFINED_NAMES, opened read-only
// ("" each for an empty table). Raises the data-access layer's error; the table is closed in any case.
UserFields LoadUserDefinedNames();
// Fills the cache from every row of USER_DEFINED_FIELDS, opened read-only.
void LoadUserDefinedFields(UserFieldCache& cache);

class FilterLibrary {
public:
    static FilterLibrary& Instance();

    // The load step: names and cache, and the month ASDATE falls back on, once; again after a failure.
    void EnsureLoaded();
    bool Loaded() const { return loaded_; }
    // The unload step: cache, names and current employee emptied.
    void Unload();

    // 1 selected, 0 not, -1 invalid filter (box and debug text given).
    int IsEmployeeSelected(const std::string& empNo, const std::string& filter);
    // Runs the editor; true with text on OK. Raises when there is no application object.
    bool ShowFilterDialog(std::string& text);

    void SetHooks(HostHooks hooks) { hooks_ = std::move(hooks); }
    const HostHooks& Hooks() const { return hooks_; }
    // The error box (the host's showError, else a box; standard error without an application object).
    void ShowError(const std::string& text) const;
    // The debug output (the host's debugOutput, else standard error).
    void DebugOutput(const std::string& text) const;

    const std::string& CurrentEmployee() const { return currentEmployee_; }
    const UserFields& Names() const { return names_; }
    const UserFieldCache& Cache() const { return cache_; }

private:
    FilterLibrary() = default;

    bool loaded_ = false;
    UserFields names_;
    UserFieldCache cache_;
    int loadYear_ = 0;
    int loadMonth_ = 0;
    std::string currentEmployee_;
    HostHooks hooks_;
};

// Serves the calling thread's pending window messages (nothing without an application object).
void ProcessPendingMessages();

}  // namespace selfilt
