// The engine's dispatcher behind BTRCALL: one call, one operation on behalf of one client.
#pragma once

#include <cstdint>
#include <mutex>

#include "platform/btrieve/OpenFile.h"

namespace btrieve {

// Serialises every call into the engine's process-wide state (open files, locks, transactions).
std::mutex& EngineMutex();

// BTRCALL for an explicit client. Calls are serialised: the engine is safe to call from any thread.
int16_t Call(const ClientId& client, uint16_t operation, void* positionBlock, void* dataBuffer, uint32_t* dataLength,
             void* keyBuffer, uint8_t keyLength, int8_t keyNumber);

// One SQLite transaction around many writes through one open file, outside the engine's transactions (bulk
// loads). Returns 3 for a block that holds no open file, 37 / 39 when one is / is not running, 85 when a
// transaction holds the file.
int16_t BeginBulk(void* positionBlock);
int16_t EndBulk(void* positionBlock, bool commit);

}  // namespace btrieve
