// The layer's view of the keyed-record engine: the operation codes and statuses it uses, one call
// helper per database client, and the status texts. Every engine call of the layer goes through here.
#pragma once

#include <cstdint>
#include <string>

namespace db {

// Operation codes of the record manager interface.
enum class Op : uint16_t {
    Open = 0,
    Close = 1,
    Insert = 2,
    Update = 3,
    Delete = 4,
    GetEqual = 5,
    GetNext = 6,
    GetPrevious = 7,
    GetGreater = 8,
    GetGreaterOrEqual = 9,
    GetLess = 10,
    GetLessOrEqual = 11,
    GetFirst = 12,
    GetLast = 13,
    Create = 14,
    Stat = 15,
    BeginTransaction = 19,
    EndTransaction = 20,
    AbortTransaction = 21,
    GetPosition = 22,
    GetDirect = 23,
    StepNext = 24,
    StepFirst = 33,
    StepLast = 34,
    StepPrevious = 35,
};

inline constexpr int kStatusOk = 0;
inline constexpr int kStatusKeyNotFound = 4;
inline constexpr int kStatusDuplicateKey = 5;
inline constexpr int kStatusEndOfFile = 9;
inline constexpr int kStatusFileNotFound = 12;
inline constexpr int kStatusFileExists = 59;
inline constexpr int kStatusNoTransaction = 39;

// Added to a get: read the row and lock it, waiting for another client's lock (the file joins the
// caller's transaction).
inline constexpr uint16_t kBiasSingleWait = 100;

inline constexpr int8_t kOpenNormal = 0;
inline constexpr int8_t kOpenReadOnly = -2;

inline constexpr int kPositionBlockSize = 128;
inline constexpr int kKeyBufferSize = 255;

// One engine call. The layer's database components each pass their own client through here.
int EngineCall(Op op, void* positionBlock, void* data, uint32_t* dataLength, void* key, int8_t keyNumber);

// The engine's text for a status number.
std::string EngineStatusText(int status);

// For the life of the object the engine keeps the shared lock of each file read through its own connection
// until this process writes (see btrieve::BeginReadHold): many reads of one unit of work pay the lock and
// journal check once per file; on a database server its reads run in one read snapshot of the server instead,
// and walks read ahead in it. Hold it only around work that takes a short time.
class ReadHold {
public:
    ReadHold();
    ~ReadHold();
    ReadHold(const ReadHold&) = delete;
    ReadHold& operator=(const ReadHold&) = delete;
};

}  // namespace db
