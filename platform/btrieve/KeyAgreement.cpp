/*
 * Checks a record's bytes against the key encoding stored for it, and words the mismatch.
 */
#include "platform/btrieve/KeyAgreement.h"

#include "platform/btrieve/KeyEncoding.h"

namespace btrieve {

bool RecordGivesKey(const KeySpec& key, const uint8_t* record, const std::string_view* stored, std::string& scratch) {
    scratch.clear();
    const bool keyed = EncodeRecordKey(key, record, scratch);
    // A null stored key agrees only with a record whose key is null; otherwise the two encodings
    // must match byte for byte.
    return stored ? keyed && *stored == scratch : !keyed;
}

std::string KeyMismatchText(int64_t id, int key) {
    return "the record at position " + std::to_string(id) + " does not hold the value of key " + std::to_string(key) +
           " that the file keeps for it";
}

}  // namespace btrieve
