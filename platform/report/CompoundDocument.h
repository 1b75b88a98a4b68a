// A minimal writer of the compound document container (version 3, 512-byte sectors) that holds one
// stream: the header, the stream in regular sectors, one directory sector (the root and the stream),
// and the allocation table. The stream is padded with zero bytes to the container's small-stream limit
// of 4,096 bytes, so that it never goes into a mini stream.
#pragma once

#include <string>

namespace report {

inline constexpr size_t kCompoundSmallStreamLimit = 4096;

std::string WriteCompoundDocument(const std::string& streamName, std::string stream);

}  // namespace report
