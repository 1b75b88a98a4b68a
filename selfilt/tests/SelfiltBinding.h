// libselfilt.so loaded the way the hosts load it (win::LoadLibrary("selfilt.dll"): the programs' folder,
// by absolute path) and its four exports bound; unloaded by Free or the destructor.
#pragma once

#include <string>

#include "platform/win/Libraries.h"
#include "selfilt/selfilt.h"

namespace selfilt::testing {

struct SelfiltBinding {
    SelfiltBinding() {
        module = win::LoadLibrary("selfilt.dll", &error);
        if (!module) return;
        isEmployeeSelected = reinterpret_cast<decltype(isEmployeeSelected)>(Bind("IsEmployeeSelected32"));
        showFilterDlg = reinterpret_cast<decltype(showFilterDlg)>(Bind("ShowFilterDlg"));
        lastError = reinterpret_cast<decltype(lastError)>(Bind("SelFiltLastError"));
        setHost = reinterpret_cast<decltype(setHost)>(Bind("SelFiltSetHost"));
    }
    ~SelfiltBinding() { Free(); }
    SelfiltBinding(const SelfiltBinding&) = delete;
    SelfiltBinding& operator=(const SelfiltBinding&) = delete;

    bool Bound() const { return module && isEmployeeSelected && showFilterDlg && lastError && setHost; }
    bool Free() {
        if (!module) return true;
        const bool freed = win::FreeLibrary(module, &error);
        module = nullptr;
        return freed;
    }
    // The message of the last failed call.
    std::string LastError() const {
        char buffer[1024];
        lastError(buffer, sizeof buffer);
        return buffer;
    }

    win::HMODULE module = nullptr;
    win::LibraryError error;
    decltype(&IsEmployeeSelected32) isEmployeeSelected = nullptr;
    decltype(&ShowFilterDlg) showFilterDlg = nullptr;
    decltype(&SelFiltLastError) lastError = nullptr;
    decltype(&SelFiltSetHost) setHost = nullptr;

private:
    void* Bind(const char* name) { return win::GetProcAddress(module, name, &error); }
};

}  // namespace selfilt::testing
