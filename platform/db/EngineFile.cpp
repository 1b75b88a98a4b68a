#include "platform/db/EngineFile.h"

#include <cstring>
#include <vector>

#include "platform/db/TtbDatabase.h"

namespace db {

EngineFile::~EngineFile() {
    if (open_) Close();
}

int EngineFile::Open(const std::string& path, int8_t mode) {
    if (open_) Close();
    position_.fill(0);
    std::array<char, kKeyBufferSize> key{};
    if (path.size() >= key.size()) return kStatusFileNotFound;
    std::memcpy(key.data(), path.c_str(), path.size());
    uint32_t length = 0;
    int status = Call(Op::Open, nullptr, &length, key.data(), mode);
    path_ = path;
    open_ = status == kStatusOk;
    return status;
}

int EngineFile::Close() {
    if (!open_) return kStatusOk;
    uint32_t length = 0;
    std::array<uint8_t, kKeyBufferSize> key{};
    int status = Call(Op::Close, nullptr, &length, key.data(), 0);
    open_ = false;
    return status;
}

int EngineFile::Call(Op op, void* data, uint32_t* dataLength, void* key, int8_t keyNumber) {
    if (!client_) return EngineCall(op, position_.data(), data, dataLength, key, keyNumber);
    const int status = client_->Call(op, position_.data(), data, dataLength, key, keyNumber);
    // The client's transaction names the files it wrote when its commit fails.
    if (status == kStatusOk && (op == Op::Insert || op == Op::Update || op == Op::Delete))
        client_->NoteTransactionWrite(path_);
    return status;
}

int EngineFile::Stat(uint32_t& recordCount, uint16_t& recordLength) {
    std::vector<uint8_t> buffer(33455, 0);
    uint32_t length = static_cast<uint32_t>(buffer.size());
    std::array<uint8_t, kKeyBufferSize> key{};
    int status = Call(Op::Stat, buffer.data(), &length, key.data(), 0);
    if (status != kStatusOk) return status;
    recordLength = static_cast<uint16_t>(buffer[0] | (buffer[1] << 8));
    recordCount = buffer[6] | (buffer[7] << 8) | (buffer[8] << 16) | (static_cast<uint32_t>(buffer[9]) << 24);
    return status;
}

int CreateEngineFile(const std::string& path, const std::vector<uint8_t>& specification, bool replace) {
    std::array<uint8_t, kPositionBlockSize> position{};
    std::array<char, kKeyBufferSize> key{};
    if (path.size() >= key.size()) return kStatusFileNotFound;
    std::memcpy(key.data(), path.c_str(), path.size());
    std::vector<uint8_t> spec = specification;
    uint32_t length = static_cast<uint32_t>(spec.size());
    return EngineCall(Op::Create, position.data(), spec.data(), &length, key.data(), replace ? 0 : -1);
}

}  // namespace db
