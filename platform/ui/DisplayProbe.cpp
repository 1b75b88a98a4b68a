/*
 * Probes, before any QApplication exists, whether a platform Qt would try can open its display,
 * and otherwise builds one message naming each display that failed. UnopenableDisplay walks
 * PlatformCandidates in order and stops at the first that opens. The X11 check loads libxcb at run
 * time and makes a real connection; the Wayland check connects to the compositor's Unix socket.
 * The environment is read through an EnvironmentReader, so a caller can supply its own values.
 */
#include "platform/ui/DisplayProbe.h"

#include "platform/rtl/StringUtils.h"

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace ui {
namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// libxcb's connection functions, as the X11 platform plugin itself uses them.
std::string XcbProblem(const std::string& display) {
    // An unset DISPLAY fails at once, without loading libxcb.
    if (display.empty()) return "no X display is named (DISPLAY is not set)";
    const std::string named = "the X display " + Quoted(display) + " (DISPLAY) cannot be opened";
    // RTLD_LOCAL keeps libxcb's symbols out of the global namespace; once loaded, the library is
    // closed again before returning, whatever the outcome.
    void* library = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!library) return named + ": libxcb is not installed";
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(::dlsym(library, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(::dlsym(library, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(::dlsym(library, "xcb_disconnect"));
    bool opened = false;
    // A library lacking any of the three functions leaves opened false, so the display counts as
    // unopenable.
    if (connect && hasError && disconnect) {
        // xcb_connect always answers a connection object; a failed one only carries its error.
        void* connection = connect(display.c_str(), nullptr);
        opened = connection && hasError(connection) == 0;
        if (connection) disconnect(connection);
    }
    ::dlclose(library);
    return opened ? std::string() : named;
}

// A compositor listens on a Unix socket: WAYLAND_DISPLAY as a path, or as a name in XDG_RUNTIME_DIR.
std::string WaylandProblem(const std::string& display, const std::string& runtimeFolder) {
    // With WAYLAND_DISPLAY unset the probe tries "wayland-0", so name is never empty and front()
    // is valid.
    const std::string name = display.empty() ? "wayland-0" : display;
    const std::string named = "the Wayland display " + Quoted(name) +
                              (display.empty() ? " (WAYLAND_DISPLAY is not set)" : " (WAYLAND_DISPLAY)") +
                              " cannot be opened";
    if (name.front() != '/' && runtimeFolder.empty()) return named + ": XDG_RUNTIME_DIR is not set";
    // A name starting with "/" is a full socket path; otherwise it is joined to the runtime
    // folder: "wayland-1" under "/run/user/1000" gives "/run/user/1000/wayland-1".
    const std::string path = name.front() == '/' ? name : runtimeFolder + "/" + name;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path and its terminating zero, so a path that does not fit counts as
    // unopenable.
    if (path.size() >= sizeof address.sun_path) return named;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return named;
    // Only whether the connect succeeds matters; nothing is sent and the socket is closed at once.
    const bool opened = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return opened ? std::string() : named;
}

}  // namespace

std::vector<std::string> PlatformCandidates(const EnvironmentReader& environment) {
    const std::string named = environment("QT_QPA_PLATFORM");
    // A set QT_QPA_PLATFORM replaces the guess entirely, its ";"-separated entries tried in
    // written order.
    if (!named.empty()) return rtl::SplitNonEmpty(named, ';');
    std::vector<std::string> candidates;
    // A set WAYLAND_DISPLAY or a Wayland session puts Wayland ahead of X11; without
    // QT_QPA_PLATFORM, xcb is always the last fallback.
    if (!environment("WAYLAND_DISPLAY").empty() || environment("XDG_SESSION_TYPE") == "wayland")
        candidates.push_back("wayland");
    candidates.push_back("xcb");
    return candidates;
}

std::string UnopenableDisplay(const EnvironmentReader& environment) {
    std::string problems;
    for (const std::string& candidate : PlatformCandidates(environment)) {
        // Options after ":" are cut off before the comparison, so "xcb:foo" is probed as xcb; any
        // name starting with "wayland" is probed as Wayland.
        const std::string key = candidate.substr(0, candidate.find(':'));
        std::string problem;
        if (key == "xcb")
            problem = XcbProblem(environment("DISPLAY"));
        else if (key.rfind("wayland", 0) == 0)
            problem = WaylandProblem(environment("WAYLAND_DISPLAY"), environment("XDG_RUNTIME_DIR"));
        // A platform that is neither X11 nor Wayland leaves problem empty and so counts as
        // opening; the first candidate that opens ends the probe with "".
        if (problem.empty()) return {};
        // Two candidates may name the same display (QT_QPA_PLATFORM="xcb;xcb:..."): said once.
        if (problems.find(problem) == std::string::npos) problems += (problems.empty() ? "" : "; ") + problem;
    }
    // With every candidate failed, this holds each distinct problem in candidate order, joined by
    // "; ".
    return problems;
}

std::string UnopenableDisplay() {
    // Reads the process environment, an unset variable giving "".
    return UnopenableDisplay([](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    });
}

}  // namespace ui
