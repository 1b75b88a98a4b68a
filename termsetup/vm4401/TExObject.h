// The base classes of the settings editor's table-backed records: TExObject, one record that clears itself
// on creation and loads itself from the current row of a table, and TExList, a list that owns its records.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace db {
class TtbTable;
}

namespace termsetup {

class TExObject {
public:
    TExObject() = default;
    virtual ~TExObject() = default;
    TExObject(const TExObject&) = delete;
    TExObject& operator=(const TExObject&) = delete;

    // Resets every field.
    virtual void Clear() = 0;
    // Clears the record; true only for an open data set that holds at least one row. Every override calls
    // this first and reads the row only when it answered true.
    virtual bool LoadFromDataSet(db::TtbTable* dataSet);
};

// A list that owns its records; Clear removes and frees every item.
template <class T>
class TExList {
public:
    TExList() = default;
    virtual ~TExList() = default;
    TExList(const TExList&) = delete;
    TExList& operator=(const TExList&) = delete;

    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }
    T* Items(int index) const { return items_.at(static_cast<size_t>(index)).get(); }
    T* Add(std::unique_ptr<T> item) {
        items_.push_back(std::move(item));
        return items_.back().get();
    }

private:
    std::vector<std::unique_ptr<T>> items_;
};

}  // namespace termsetup
