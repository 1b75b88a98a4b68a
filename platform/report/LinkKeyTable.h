// The copy of a lookup's table by link key: each key to the first row that holds it, in one open-addressed
// table. The keys lie one after another in one text and the slots in one array, so that building it for
// thousands of rows allocates a few arrays rather than a node and a text per key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace report {

class LinkKeyTable {
public:
    // Room for `keys` keys without growing.
    void Reserve(size_t keys);
    // The row already kept for `key`, or `row`, now kept for it.
    int Insert(std::string_view key, int row);
    // The row kept for `key`, or -1.
    int Find(std::string_view key) const;

private:
    struct Slot {
        int row = -1;  // -1: empty
        uint32_t hash = 0;
        uint32_t offset = 0;  // the key's place in text_
        uint32_t length = 0;
    };
    // The slot holding `key`, or the empty one where it would go.
    size_t Place(std::string_view key, uint32_t hash) const;

    std::vector<Slot> slots_;  // a power of two of them, at most half used
    size_t used_ = 0;
    std::string text_;
};

}  // namespace report
