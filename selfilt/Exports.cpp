// The C exports of libselfilt.so (selfilt.h). Every body catches everything: nothing is thrown across the
// boundary and nothing ends the process. Beyond a call the library keeps only the names, the cache, the
// last error and the host's hooks: the application object of its UI layer is released after each call.
#include <QCoreApplication>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "platform/ui/GuestCopy.h"
#include "selfilt/FilterLibrary.h"
#include "selfilt/selfilt.h"

namespace {

std::string lastError;

// The library's UI layer keeps out of what the host owns, from the moment the library is loaded.
__attribute__((constructor)) void LibraryLoaded() { ui::SetGuestCopy(true); }

// Runs one call: an exception becomes the failure result and the last error.
template <typename Result, typename Call>
Result Guarded(Result failure, Call&& call) {
    lastError.clear();
    Result result = failure;
    try {
        result = call();
    } catch (const std::exception& e) {
        lastError = e.what();
        if (lastError.empty()) lastError = "Unknown error";
    } catch (...) {
        lastError = "Unknown error";
    }
    try {
        ui::ReleaseApplication();
    } catch (...) {
    }
    return result;
}

}  // namespace

extern "C" {

int32_t IsEmployeeSelected32(const char* empNo, const char* filter) {
    return Guarded<int32_t>(-2, [&] {
        selfilt::FilterLibrary& library = selfilt::FilterLibrary::Instance();
        library.EnsureLoaded();
        return library.IsEmployeeSelected(empNo ? empNo : "", filter ? filter : "");
    });
}

uint8_t ShowFilterDlg(char* buffer, int32_t size) {
    if (!buffer || size < 1) {
        lastError.clear();
        return 0;
    }
    return Guarded<uint8_t>(2, [&]() -> uint8_t {
        selfilt::FilterLibrary& library = selfilt::FilterLibrary::Instance();
        library.EnsureLoaded();
        std::string text;
        if (!library.ShowFilterDialog(text)) return 0;
        const size_t length = std::min(text.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, text.data(), length);
        buffer[length] = '\0';
        return 1;
    });
}

int32_t SelFiltLastError(char* buffer, int32_t size) {
    if (!buffer || size < 1) return 0;
    const size_t length = std::min(lastError.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, lastError.data(), length);
    buffer[length] = '\0';
    return static_cast<int32_t>(lastError.size());
}

void SelFiltSetHost(const SelFiltHost* host) try {
    selfilt::HostHooks hooks;
    if (host) {
        // Only the fields the host's structure holds.
        auto holds = [host](size_t offset, size_t bytes) { return host->size >= offset + bytes; };
        if (holds(offsetof(SelFiltHost, showError), sizeof host->showError) && host->showError) {
            void (*showError)(const char*) = host->showError;
            hooks.showError = [showError](const std::string& text) { showError(text.c_str()); };
        }
        if (holds(offsetof(SelFiltHost, debugOutput), sizeof host->debugOutput) && host->debugOutput) {
            void (*debugOutput)(const char*) = host->debugOutput;
            hooks.debugOutput = [debugOutput](const std::string& text) { debugOutput(text.c_str()); };
        }
    }
    selfilt::FilterLibrary::Instance().SetHooks(std::move(hooks));
} catch (...) {
    // Out of memory copying two pointers: the previous hooks stay.
}

}  // extern "C"
