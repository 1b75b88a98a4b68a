/*
 * Builds and orders the grid's sort keys and converts the saved criteria text. CompareSortKeys
 * compares keys with only the ASCII lower-case letters folded to capitals. SortedPositions
 * quicksorts its own copy of the keys and carries each key's original position along. The caller
 * then reorders its columns by the positions it returns.
 */
#include "schedule/SortKeys.h"

#include <utility>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exception.h"

namespace schedule {

namespace {

unsigned char Folded(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

// Classic in-place quicksort with the middle key as pivot; positions move with their keys.
void QuickSort(std::vector<std::string>& keys, std::vector<int>& positions, int low, int high) {
    int i = low;
    do {
        i = low;
        int j = high;
        // The pivot is copied because the swaps below can move the key stored at the middle index.
        const std::string pivot = keys[(low + high) / 2];
        do {
            while (CompareSortKeys(keys[i], pivot) < 0) ++i;
            while (CompareSortKeys(keys[j], pivot) > 0) --j;
            // Both scans stop at a key equal to the pivot, which keeps i and j inside the range.
            if (i <= j) {
                std::swap(keys[i], keys[j]);
                std::swap(positions[i], positions[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        // The left part is sorted by recursion, and the right part by the next pass of the outer
        // loop.
        if (low < j) QuickSort(keys, positions, low, j);
        low = i;
    } while (i < high);
}

}  // namespace

int CriterionKeyWidth(int criterion) {
    // Short name, pay class, cost center, department, job class; then the ten user-defined fields.
    static constexpr int kWidths[] = {22, 3, 9, 10, 9};
    if (criterion >= 1 && criterion <= 5) return kWidths[criterion - 1];
    return criterion >= 6 && criterion <= 15 ? 20 : 0;
}

std::string PadKey(const std::string& text, int width) {
    if (static_cast<int>(text.size()) >= width) return text;
    return text + std::string(width - text.size(), ' ');
}

int CompareSortKeys(const std::string& a, const std::string& b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t k = 0; k < common; ++k) {
        const int d = static_cast<int>(Folded(a[k])) - static_cast<int>(Folded(b[k]));
        if (d != 0) return d;
    }
    // When the common part is equal, the shorter key orders first. For example, "AB" against "ab "
    // gives 0 over two characters, then 2 - 3 = -1.
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

std::vector<int> SortedPositions(std::vector<std::string> keys) {
    std::vector<int> positions(keys.size());
    for (size_t k = 0; k < positions.size(); ++k) positions[k] = static_cast<int>(k);
    if (keys.size() > 1) QuickSort(keys, positions, 0, static_cast<int>(keys.size()) - 1);
    return positions;
}

std::vector<int> ParseCriteria(const std::string& text) {
    std::vector<int> criteria;
    size_t start = 0;
    // The test is <= so that the piece after the last comma is read too. "3,,1" gives the pieces
    // "3", "" and "1", hence {3, 1}; "" gives one empty piece and an empty list.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string piece = text.substr(start, comma - start);
        if (!piece.empty()) {
            // A piece that is not a number is left out, as numbers outside 1..15 are, rather than failing
            // every later load until the INI file is mended.
            try {
                criteria.push_back(rtl::StrToInt(piece));
            } catch (const rtl::EConvertError&) {
            }
        }
        start = comma + 1;
    }
    return criteria;
}

std::string FormatCriteria(const std::vector<int>& criteria) {
    std::string text;
    for (size_t k = 0; k < criteria.size(); ++k) {
        if (k > 0) text += ",";
        // {3, 1} gives "3,1". An empty list gives "", which ApplySavedSort treats as nothing
        // saved.
        text += rtl::IntToStr(criteria[k]);
    }
    return text;
}

}  // namespace schedule
