// Top-level windows across the processes of one installation: publishing, finding, titles and messages.
//
// Every published window has an entry in RuntimeDirectory()/windows (process, handle, class, title and the
// local socket of its process); it is withdrawn when the window closes, and entries of processes that died
// are ignored and removed by the next reader. A process that publishes windows serves a QLocalServer; a
// message posted to one of its windows, from another process or from itself, is handed to the handler
// registered for the window from that process's Qt event loop, never by a direct call from PostMessage.
// Everything here runs on the main thread; publishing and receiving need a QCoreApplication.
//
// The UI layer publishes its forms with PublishWindow and interprets the messages: WM_CLOSE closes the form,
// kBringToFrontMessage (sent by SetForegroundWindow) shows, raises and activates it, other numbers go to the
// form's own handlers or are ignored.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace win {

using HWND = std::uint64_t;  // 0 is no window
using UINT = std::uint32_t;
using WPARAM = std::uint64_t;
using LPARAM = std::int64_t;

inline constexpr HWND HWND_BROADCAST = 0xFFFF;  // PostMessage to every published top-level window
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_USER = 0x0400;
// What SetForegroundWindow posts to the window: show it, raise it and activate it.
inline constexpr UINT kBringToFrontMessage = 0xBFFF;

struct Message {
    HWND hwnd = 0;  // the receiving window (its own handle also for a broadcast)
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

using MessageHandler = std::function<void(const Message&)>;

// Publishes a top-level window of this process; its handle, or 0 when the entry could not be written.
// The handler receives the window's messages from the event loop; it may withdraw the window.
HWND PublishWindow(std::string_view className, std::string_view title, MessageHandler handler);
// Withdraws a window of this process; later messages to it are dropped.
void WithdrawWindow(HWND hwnd);
// Sets the title of a window of this process; the entry changes at once. False for another process's window.
bool SetWindowText(HWND hwnd, std::string_view title);

// The first live window whose class and title equal the given ones exactly; a null argument matches any.
HWND FindWindow(const char* className, const char* windowName);
// Calls back with each live published window until the callback answers false; false when it stopped early.
bool EnumWindows(const std::function<bool(HWND)>& callback);
// The title and class of a live window ("" when there is no such window).
std::string GetWindowText(HWND hwnd);
std::string GetClassName(HWND hwnd);
bool IsWindow(HWND hwnd);

// Queues the message for the window (or for every window with HWND_BROADCAST) and returns without waiting
// for it to be handled. False when the window is unknown or its process cannot be reached.
bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Asks the window's process to bring the window to the front (kBringToFrontMessage).
bool SetForegroundWindow(HWND hwnd);

}  // namespace win
