// Byte-ordered key encoding: a key's segments turned into bytes whose plain byte comparison (as SQLite
// compares blobs) gives the key order. Each segment's encoding is prefix-free (fixed width, or ended by
// a terminator), so segments concatenate, and a descending segment is its encoding with every bit
// inverted.
//
// - string (and alternate collating): trailing blanks and zero bytes ignored, then byte by byte, a shorter
//   value first; zstring: up to the first zero byte; lstring: the length byte's count of bytes. Variable
//   bytes are written with 0x00 escaped as 00 01 and ended by 00 00. Case-insensitive folds a-z to A-Z.
// - integer, autoincrement, currency (little-endian signed): big-endian with the sign bit flipped.
// - unsigned binary, logical (little-endian unsigned): big-endian.
// - float (IEEE little-endian): big-endian, sign bit flipped for positives, all bits inverted for negatives.
// - date (day, month, year16) as year, month, day; time (hundredths, seconds, minutes, hours) reversed.
// - numeric (ASCII digits, sign overpunched in the last byte): a sign byte, then the digits (inverted
//   when negative).
#pragma once

#include <cstdint>
#include <string>

namespace btrieve {

struct KeySpec;
struct SegmentSpec;

// Encodes the key from a record (segments at their positions). Returns false when the key is null as
// its flags define (all segments, or any segment, filled with the null value): such a record is not in
// the key's path.
bool EncodeRecordKey(const KeySpec& key, const uint8_t* record, std::string& out);

// Encodes a key value as callers pass it in the key buffer (segments one after another).
void EncodeBufferKey(const KeySpec& key, const uint8_t* keyBuffer, std::string& out);

// Copies the key's segments from a record into the key buffer (key.length bytes).
void ExtractKey(const KeySpec& key, const uint8_t* record, uint8_t* keyBuffer);

// Reads a little-endian signed integer of 1 to 8 bytes.
int64_t ReadSigned(const uint8_t* p, int length);
// Writes a little-endian integer of 1 to 8 bytes.
void WriteSigned(uint8_t* p, int length, int64_t value);

}  // namespace btrieve
