/*
 * Keeps this process's published windows in a process-wide map and writes each one to
 * windowdirectory, so that other processes can find it. Lookups check the local map first and fall
 * back to windowdirectory::List. A message for a window of this instance is queued on the Qt event
 * loop, and Dispatch later hands it to the window's handler. A message for another instance is
 * sent as a fixed 28-byte frame to that process's local server, whose connections decode the
 * frames and queue them the same way. The server is started lazily by the first entry written,
 * after HoldAlive has taken the alive lock.
 */
#include "platform/win/TopLevelWindows.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/win/WindowDirectory.h"

namespace win {
namespace {

// A message on the wire between the processes of one machine: hwnd, message, wParam, lParam.
constexpr qint64 kFrameSize = 8 + 4 + 8 + 8;
// Bounds each blocking wait in Send (connect, every flush step, disconnect), so an unresponsive
// peer cannot hold the main thread indefinitely.
constexpr int kSocketTimeoutMs = 2000;

// entryPath is the file windowdirectory::Write returned; it stays empty until the first successful
// write.
struct LocalWindow {
    std::string className;
    std::string title;
    MessageHandler handler;
    std::string entryPath;
};

struct State {
    std::map<HWND, LocalWindow> windows;
    // Supplies the low 32 bits of each handle; the pre-increment makes the first one 1.
    std::uint32_t counter = 0;
    QPointer<QLocalServer> server;
};

State& Local() {
    static State state;
    return state;
}

// Copies each field's raw bytes at offsets 0, 8, 12 and 20 in host byte order; DecodeFrame must
// use the same offsets.
QByteArray EncodeFrame(const Message& m) {
    QByteArray frame(kFrameSize, '\0');
    char* p = frame.data();
    std::memcpy(p, &m.hwnd, 8);
    std::memcpy(p + 8, &m.message, 4);
    std::memcpy(p + 12, &m.wParam, 8);
    std::memcpy(p + 20, &m.lParam, 8);
    return frame;
}

Message DecodeFrame(const char* p) {
    Message m;
    std::memcpy(&m.hwnd, p, 8);
    std::memcpy(&m.message, p + 8, 4);
    std::memcpy(&m.wParam, p + 12, 8);
    std::memcpy(&m.lParam, p + 20, 8);
    return m;
}

// Runs the window's handler; a window withdrawn meanwhile drops the message.
void Dispatch(const Message& m) {
    auto& windows = Local().windows;
    auto it = windows.find(m.hwnd);
    if (it == windows.end() || !it->second.handler) return;
    MessageHandler handler = it->second.handler;  // the handler may withdraw its window
    handler(m);
}

// Hands the message to the event loop of this process.
bool Queue(const Message& m) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    // The queued connection runs the lambda on a later pass of the event loop, never inside the
    // caller's stack; the message is captured by value.
    return QMetaObject::invokeMethod(
        app, [m] { Dispatch(m); }, Qt::QueuedConnection);
}

void ReadFrames(QLocalSocket* socket) {
    // Only whole frames are consumed; a partial frame stays buffered until the next readyRead or
    // the disconnect.
    while (socket->bytesAvailable() >= kFrameSize) {
        const QByteArray frame = socket->read(kFrameSize);
        Queue(DecodeFrame(frame.constData()));
    }
}

// The server that receives this process's messages, started with the first published window.
QString ServerName() {
    State& state = Local();
    if (state.server) return state.server->fullServerName();
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return QString();
    // Parented to the application object, so it is destroyed with it; the QPointer then clears and
    // a later call starts a new server.
    auto* server = new QLocalServer(app);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = QString::fromStdString(windowdirectory::ServerName(windowdirectory::Instance()));
    // listen fails while a socket file of that name exists, so any stale one is removed first.
    QLocalServer::removeServer(name);
    if (!server->listen(name)) {
        delete server;
        return QString();
    }
    // The server removes its socket when the application object ends it; a process that ends without (exit()
    // from deep inside) removes it here, but not a forked child, whose exit would take its parent's socket. A
    // killed process leaves it to windowdirectory::ClearDeadProcesses.
    static std::string socketPath;
    static pid_t owner = 0;
    socketPath = server->fullServerName().toStdString();
    owner = ::getpid();
    // The static initializer registers the handler only once; a later server only updates
    // socketPath and owner.
    static const bool removedAtExit = std::atexit([] {
        if (::getpid() == owner) ::unlink(socketPath.c_str());
    }) == 0;
    (void)removedAtExit;
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] { ReadFrames(socket); });
            // Send disconnects right after writing, so frames still buffered at hang-up are read
            // before the socket goes.
            QObject::connect(socket, &QLocalSocket::disconnected, socket, [socket] {
                ReadFrames(socket);
                socket->deleteLater();
            });
            // Data may have arrived before the readyRead connection was made.
            ReadFrames(socket);
        }
    });
    state.server = server;
    return server->fullServerName();
}

