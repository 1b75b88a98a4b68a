// The records the helper program btrieve_test_child reads and writes, for the tests that run it as another
// process: 0 number (int 4, key 0 unique), 4 owner (int 4); 300 bytes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/btrieve/tests/EngineFixture.h"

namespace btrievetest::child {

constexpr uint16_t kLength = 300;
inline std::string Spec() { return SpecBuffer(kLength, 1, {{1, 4, 0, btrieve::kTypeInteger}}); }
inline std::string Row(int number, int owner = 0) {
    return Record(kLength, ' ').Int(0, 4, number).Int(4, 4, owner).bytes;
}

}  // namespace btrievetest::child
