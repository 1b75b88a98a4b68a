// TFilterLibrary: the report program's binding of the employee selection filter library. It loads the
// library (by default "selfilt.dll", which the Windows services layer opens as libselfilt.so of the
// programs' folder by absolute path, never through a search path) and binds IsEmployeeSelected32,
// SelFiltLastError and SelFiltSetHost, and ShowFilterDlg where the caller edits filters. A failing call of
// the library raises rtl::Exception with the library's own message.
//
// Each bind installs the program's one set of hooks in the library: errors the library shows go through
// the UI layer's boxes (in an unattended run each distinct text once until ResetShownErrors), and its
// diagnostics go to standard error.
#pragma once

#include <string>

#include "platform/win/Libraries.h"
#include "selfilt/selfilt.h"

namespace reports {

class TFilterLibrary {
public:
    static constexpr const char* kLoadError = "Error during loading library - dll not found";
    static constexpr const char* kBindError = "Wrong selfilt.dll";

    // The library a new binder loads: "selfilt.dll" unless a test names another (absolute) path.
    static const std::string& LibraryName();
    static void SetLibraryName(const std::string& name);
    // Forgets which texts an unattended run has shown already.
    static void ResetShownErrors();

    TFilterLibrary() = default;
    // Frees the library when it is loaded.
    ~TFilterLibrary();
    TFilterLibrary(const TFilterLibrary&) = delete;
    TFilterLibrary& operator=(const TFilterLibrary&) = delete;

    // Loads the library; raises kLoadError when it cannot be loaded.
    void Load();
    // Binds the exports of a loaded library (ShowFilterDlg too when withDialog) and installs the hooks;
    // raises kBindError for a missing export.
    void Bind(bool withDialog);
    // Frees the library (nothing when it is not loaded); the bound functions are forgotten.
    void Free();

    bool Loaded() const { return module_ != nullptr; }
    bool Bound() const { return isEmployeeSelected_ != nullptr; }

    // 1 selected, 0 not selected, -1 an invalid filter (the library has shown the error); a failing call
    // raises the library's message.
    int IsEmployeeSelected(const std::string& empNo, const std::string& filter);
    // The same for a run, which stops at a filter it cannot use: an invalid filter raises "Invalid filter
    // string: " and the parser's reason instead of the library's box (shown once by whoever handles the
    // error), a failing call the library's message.
    bool SelectsEmployee(const std::string& empNo, const std::string& filter);
    // The filter editor: true with the confirmed text in buffer (at most size-1 characters and a NUL),
    // false when cancelled; a failing call raises the library's message.
    bool ShowFilterDlg(char* buffer, int size);

private:
    [[noreturn]] void RaiseLastError();

    win::HMODULE module_ = nullptr;
    decltype(&::IsEmployeeSelected32) isEmployeeSelected_ = nullptr;
    decltype(&::ShowFilterDlg) showFilterDlg_ = nullptr;
    decltype(&::SelFiltLastError) lastError_ = nullptr;
    decltype(&::SelFiltSetHost) setHost_ = nullptr;
};

}  // namespace reports