bool Send(const WindowEntry& entry, const Message& m) {
    // An entry without a socket has no server to reach.
    if (entry.socket.empty()) return false;
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(entry.socket));
    if (!socket.waitForConnected(kSocketTimeoutMs)) return false;
    socket.write(EncodeFrame(m));
    // write only buffers the frame; the loop flushes all 28 bytes before disconnecting.
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(kSocketTimeoutMs)) return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kSocketTimeoutMs);
    return true;
}

bool Deliver(const WindowEntry& entry, const Message& m) {
    // Windows of this instance go straight to the local queue, not through this process's own
    // server.
    if (entry.instance == windowdirectory::Instance()) return Queue(m);
    return Send(entry, m);
}

bool FindEntry(HWND hwnd, WindowEntry* found) {
    for (auto& entry : windowdirectory::List()) {
        if (entry.hwnd == hwnd) {
            *found = std::move(entry);
            return true;
        }
    }
    return false;
}

bool WriteEntry(HWND hwnd, LocalWindow& window) {
    WindowEntry entry;
    entry.hwnd = hwnd;
    entry.pid = ::getpid();
    entry.instance = windowdirectory::Instance();
    entry.className = window.className;
    entry.title = window.title;
    // Taken before the server socket exists, so a cleaner that finds the socket by instance also
    // finds the alive file.
    if (!windowdirectory::HoldAlive()) return false;
    entry.socket = ServerName().toStdString();
    const std::string path = windowdirectory::Write(entry);
    if (path.empty()) return false;
    // A test may have moved the installation root since the window was published: the old entry goes.
    if (!window.entryPath.empty() && window.entryPath != path) windowdirectory::Remove(window.entryPath);
    window.entryPath = path;
    return true;
}

}  // namespace

HWND PublishWindow(std::string_view className, std::string_view title, MessageHandler handler) {
    State& state = Local();
    // Example: pid 4321 and this process's third window give (4321 << 32) | 3 = 18558553686019.
    const HWND hwnd = (static_cast<HWND>(::getpid()) << 32) | ++state.counter;
    LocalWindow window{std::string(className), std::string(title), std::move(handler), std::string()};
    // On failure the counter stays advanced and the map is left unchanged.
    if (!WriteEntry(hwnd, window)) return 0;
    state.windows.emplace(hwnd, std::move(window));
    return hwnd;
}

void WithdrawWindow(HWND hwnd) {
    auto& windows = Local().windows;
    auto it = windows.find(hwnd);
    if (it == windows.end()) return;
    // Other processes stop finding the window; messages already queued are dropped by Dispatch.
    windowdirectory::Remove(it->second.entryPath);
    windows.erase(it);
}

bool SetWindowText(HWND hwnd, std::string_view title) {
    auto& windows = Local().windows;
    auto it = windows.find(hwnd);
    if (it == windows.end()) return false;
    it->second.title = std::string(title);
    // Rewrites the whole entry; the local title stays changed even when the write fails.
    return WriteEntry(hwnd, it->second);
}

HWND FindWindow(const char* className, const char* windowName) {
    // List is sorted by handle, so the lowest matching handle wins.
    for (const auto& entry : windowdirectory::List()) {
        if (className && entry.className != className) continue;
        if (windowName && entry.title != windowName) continue;
        return entry.hwnd;
    }
    return 0;
}

bool EnumWindows(const std::function<bool(HWND)>& callback) {
    for (const auto& entry : windowdirectory::List())
        if (!callback(entry.hwnd)) return false;
    return true;
}

std::string GetWindowText(HWND hwnd) {
    auto& windows = Local().windows;
    if (auto it = windows.find(hwnd); it != windows.end()) return it->second.title;
    WindowEntry entry;
    // Not a window of this process: it is looked up in the directory, whose read also removes
    // entries of dead processes.
    return FindEntry(hwnd, &entry) ? entry.title : std::string();
}

std::string GetClassName(HWND hwnd) {
    auto& windows = Local().windows;
    if (auto it = windows.find(hwnd); it != windows.end()) return it->second.className;
    WindowEntry entry;
    return FindEntry(hwnd, &entry) ? entry.className : std::string();
}

bool IsWindow(HWND hwnd) {
    if (Local().windows.count(hwnd)) return true;
    WindowEntry entry;
    return FindEntry(hwnd, &entry);
}

bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Each entry receives its own handle in the message. Putting all after && keeps delivering
    // after a failure, and the result is true only if every delivery succeeded.
    if (hwnd == HWND_BROADCAST) {
        bool all = true;
        for (const auto& entry : windowdirectory::List())
            all = Deliver(entry, Message{entry.hwnd, message, wParam, lParam}) && all;
        return all;
    }
    const Message m{hwnd, message, wParam, lParam};
    // A local window skips the directory read.
    if (Local().windows.count(hwnd)) return Queue(m);
    WindowEntry entry;
    return FindEntry(hwnd, &entry) && Deliver(entry, m);
}

bool SetForegroundWindow(HWND hwnd) {
    // 0 and the broadcast handle name no single window.
    if (hwnd == 0 || hwnd == HWND_BROADCAST) return false;
    return PostMessage(hwnd, kBringToFrontMessage, 0, 0);
}

}  // namespace win
