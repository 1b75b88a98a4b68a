// Operation codes of the keyed-record engine (the record manager's standard numbers), the open modes
// passed in the key number of an open, and the biases that may be added to an operation code.
#pragma once

#include <cstdint>

namespace btrieve {

inline constexpr uint16_t kOpOpen = 0;
inline constexpr uint16_t kOpClose = 1;
inline constexpr uint16_t kOpInsert = 2;
inline constexpr uint16_t kOpUpdate = 3;
inline constexpr uint16_t kOpDelete = 4;
inline constexpr uint16_t kOpGetEqual = 5;
inline constexpr uint16_t kOpGetNext = 6;
inline constexpr uint16_t kOpGetPrevious = 7;
inline constexpr uint16_t kOpGetGreater = 8;
inline constexpr uint16_t kOpGetGreaterOrEqual = 9;
inline constexpr uint16_t kOpGetLess = 10;
inline constexpr uint16_t kOpGetLessOrEqual = 11;
inline constexpr uint16_t kOpGetFirst = 12;
inline constexpr uint16_t kOpGetLast = 13;
inline constexpr uint16_t kOpCreate = 14;
inline constexpr uint16_t kOpStat = 15;
inline constexpr uint16_t kOpBeginTransaction = 19;
inline constexpr uint16_t kOpEndTransaction = 20;
inline constexpr uint16_t kOpAbortTransaction = 21;
inline constexpr uint16_t kOpGetPosition = 22;
inline constexpr uint16_t kOpGetDirect = 23;
inline constexpr uint16_t kOpStepNext = 24;
inline constexpr uint16_t kOpStop = 25;
inline constexpr uint16_t kOpVersion = 26;
inline constexpr uint16_t kOpReset = 28;
inline constexpr uint16_t kOpStepFirst = 33;
inline constexpr uint16_t kOpStepLast = 34;
inline constexpr uint16_t kOpStepPrevious = 35;

// Added to a get operation (5 to 13): return only the key, leave the data buffer alone.
inline constexpr uint16_t kKeyOnlyBias = 50;

// Lock biases, added to get and step operations (and to begin transaction).
inline constexpr uint16_t kBiasSingleWait = 100;
inline constexpr uint16_t kBiasSingleNoWait = 200;
inline constexpr uint16_t kBiasMultipleWait = 300;
inline constexpr uint16_t kBiasMultipleNoWait = 400;

// Open modes, passed as the key number of an open.
inline constexpr int8_t kOpenNormal = 0;
inline constexpr int8_t kOpenAccelerated = -1;
inline constexpr int8_t kOpenReadOnly = -2;
inline constexpr int8_t kOpenVerify = -3;
inline constexpr int8_t kOpenExclusive = -4;

// Key number of a create: -1 refuses to replace an existing file (status 59); any other value replaces it.
inline constexpr int8_t kCreateNoReplace = -1;

// Size of the caller's position block.
inline constexpr int kPositionBlockSize = 128;

}  // namespace btrieve
