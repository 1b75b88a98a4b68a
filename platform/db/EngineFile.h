// One open engine file: its position block and the calls on it. Closes the file when destroyed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/EngineApi.h"

namespace db {

class TtbDatabase;

class EngineFile {
public:
    // `client` makes the calls as that database's engine client; null means the default client.
    explicit EngineFile(TtbDatabase* client = nullptr) : client_(client) {}
    ~EngineFile();
    EngineFile(const EngineFile&) = delete;
    EngineFile& operator=(const EngineFile&) = delete;

    // Opens `path` (Windows or Linux form) and returns the engine status.
    int Open(const std::string& path, int8_t mode);
    int Close();
    bool IsOpen() const { return open_; }
    const std::string& Path() const { return path_; }

    // One call with this file's position block; `key` is a 255-byte buffer or null.
    int Call(Op op, void* data, uint32_t* dataLength, void* key, int8_t keyNumber);

    // Record count and record length from the file's specification (stat).
    int Stat(uint32_t& recordCount, uint16_t& recordLength);

private:
    std::array<uint8_t, kPositionBlockSize> position_{};
    std::string path_;
    bool open_ = false;
    TtbDatabase* client_;
};

// Creates an engine file from a specification buffer (file specification + key specifications).
// `replace` false refuses an existing file (status 59).
int CreateEngineFile(const std::string& path, const std::vector<uint8_t>& specification, bool replace);

}  // namespace db
