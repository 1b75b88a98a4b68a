#include "platform/db/EngineApi.h"

#include "platform/btrieve/Engine.h"
#include "platform/btrieve/btrieve.h"

namespace db {

int EngineCall(Op op, void* positionBlock, void* data, uint32_t* dataLength, void* key, int8_t keyNumber) {
    return BTRCALL(static_cast<uint16_t>(op), positionBlock, data, dataLength, key, kKeyBufferSize, keyNumber);
}

std::string EngineStatusText(int status) { return btrieve::StatusText(status); }

ReadHold::ReadHold() { btrieve::BeginReadHold(); }

ReadHold::~ReadHold() { btrieve::EndReadHold(); }

}  // namespace db
