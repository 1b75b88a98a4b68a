// VM7740 started as a scheduler starts it: no display variables at all.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/Processes.h"

namespace vm7740test {

// Starts VM7740 with the arguments, its standard error going to `errorFile`; null when it did not start.
// `environment` ("DISPLAY=:1") is what the child gets beyond the test's own variables.
inline std::unique_ptr<win::Process> StartVm7740Unattended(const std::string& arguments, const std::string& errorFile,
                                                           const std::vector<std::string>& environment = {}) {
    const std::string platform = std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
    ::unsetenv("QT_QPA_PLATFORM");
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    for (const std::string& variable : environment) {
        const size_t equals = variable.find('=');
        ::setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
    }
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int file = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::dup2(file, 2);  // the child inherits it
    auto child = win::Process::Create("\"" + std::string(HORALIS_VM7740) + "\" " + arguments);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(file);
    for (const std::string& variable : environment) ::unsetenv(variable.substr(0, variable.find('=')).c_str());
    if (!platform.empty()) ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    return child;
}

// The text of a file ("" when missing).
inline std::string FileText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs VM7740 with the arguments and answers its exit status (-1 when it did not start); its standard error
// goes through `errorFile` into `errors`.
inline int RunVm7740Unattended(const std::string& arguments, const std::string& errorFile, std::string& errors,
                               const std::vector<std::string>& environment = {}) {
    auto child = StartVm7740Unattended(arguments, errorFile, environment);
    const int status = child ? child->Wait() : -1;
    errors = FileText(errorFile);
    return status;
}

}  // namespace vm7740test
