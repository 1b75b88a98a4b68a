// TIntegerList: a list of 32-bit integers with optional bounds (none while Min equals Max), saved with a
// form as the properties "Min", "Max" and "Integers"; and TRkTabStopList, the tab stops of a tabbed list
// box, counted in average character widths, bounded to 0..2147483647, applied to its box on every change.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/rtl/Exception.h"

namespace reports {

class EListError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};
class EOutOfRange : public EListError {
public:
    using EListError::EListError;
};

class TIntegerList;

// The saved form properties of an integer list, by name, and what the form's ancestor holds for the list.
struct TIntegerListFiler {
    enum class Ancestor { None, IntegerList, OtherClass };
    Ancestor ancestor = Ancestor::None;
    const TIntegerList* ancestorList = nullptr;  // for Ancestor::IntegerList
    std::map<std::string, std::vector<int32_t>> properties;
};

class TIntegerList {
public:
    TIntegerList() = default;
    virtual ~TIntegerList() = default;
    TIntegerList(const TIntegerList&) = delete;
    TIntegerList& operator=(const TIntegerList&) = delete;

    // Writes "Min", "Max" and "Integers" into filer.properties by the saving rules.
    virtual void DefineProperties(TIntegerListFiler& filer) const;
    // Reads the properties a filer holds: the bounds through SetMin and SetMax, "Integers" replacing the items.
    void ReadProperties(const TIntegerListFiler& filer);
    // The items of another list (neither bounds nor flags).
    virtual void Assign(const TIntegerList& source);

    virtual bool Find(int32_t value, int& index) const;
    virtual int32_t Get(int index) const;
    virtual void Put(int index, int32_t value);
    virtual void Sort();
    virtual int Add(int32_t value);
    virtual void AddIntegers(const TIntegerList& other);
    virtual void Clear();
    virtual void Delete(int index);
    virtual void Exchange(int index1, int index2);
    virtual int IndexOf(int32_t value) const;
    virtual void Insert(int index, int32_t value);
    virtual void Move(int curIndex, int newIndex);

    int Count() const { return static_cast<int>(items_.size()); }
    int32_t Min() const { return min_; }
    int32_t Max() const { return max_; }
    void SetMin(int32_t value);
    void SetMax(int32_t value);
    bool Equals(const TIntegerList& other) const { return items_ == other.items_; }

    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted) { sorted_ = sorted; }
    int Duplicates() const { return duplicates_; }
    void SetDuplicates(int rule) { duplicates_ = rule; }
    const std::vector<int32_t>& Items() const { return items_; }

protected:
    void CheckIndex(int index, int count) const;
    void CheckRange(int32_t value) const;

private:
    std::vector<int32_t> items_;
    int32_t min_ = 0, max_ = 0;
    bool sorted_ = false;
    int duplicates_ = 0;
};

class TRkTabStopList : public TIntegerList {
public:
    static constexpr int kMaxTabStops = 1000;
    // The list box's side: tab stops in dialog units (four to an average character width).
    using Applier = std::function<void(const std::vector<int32_t>& dialogUnits)>;

    TRkTabStopList();
    void SetApplier(Applier applier) { applier_ = std::move(applier); }

    void Put(int index, int32_t value) override;
    void Delete(int index) override;
    void Insert(int index, int32_t value) override;

    // Sends at most the first 1,000 tab stops, each times 4, to the box; nothing without a box.
    void Apply() const;

private:
    Applier applier_;
};

}  // namespace reports
