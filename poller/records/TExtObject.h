// The two base classes of the poller's table-backed records: TExtObject, one record that fills itself
// from the current row of a table, and TExtList, a list that owns its records and reloads them.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace db {
class TtbTable;
}

namespace poller {

class TExtObject {
public:
    TExtObject() = default;
    virtual ~TExtObject() = default;
    TExtObject(const TExtObject&) = delete;
    TExtObject& operator=(const TExtObject&) = delete;

    // Fills the record from the current row of the data set; answers whether it did.
    virtual bool Load(db::TtbTable& dataSet) = 0;
};

// An owning list of records. Load in the base only empties the list; every list that reads a table first
// calls it, then appends one record per row.
template <class T>
class TExtList {
public:
    TExtList() = default;
    virtual ~TExtList() { Clear(); }
    TExtList(const TExtList&) = delete;
    TExtList& operator=(const TExtList&) = delete;

    virtual void Load() { Clear(); }

    // Frees the items one by one from the front, then empties the list (erasing each from the front would
    // move the rest every time).
    void Clear() {
        for (auto& item : items_) item.reset();
        items_.clear();
    }
    int Count() const { return static_cast<int>(items_.size()); }
    T* Items(int index) const { return items_.at(static_cast<size_t>(index)).get(); }
    T* operator[](int index) const { return Items(index); }
    // Takes the item over; answers it.
    T* Add(std::unique_ptr<T> item) {
        items_.push_back(std::move(item));
        return items_.back().get();
    }
    void Delete(int index) { items_.erase(items_.begin() + index); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

protected:
    std::vector<std::unique_ptr<T>> items_;
};

}  // namespace poller
