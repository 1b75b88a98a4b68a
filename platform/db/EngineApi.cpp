#include "platform/db/EngineApi.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include "platform/btrieve/Engine.h"
#include "platform/btrieve/btrieve.h"

namespace db {
namespace {

// A hold may span a box or a dialog (an error shown during a calculation): before the event loop waits for
// the user, a server's read snapshot ends (a read after it begins a new one).
void EndSnapshotsBeforeWaiting() {
    static bool installed = false;
    if (installed || !QCoreApplication::instance()) return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher) return;
    installed = true;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] { btrieve::EndReadSnapshots(); });
}

}  // namespace

int EngineCall(Op op, void* positionBlock, void* data, uint32_t* dataLength, void* key, int8_t keyNumber) {
    return BTRCALL(static_cast<uint16_t>(op), positionBlock, data, dataLength, key, kKeyBufferSize, keyNumber);
}

std::string EngineStatusText(int status) { return btrieve::StatusText(status); }

ReadHold::ReadHold() {
    EndSnapshotsBeforeWaiting();
    btrieve::BeginReadHold();
}

ReadHold::~ReadHold() { btrieve::EndReadHold(); }

}  // namespace db
