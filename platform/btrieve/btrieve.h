// The keyed-record engine's single entry, with the record manager's interface.
//
// BTRCALL(operation, positionBlock, dataBuffer, dataLength, keyBuffer, keyLength, keyNumber) returns the
// 16-bit status (0 = success; see Status.h, texts through btrieve::StatusText).
// - positionBlock: the caller's 128 bytes, zeroed before an open. The engine keeps a handle to the open
//   file there; the caller passes the same block to every later call on that file.
// - dataBuffer / dataLength: records, file specifications, positions; dataLength is the buffer's size on
//   the way in and the length returned on the way out.
// - keyBuffer / keyLength: key values (as many bytes as the key's segments define), or the file's path for
//   open and create (zero-terminated, a Windows path mapped under the installation root). keyLength is only
//   the buffer's size.
// - keyNumber: the key path of a get, the open mode of an open, -1 (no replace) or 0 for a create.
//
//
// BTRCALLID takes the same arguments and a 16-byte client id: each client has its own transaction, and stop
// (25) and reset (28) close only its own files. BTRCALL is the client whose id is all zero. A client's
// transaction (begin 19, end 20, abort 21) covers every file the client writes inside it, or gets with a lock
// bias (+100, +300 wait for the lock; +200, +400 do not), up to 11 files; see Transaction.h.
//
// Operation codes are in Operations.h, key flags and types in KeyTypes.h, statuses in Status.h.
#pragma once

#include <cstdint>

#include "platform/btrieve/KeyTypes.h"
#include "platform/btrieve/Operations.h"
#include "platform/btrieve/Status.h"

extern "C" int16_t BTRCALL(uint16_t operation, void* positionBlock, void* dataBuffer, uint32_t* dataLength,
                           void* keyBuffer, uint8_t keyLength, int8_t keyNumber);
extern "C" int16_t BTRCALLID(uint16_t operation, void* positionBlock, void* dataBuffer, uint32_t* dataLength,
                             void* keyBuffer, uint8_t keyLength, int8_t keyNumber, const uint8_t clientId[16]);
