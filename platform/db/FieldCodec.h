// Field values in record bytes, by the field's engine type and size. Little-endian throughout:
// integers 1/2/4/8 bytes; floats 4/8; dates 4 bytes (day, month, year as 16 bits; all zero = empty);
// times 4 bytes (hundredths, seconds, minutes, hours); currency an 8-byte integer scaled by 10,000;
// money and decimal packed BCD with the sign in the last nibble; logical 1 or 2 bytes.
// Strings are blank-padded or zero-terminated as the process-wide padding switch says; reads stop
// at the first zero and drop trailing blanks either way.
#pragma once

#include <cstdint>
#include <string>

#include "platform/db/TableDef.h"

namespace db {

enum class ValueKind { Text, Integer, Float, Date, Time, Boolean, Currency, Bytes };

// The kind of value a field holds.
ValueKind KindOf(const FieldDef& field);

std::string ReadText(const FieldDef& field, const uint8_t* record);
// How many characters of text the field holds (a length byte or a terminator takes one of its bytes).
size_t TextRoom(const FieldDef& field);
// Cuts text longer than the field to its width.
void WriteText(const FieldDef& field, uint8_t* record, const std::string& text, bool padded);

int64_t ReadInteger(const FieldDef& field, const uint8_t* record);
// Raises EDatabaseError for a value outside the field's range.
void WriteInteger(const FieldDef& field, uint8_t* record, int64_t value);

// Floats, currency, money and decimals as a double; dates and times as a date-time serial.
double ReadNumber(const FieldDef& field, const uint8_t* record);
void WriteNumber(const FieldDef& field, uint8_t* record, double value);

// Date-time serial (days since 1899-12-30, fraction = time of day) of a date or time field;
// 0 for an empty date.
double ReadDateTime(const FieldDef& field, const uint8_t* record);
void WriteDateTime(const FieldDef& field, uint8_t* record, double value);

bool ReadBoolean(const FieldDef& field, const uint8_t* record);
void WriteBoolean(const FieldDef& field, uint8_t* record, bool value);

// True when every byte of the field is zero.
bool IsZero(const FieldDef& field, const uint8_t* record);
// Empties the field: blanks or zeros for strings as padding says, zeros otherwise.
void ClearField(const FieldDef& field, uint8_t* record, bool padded);

// Calendar conversion used by dates: serial day number of a date, and back.
int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(int64_t serial, int& year, int& month, int& day);

}  // namespace db
