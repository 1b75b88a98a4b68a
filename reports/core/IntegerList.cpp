#include "reports/core/IntegerList.h"

#include <algorithm>
#include <limits>

#include "platform/rtl/Format.h"

namespace reports {

void TIntegerList::DefineProperties(TIntegerListFiler& filer) const {
    if (min_ != 0) filer.properties["Min"] = {min_};
    if (max_ != 0) filer.properties["Max"] = {max_};
    bool integers = false;
    switch (filer.ancestor) {
        case TIntegerListFiler::Ancestor::IntegerList:
            integers = !filer.ancestorList || !Equals(*filer.ancestorList);
            break;
        case TIntegerListFiler::Ancestor::OtherClass:
            integers = true;
            break;
        case TIntegerListFiler::Ancestor::None:
            integers = !items_.empty();
            break;
    }
    if (integers) filer.properties["Integers"] = items_;
}

void TIntegerList::ReadProperties(const TIntegerListFiler& filer) {
    const auto& p = filer.properties;
    if (auto it = p.find("Min"); it != p.end() && !it->second.empty()) SetMin(it->second.front());
    if (auto it = p.find("Max"); it != p.end() && !it->second.empty()) SetMax(it->second.front());
    if (auto it = p.find("Integers"); it != p.end()) {
        Clear();
        for (int32_t value : it->second) Add(value);
    }
}

void TIntegerList::Assign(const TIntegerList& source) {
    if (&source == this) return;
    Clear();
    AddIntegers(source);
}

bool TIntegerList::Find(int32_t value, int& index) const {
    int low = 0, high = Count() - 1;
    bool found = false;
    while (low <= high) {
        const int middle = (low + high) / 2;
        if (items_[middle] < value) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (items_[middle] == value) {
                found = true;
                // With duplicates accepted the search goes on to the first equal item.
                if (duplicates_ != 1) low = middle;
            }
        }
    }
    index = low;
    return found;
}

void TIntegerList::CheckIndex(int index, int count) const {
    if (index < 0 || index >= count) throw EListError(rtl::Format("List index out of bounds (%d)", {index}));
}

void TIntegerList::CheckRange(int32_t value) const {
    if (min_ != max_ && (value < min_ || value > max_))
        throw EOutOfRange(rtl::Format("Value must be within %d..%d", {min_, max_}));
}

int32_t TIntegerList::Get(int index) const {
    CheckIndex(index, Count());
    return items_[index];
}

void TIntegerList::Put(int index, int32_t value) {
    CheckRange(value);
    CheckIndex(index, Count());
    items_[index] = value;
}

namespace {

// Quicksort with the middle item as pivot.
void QuickSort(std::vector<int32_t>& items, int left, int right) {
    int i = 0;
    do {
        i = left;
        int j = right;
        const int32_t pivot = items[(left + right) / 2];
        do {
            while (items[i] < pivot) ++i;
            while (items[j] > pivot) --j;
            if (i <= j) std::swap(items[i++], items[j--]);
        } while (i <= j);
        if (left < j) QuickSort(items, left, j);
        left = i;
    } while (i < right);
}

}  // namespace

void TIntegerList::Sort() {
    if (sorted_ || Count() < 2) return;
    QuickSort(items_, 0, Count() - 1);
}

int TIntegerList::Add(int32_t value) {
    const int index = Count();
    Insert(index, value);
    return index;
}

void TIntegerList::AddIntegers(const TIntegerList& other) {
    const std::vector<int32_t> items = other.items_;  // the other list may be this one
    for (int32_t value : items) Add(value);
}

void TIntegerList::Clear() { items_.clear(); }

void TIntegerList::Delete(int index) {
    CheckIndex(index, Count());
    items_.erase(items_.begin() + index);
}

void TIntegerList::Exchange(int index1, int index2) {
    CheckIndex(index1, Count());
    CheckIndex(index2, Count());
    std::swap(items_[index1], items_[index2]);
}

int TIntegerList::IndexOf(int32_t value) const {
    if (sorted_) {
        int index = 0;
        return Find(value, index) ? index : -1;
    }
    const auto it = std::find(items_.begin(), items_.end(), value);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TIntegerList::Insert(int index, int32_t value) {
    CheckRange(value);
    CheckIndex(index, Count() + 1);
    items_.insert(items_.begin() + index, value);
}

void TIntegerList::Move(int curIndex, int newIndex) {
    if (curIndex == newIndex) return;
    CheckIndex(newIndex, Count());
    const int32_t value = Get(curIndex);
    items_.erase(items_.begin() + curIndex);
    items_.insert(items_.begin() + newIndex, value);
}

void TIntegerList::SetMin(int32_t value) {
    if (value == min_) return;
    if (std::any_of(items_.begin(), items_.end(), [&](int32_t item) { return item < value; }))
        throw EOutOfRange(rtl::Format("Unable to set new minimum value.\rList contains values below %d", {value}));
    min_ = value;
    if (max_ < min_) max_ = min_;
}

void TIntegerList::SetMax(int32_t value) {
    if (value == max_) return;
    if (std::any_of(items_.begin(), items_.end(), [&](int32_t item) { return item > value; }))
        throw EOutOfRange(rtl::Format("Unable to set new maximum value.\rList contains values above %d", {value}));
    max_ = value;
    if (min_ > max_) min_ = max_;
}

TRkTabStopList::TRkTabStopList() { SetMax(std::numeric_limits<int32_t>::max()); }

void TRkTabStopList::Put(int index, int32_t value) {
    TIntegerList::Put(index, value);
    Apply();
}

void TRkTabStopList::Delete(int index) {
    TIntegerList::Delete(index);
    Apply();
}

void TRkTabStopList::Insert(int index, int32_t value) {
    TIntegerList::Insert(index, value);
    Apply();
}

void TRkTabStopList::Apply() const {
    if (!applier_) return;
    const int n = std::min(Count(), kMaxTabStops);
    std::vector<int32_t> units(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) units[i] = Items()[i] * 4;
    applier_(units);
}

}  // namespace reports
