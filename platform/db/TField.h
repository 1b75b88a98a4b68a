// One field of an open table: reads and writes the table's current buffer (the current row, the
// row being edited or inserted, or the key being set) through the field's type. Owned by its table
// for as long as the table is open.
#pragma once

#include <cstdint>
#include <string>

#include "platform/db/TableDef.h"
#include "platform/db/Variant.h"

namespace db {

class TtbTable;

enum class TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftLargeint,
    ftAutoInc,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftBytes,
};

class TField {
public:
    TField(TtbTable& table, int index);
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    const std::string& FieldName() const { return Def().name; }
    TFieldType DataType() const;
    // Bytes the field takes in the record (for strings, its width in characters).
    int Size() const { return Def().size; }
    int Index() const { return index_; }
    const FieldDef& Def() const;

    // Text without its padding; "" for an empty date; "True"/"False" for logicals.
    std::string AsString() const;
    // Text longer than a string field is cut to its width; other types convert the text.
    void SetAsString(const std::string& value);
    int AsInteger() const;
    void SetAsInteger(int value);
    int64_t AsLargeInt() const;
    void SetAsLargeInt(int64_t value);
    double AsFloat() const;
    void SetAsFloat(double value);
    double AsCurrency() const { return AsFloat(); }
    void SetAsCurrency(double value) { SetAsFloat(value); }
    // Date-time serial; an empty date reads as 0.
    double AsDateTime() const;
    void SetAsDateTime(double value);
    bool AsBoolean() const;
    void SetAsBoolean(bool value);
    Variant Value() const;
    void SetValue(const Variant& value);

    // Strings: no text; dates and times: zero; other types hold a value always.
    bool IsNull() const;
    void Clear();
    std::string DisplayText() const { return AsString(); }

private:
    // The setters' work; the public setters add the table's field-change notice.
    void StoreAsString(const std::string& value);
    void StoreAsLargeInt(int64_t value);
    void StoreAsFloat(double value);
    void StoreAsDateTime(double value);
    const uint8_t* Read() const;
    uint8_t* Write();

    TtbTable& table_;
    int index_;
};

}  // namespace db
