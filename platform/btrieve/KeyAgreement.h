// Each key of a record is kept twice: in the record's bytes, and encoded in the column the storage orders
// the key by (the key's index). The two agree unless the file was changed outside the engine (a flipped bit
// inside a record, which no page check sees): the row then sits at another place in the key's order than its
// record says, and a walk that read on from the record's key would skip rows, repeat them or loop. Reads and
// the file check hold each row's record against its stored keys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace btrieve {

struct KeySpec;

// Whether `record` gives the key `stored` holds for it under `key` (`stored` null: the storage keeps the
// record out of the key's path, as a null key). `scratch` receives the record's encoding.
bool RecordGivesKey(const KeySpec& key, const uint8_t* record, const std::string_view* stored, std::string& scratch);

// Why a record does not give the key stored for it, in words that follow "<file> is damaged: ".
std::string KeyMismatchText(int64_t id, int key);

}  // namespace btrieve
