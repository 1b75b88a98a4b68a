#include "reports/core/FilterLibrary.h"

#include <cstdio>
#include <set>

#include "platform/rtl/Exception.h"
#include "platform/ui/seams/ErrorMessages.h"

namespace reports {
namespace {

std::string& Name() {
    static std::string name = "selfilt.dll";
    return name;
}

// The texts an unattended run has shown; the program's, not a report's.
std::set<std::string>& ShownErrors() {
    static std::set<std::string> shown;
    return shown;
}

// While a run asks the library about one employee, the library's box and diagnostics are kept here instead of
// being shown: an invalid filter then stops the run with the parser's reason, once.
struct TCapture {
    bool on = false;
    std::string diagnostics;
};

TCapture& Capture() {
    static TCapture capture;
    return capture;
}

void ShowError(const char* text) {
    if (Capture().on) return;
    const std::string message = text ? text : "";
    if (ui::RunsUnattended() && !ShownErrors().insert(message).second) return;
    ui::ShowErrorMessage(message);
}

void DebugOutput(const char* text) {
    if (Capture().on) {
        Capture().diagnostics += text ? text : "";
        return;
    }
    std::fprintf(stderr, "%s\n", text ? text : "");
    std::fflush(stderr);
}

}  // namespace

const std::string& TFilterLibrary::LibraryName() { return Name(); }
void TFilterLibrary::SetLibraryName(const std::string& name) { Name() = name; }
void TFilterLibrary::ResetShownErrors() { ShownErrors().clear(); }

TFilterLibrary::~TFilterLibrary() { Free(); }

void TFilterLibrary::Load() {
    if (module_) return;
    module_ = win::LoadLibrary(Name());
    if (!module_) throw rtl::Exception(kLoadError);
}

void TFilterLibrary::Bind(bool withDialog) {
    isEmployeeSelected_ = nullptr;
    const auto bind = [this](const char* symbol) {
        void* address = module_ ? win::GetProcAddress(module_, symbol) : nullptr;
        if (!address) throw rtl::Exception(kBindError);
        return address;
    };
    auto* lastError = reinterpret_cast<decltype(lastError_)>(bind("SelFiltLastError"));
    auto* setHost = reinterpret_cast<decltype(setHost_)>(bind("SelFiltSetHost"));
    auto* dialog = withDialog ? reinterpret_cast<decltype(showFilterDlg_)>(bind("ShowFilterDlg")) : nullptr;
    auto* selected = reinterpret_cast<decltype(isEmployeeSelected_)>(bind("IsEmployeeSelected32"));
    lastError_ = lastError;
    setHost_ = setHost;
    showFilterDlg_ = dialog;
    isEmployeeSelected_ = selected;
    const SelFiltHost host = {sizeof(SelFiltHost), &ShowError, &DebugOutput};
    setHost_(&host);
}

void TFilterLibrary::Free() {
    isEmployeeSelected_ = nullptr;
    showFilterDlg_ = nullptr;
    lastError_ = nullptr;
    setHost_ = nullptr;
    if (!module_) return;
    win::FreeLibrary(module_);
    module_ = nullptr;
}

void TFilterLibrary::RaiseLastError() {
    char buffer[1024] = {};
    lastError_(buffer, sizeof buffer);
    throw rtl::Exception(buffer);
}

int TFilterLibrary::IsEmployeeSelected(const std::string& empNo, const std::string& filter) {
    if (!isEmployeeSelected_) throw rtl::Exception(kBindError);
    const int32_t result = isEmployeeSelected_(empNo.c_str(), filter.c_str());
    if (result == -2) RaiseLastError();
    return result;
}

bool TFilterLibrary::SelectsEmployee(const std::string& empNo, const std::string& filter) {
    Capture() = {true, {}};
    int result = 0;
    try {
        result = IsEmployeeSelected(empNo, filter);
    } catch (...) {
        Capture() = {};
        throw;
    }
    std::string reason = Capture().diagnostics;
    Capture() = {};
    if (result != -1) return result == 1;
    if (reason.starts_with("ERROR: ")) reason.erase(0, 7);
    throw rtl::Exception("Invalid filter string: " + reason);
}

bool TFilterLibrary::ShowFilterDlg(char* buffer, int size) {
    if (!showFilterDlg_) throw rtl::Exception(kBindError);
    const uint8_t result = showFilterDlg_(buffer, size);
    if (result == 2) RaiseLastError();
    return result == 1;
}

}  // namespace reports
