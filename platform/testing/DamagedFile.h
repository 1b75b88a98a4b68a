// A data file the engine can no longer open, as a failing disk, a full disk or a copy stopped part-way leaves
// it, and the other kinds of damage the maintenance program must meet, also those that every page check
// passes (a changed byte inside a record or in the schema's text): one table of kinds for the tests that
// refuse a damaged file whatever the damage.
#pragma once

#include <string>

namespace testsupport {

enum class Damage {
    LeafPage,          // one leaf page of the records overwritten: the file opens (DamageLeafPage)
    FirstPageZeroed,   // the first page all zeros: no header at all
    CutAtPage,         // the last page cut off: the header counts a page the file no longer holds
    PageCountPastEnd,  // the header's page count raised beyond the file's end
    Empty,             // 0 bytes
    KeyBitFlipped,     // a bit of a record's key flipped, the key the file keeps for it unchanged (FlipRecordBits)
    SchemaText,        // a byte of the records table's schema text changed (ChangeSchemaText)
};

// Every kind, in the order above.
inline constexpr Damage kDamages[] = {Damage::LeafPage,         Damage::FirstPageZeroed, Damage::CutAtPage,
                                      Damage::PageCountPastEnd, Damage::Empty,           Damage::KeyBitFlipped,
                                      Damage::SchemaText};

// The kind's name, for test names ("LeafPage").
const char* DamageName(Damage damage);

// Damages the closed data file at the Linux path `path` as the kind says. Fails the test and answers false
// when the file is no data file of the file format or cannot be written. KeyBitFlipped flips the lowest bit of
// the first byte of key 0 in the record in the middle of that key's order (a file with one record or more).
bool DamageDataFile(const std::string& path, Damage damage);

}  // namespace testsupport
