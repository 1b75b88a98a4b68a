// Whether the display an interactive start would show its windows on can be opened, asked before the
// QApplication exists: Qt ends the process (SIGABRT, its own lines) when no platform it tries opens, and
// nothing after that can say which display was wrong.
//
// The platforms are tried in Qt's own order: those QT_QPA_PLATFORM names (";" separates fallbacks), else
// Wayland first when WAYLAND_DISPLAY is set or the session is a Wayland one, then X11. An X11 platform opens
// when an X server accepts a connection to the display DISPLAY names (libxcb, loaded at run time); a Wayland
// platform when a compositor accepts one on WAYLAND_DISPLAY's socket, "wayland-0" when unset (libwayland-client,
// loaded at run time). Any other named platform (vnc, eglfs, linuxfb, minimal, ...) is taken as one that opens.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ui {

// The value of an environment variable, "" when unset.
using EnvironmentReader = std::function<std::string(const char* name)>;

// The platform names Qt tries, in order ("wayland", "xcb", or QT_QPA_PLATFORM's entries with their options).
std::vector<std::string> PlatformCandidates(const EnvironmentReader& environment);

// "" when one of the platforms Qt tries opens; otherwise why none does, naming each display ("the X display
// \":99\" (DISPLAY) cannot be opened; ...").
std::string UnopenableDisplay(const EnvironmentReader& environment);
// The same for this process's environment.
std::string UnopenableDisplay();

}  // namespace ui
