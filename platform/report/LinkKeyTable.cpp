/*
 * Maps text keys to row numbers with linear probing. Insert appends each new key's bytes to text_
 * and fills a slot that points at them. Place walks from the hash until it finds the key or an
 * empty slot, and growth rehashes every kept slot into a table twice as large.
 */
#include "platform/report/LinkKeyTable.h"

#include <functional>

namespace report {
namespace {

uint32_t HashOf(std::string_view key) { return static_cast<uint32_t>(std::hash<std::string_view>()(key)); }

}  // namespace

void LinkKeyTable::Reserve(size_t keys) {
    size_t size = 16;
    while (size < 2 * keys) size *= 2;
    if (size <= slots_.size()) return;
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(size, Slot());
    for (const Slot& slot : old)
        if (slot.row >= 0)
            slots_[Place(std::string_view(text_).substr(slot.offset, slot.length), slot.hash)] = slot;
}

size_t LinkKeyTable::Place(std::string_view key, uint32_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.row < 0) return i;
        if (slot.hash == hash && std::string_view(text_).substr(slot.offset, slot.length) == key) return i;
    }
}

int LinkKeyTable::Insert(std::string_view key, int row) {
    // The table grows before it would pass half full, which keeps an empty slot for Place to stop
    // at; the first insert into an empty table reserves 16 slots.
    if (2 * (used_ + 1) > slots_.size()) Reserve(slots_.size());  // twice the slots
    const uint32_t hash = HashOf(key);
    Slot& slot = slots_[Place(key, hash)];
    if (slot.row >= 0) return slot.row;
    slot = Slot{row, hash, static_cast<uint32_t>(text_.size()), static_cast<uint32_t>(key.size())};
    text_ += key;
    ++used_;
    return row;
}

int LinkKeyTable::Find(std::string_view key) const {
    if (slots_.empty()) return -1;
    return slots_[Place(key, HashOf(key))].row;
}

}  // namespace report
