/*
 * Reads and writes one column of a table's current record. A TField holds only its table and
 * column index. On each access it looks up the column definition, reads from the table's read
 * buffer or asks the table for a write buffer for this column, and converts through the codec
 * helper that matches the column's value kind. The integer, float and date accessors parse or
 * format text when the column holds text. Each public setter stores the value and then calls the
 * table's FieldChanged for this column; the Store methods store without that call.
 */
#include "platform/db/TField.h"

#include <cmath>

#include "platform/btrieve/KeyTypes.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/FieldCodec.h"
#include "platform/db/StringPadding.h"
#include "platform/db/TtbTable.h"
#include "platform/db/ValueText.h"
#include "platform/rtl/Conversions.h"

namespace db {

TField::TField(TtbTable& table, int index) : table_(table), index_(index) {}

// Looked up through the table on every call rather than kept in the field.
const FieldDef& TField::Def() const { return table_.Def().fields[index_]; }

const uint8_t* TField::Read() const { return table_.ReadBuffer(); }

uint8_t* TField::Write() { return table_.WriteBuffer(index_); }

TFieldType TField::DataType() const {
    const FieldDef& f = Def();
    switch (f.type) {
        case btrieve::kTypeString:
        case btrieve::kTypeLString:
        case btrieve::kTypeZString:
        case btrieve::kTypeNumeric:
            return TFieldType::ftString;
        case btrieve::kTypeInteger:
            // Width picks the type: an integer of 2 bytes is ftSmallint, 4 bytes ftInteger and 8
            // bytes ftLargeint.
            return f.size <= 2 ? TFieldType::ftSmallint : f.size <= 4 ? TFieldType::ftInteger : TFieldType::ftLargeint;
        case btrieve::kTypeUnsignedBinary:
            // Unsigned values of 2 bytes read as ftWord, and up to 8 bytes (a 4-byte one included)
            // as ftLargeint. Wider ones have no number type and read as ftBytes.
            return f.size <= 2 ? TFieldType::ftWord : f.size <= 8 ? TFieldType::ftLargeint : TFieldType::ftBytes;
        case btrieve::kTypeAutoIncrement:
            return TFieldType::ftAutoInc;
        case btrieve::kTypeLogical:
            return TFieldType::ftBoolean;
        case btrieve::kTypeFloat:
        case btrieve::kTypeBFloat:
            return TFieldType::ftFloat;
        case btrieve::kTypeMoney:
        case btrieve::kTypeCurrency:
            return TFieldType::ftCurrency;
        case btrieve::kTypeDecimal:
            return TFieldType::ftBCD;
        case btrieve::kTypeDate:
            return TFieldType::ftDate;
        case btrieve::kTypeTime:
            return TFieldType::ftTime;
        default:
            // Any other engine type is exposed as raw bytes.
            return TFieldType::ftBytes;
    }
}

std::string TField::AsString() const {
    const FieldDef& f = Def();
    const uint8_t* r = Read();
    switch (KindOf(f)) {
        case ValueKind::Text:
        case ValueKind::Bytes:
            return ReadText(f, r);
        case ValueKind::Integer:
            return std::to_string(ReadInteger(f, r));
        case ValueKind::Float:
        case ValueKind::Currency:
            return FloatText(ReadNumber(f, r));
        case ValueKind::Date:
            // A zero date reads as an empty string, while a zero time is still formatted.
            return IsZero(f, r) ? std::string() : DateText(ReadDateTime(f, r));
        case ValueKind::Time:
            return TimeText(ReadDateTime(f, r));
        case ValueKind::Boolean:
            // Always one of the words "True" or "False".
            return ReadBoolean(f, r) ? "True" : "False";
    }
    // Reached only for a value kind outside the enumerators.
    return std::string();
}

void TField::SetAsString(const std::string& value) {
    StoreAsString(value);
    table_.FieldChanged(index_);
}

void TField::StoreAsString(const std::string& value) {
    const FieldDef& f = Def();
    // Empty or all-blank text counts as no value. Non-text kinds then store zero or false instead
    // of parsing, so "   " written to an integer column stores 0.
    bool blank = value.find_first_not_of(' ') == std::string::npos;
    switch (KindOf(f)) {
        case ValueKind::Text:
        case ValueKind::Bytes:
            // Text goes in unparsed; the padding switch chooses between trailing blanks and a
            // terminating zero.
            return WriteText(f, Write(), value, StringPaddedSpaces());
        case ValueKind::Integer: {
            int64_t v = blank ? 0 : ParseInteger(value);
            return WriteInteger(f, Write(), v);
        }
        case ValueKind::Float:
        case ValueKind::Currency: {
            double v = blank ? 0 : ParseFloat(value);
            return WriteNumber(f, Write(), v);
        }
        case ValueKind::Date: {
            double v = blank ? 0 : ParseDate(value);
            return WriteDateTime(f, Write(), v);
        }
        case ValueKind::Time: {
            double v = blank ? 0 : ParseTime(value);
            return WriteDateTime(f, Write(), v);
        }
        case ValueKind::Boolean: {
            bool v = blank ? false : ParseBoolean(value);
            return WriteBoolean(f, Write(), v);
        }
    }
}

int64_t TField::AsLargeInt() const {
    const FieldDef& f = Def();
    // Text is parsed, float and currency values are rounded with rtl::Round, and every other kind
    // is read as an integer.
    if (KindOf(f) == ValueKind::Text) {
        std::string text = ReadText(f, Read());
        return ParseInteger(text);
    }
    if (KindOf(f) == ValueKind::Float || KindOf(f) == ValueKind::Currency) return rtl::Round(ReadNumber(f, Read()));
    return ReadInteger(f, Read());
}

void TField::SetAsLargeInt(int64_t value) {
    StoreAsLargeInt(value);
    table_.FieldChanged(index_);
}

void TField::StoreAsLargeInt(int64_t value) {
    const FieldDef& f = Def();
    // Text columns receive the value's decimal digits.
    if (KindOf(f) == ValueKind::Text) return WriteText(f, Write(), std::to_string(value), StringPaddedSpaces());
    WriteInteger(f, Write(), value);
}

int TField::AsInteger() const { return static_cast<int>(AsLargeInt()); }

// Goes through SetAsLargeInt, so the table is notified once.
void TField::SetAsInteger(int value) { SetAsLargeInt(value); }

double TField::AsFloat() const {
    const FieldDef& f = Def();
    if (KindOf(f) == ValueKind::Text) return ParseFloat(ReadText(f, Read()));
    return ReadNumber(f, Read());
}

void TField::SetAsFloat(double value) {
    StoreAsFloat(value);
    table_.FieldChanged(index_);
}

void TField::StoreAsFloat(double value) {
    const FieldDef& f = Def();
    if (KindOf(f) == ValueKind::Text) return WriteText(f, Write(), FloatText(value), StringPaddedSpaces());
    WriteNumber(f, Write(), value);
}

double TField::AsDateTime() const {
    const FieldDef& f = Def();
    if (KindOf(f) == ValueKind::Text) {
        std::string text = ReadText(f, Read());
        // An empty text column reads as date 0 instead of being parsed.
        return text.empty() ? 0 : ParseDate(text);
    }
    return ReadNumber(f, Read());
}

void TField::SetAsDateTime(double value) {
    StoreAsDateTime(value);
    table_.FieldChanged(index_);
}

void TField::StoreAsDateTime(double value) {
    const FieldDef& f = Def();
    // Text columns receive the value formatted as a date.
    if (KindOf(f) == ValueKind::Text) return WriteText(f, Write(), DateText(value), StringPaddedSpaces());
    WriteNumber(f, Write(), value);
}

bool TField::AsBoolean() const { return ReadBoolean(Def(), Read()); }

void TField::SetAsBoolean(bool value) {
    // No text conversion here: the value goes straight to WriteBoolean whatever the column's kind.
    WriteBoolean(Def(), Write(), value);
    table_.FieldChanged(index_);
}

// Dates and times come out as their numeric value; text, bytes and any other kind come out as
// text.
Variant TField::Value() const {
    const FieldDef& f = Def();
    switch (KindOf(f)) {
        case ValueKind::Integer:
            return Variant(static_cast<long long>(ReadInteger(f, Read())));
        case ValueKind::Float:
        case ValueKind::Currency:
        case ValueKind::Date:
        case ValueKind::Time:
            return Variant(ReadNumber(f, Read()));
        case ValueKind::Boolean:
            return Variant(ReadBoolean(f, Read()));
        default:
            return Variant(ReadText(f, Read()));
    }
}

void TField::SetValue(const Variant& value) {
    struct Visitor {
        TField& field;
        void operator()(std::monostate) { field.Clear(); }
        void operator()(const std::string& s) { field.SetAsString(s); }
        void operator()(int64_t i) { field.SetAsLargeInt(i); }
        void operator()(double d) { field.SetAsFloat(d); }
        void operator()(bool b) { field.SetAsBoolean(b); }
    };
    // Each alternative goes to the matching public setter, so every path notifies the table; an
    // empty variant clears the field.
    std::visit(Visitor{*this}, value.Value());
}

bool TField::IsNull() const {
    const FieldDef& f = Def();
    // Only text, date and time can read as null: text when its value without padding is empty,
    // dates and times when zero. Numbers and booleans never read as null.
    switch (KindOf(f)) {
        case ValueKind::Text:
            return ReadText(f, Read()).empty();
        case ValueKind::Date:
        case ValueKind::Time:
            return IsZero(f, Read());
        default:
            return false;
    }
}

void TField::Clear() {
    // Hands the padding switch to ClearField, then notifies the table like the other setters.
    ClearField(Def(), Write(), StringPaddedSpaces());
    table_.FieldChanged(index_);
}

}  // namespace db
