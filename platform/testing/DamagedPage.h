// A data file with one damaged page, as a failing disk block leaves it: the file's header, its schema and
// its specification read, so the engine opens and stats it, and only a read that reaches the page (or the
// file's integrity check) meets the damage.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace testsupport {

// Overwrites the page header of one leaf page of the records' b-tree of the closed data file at the Linux path
// `path` (the right-most leaf: the root itself when it is one) with bytes that no page holds. Answers the
// page's number (from 1); fails the test and answers 0 when the file is no data file of the file format.
int DamageLeafPage(const std::string& path);

// Flips the bits of `mask` in byte `offset` of the record at position `id` of the closed data file at the Linux
// path `path`, leaving the keys the file stores for it as they were: a changed byte inside a record, which
// every page check passes.
void FlipRecordBits(const std::string& path, int64_t id, int offset, uint8_t mask);

// Where the closed data file at the Linux path `path` first holds `bytes` inside a record: the record's
// position and the offset in it; position 0 when no record holds them.
std::pair<int64_t, int> FindInRecords(const std::string& path, const std::string& bytes);

// The record in the middle of key `key`'s order in the closed data file at the Linux path `path` (a record whose
// key is not null) and the offset in it of the key's first byte: its position and the offset; position 0 when
// the key holds no record.
std::pair<int64_t, int> FindKeyInRecords(const std::string& path, int key);

// Replaces the first `from` in the text of the file's schema (the records table's, its indexes') by `to`, of
// the same length: a changed byte of the schema, which the file's integrity check passes.
void ChangeSchemaText(const std::string& path, const std::string& from, const std::string& to);

}  // namespace testsupport
