/*
 * Orders records by index keys one segment at a time, reading each segment's field straight from
 * the record bytes at its offset. CompareSegment chooses the comparison by the field's kind and
 * engine type and negates it for descending segments; CompareKeys chains segments until one
 * differs. FillSegmentExtreme writes into a record the value that sorts first or last in a
 * segment's order, and BuildKey copies the raw segment bytes out as one key.
 */
#include "platform/db/KeyOrder.h"

#include <cctype>
#include <cstring>
#include <limits>

#include "platform/btrieve/KeyTypes.h"
#include "platform/db/FieldCodec.h"

namespace db {
namespace {

using namespace btrieve;

int Sign(long double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

int CompareText(const FieldDef& f, uint16_t flags, const uint8_t* a, const uint8_t* b) {
    size_t start = 0, width = f.size;
    size_t la, lb;
    // The first byte is the length, capped at the width less that byte: a length of 200 in a
    // 10-byte field counts as 9.
    if (f.type == kTypeLString) {
        start = 1;
        la = std::min<size_t>(a[0], width - 1);
        lb = std::min<size_t>(b[0], width - 1);
    } else {
        la = lb = width;
        // A zero byte ends a zero-terminated value; trailing blanks and zeros do not count.
        for (size_t i = 0; i < width; ++i)
            if (a[i] == 0) {
                la = i;
                break;
            }
        for (size_t i = 0; i < width; ++i)
            if (b[i] == 0) {
                lb = i;
                break;
            }
    }
    const uint8_t* pa = a + start;
    const uint8_t* pb = b + start;
    while (la > 0 && (pa[la - 1] == ' ' || pa[la - 1] == 0)) --la;
    while (lb > 0 && (pb[lb - 1] == ' ' || pb[lb - 1] == 0)) --lb;
    bool fold = flags & kKeyCaseInsensitive;
    size_t n = std::min(la, lb);
    for (size_t i = 0; i < n; ++i) {
        int ca = pa[i], cb = pb[i];
        if (fold) {
            // Folding upper-cases each byte with std::toupper.
            ca = std::toupper(ca);
            cb = std::toupper(cb);
        }
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // With equal common characters the shorter value sorts first: AB before ABC.
    return la < lb ? -1 : la > lb ? 1 : 0;
}

}  // namespace

int CompareSegment(const FieldDef& f, uint16_t flags, const uint8_t* a, const uint8_t* b) {
    int result = 0;
    switch (KindOf(f)) {
        case ValueKind::Text:
            result = CompareText(f, flags, a + f.offset, b + f.offset);
            break;
        case ValueKind::Integer:
        case ValueKind::Boolean:
            // Unsigned and logical values compare byte by byte from the last (most significant)
            // byte down.
            if (f.type == kTypeUnsignedBinary || f.type == kTypeLogical) {
                // Unsigned, most significant byte last.
                for (int i = f.size - 1; i >= 0 && result == 0; --i)
                    result = Sign(static_cast<int>(a[f.offset + i]) - b[f.offset + i]);
            } else {
                // Other integers compare by their signed value.
                int64_t x = ReadInteger(f, a), y = ReadInteger(f, b);
                result = x < y ? -1 : x > y ? 1 : 0;
            }
            break;
        case ValueKind::Date: {
            const uint8_t* pa = a + f.offset;
            const uint8_t* pb = b + f.offset;
            // Year first as a signed 16-bit value from bytes 2 and 3, then month (byte 1), then
            // day (byte 0); the all-zero empty date has year 0.
            int ya = static_cast<int16_t>(pa[2] | (pa[3] << 8)), yb = static_cast<int16_t>(pb[2] | (pb[3] << 8));
            result = Sign(ya - yb);
            if (result == 0) result = Sign(pa[1] - pb[1]);
            if (result == 0) result = Sign(pa[0] - pb[0]);
            break;
        }
        case ValueKind::Time:
            // Bytes 3 down to 0: hours, minutes, seconds, hundredths.
            for (int i = 3; i >= 0 && result == 0; --i) result = Sign(a[f.offset + i] - b[f.offset + i]);
            break;
        case ValueKind::Float:
        case ValueKind::Currency:
            result = Sign(static_cast<long double>(ReadNumber(f, a)) - ReadNumber(f, b));
            break;
        case ValueKind::Bytes:
            // Opaque bytes compare with memcmp over the whole field.
            result = Sign(std::memcmp(a + f.offset, b + f.offset, f.size));
            break;
    }
    // Descending negates every segment's result, the text and byte orders included.
    return (flags & kKeyDescending) ? -result : result;
}

int CompareKeys(const TableDef& table, const IndexDef& index, const uint8_t* a, const uint8_t* b, int segments) {
    // Only the first `segments` segments count, capped at the index's count: with 1, records that
    // share the first segment compare equal.
    int n = std::min<int>(segments, static_cast<int>(index.segments.size()));
    for (int i = 0; i < n; ++i) {
        const SegmentDef& s = index.segments[i];
        int c = CompareSegment(table.fields[s.field], s.flags, a, b);
        if (c != 0) return c;
    }
    return 0;
}

void FillSegmentExtreme(const FieldDef& f, uint16_t flags, uint8_t* record, bool highest) {
    // For a descending segment the order runs the other way, so "highest" (sorts last) means the
    // smallest stored value.
    if (flags & kKeyDescending) highest = !highest;
    uint8_t* p = record + f.offset;
    switch (KindOf(f)) {
        case ValueKind::Integer:
            if (f.type == kTypeUnsignedBinary) {
                std::memset(p, highest ? 0xFF : 0x00, f.size);
            } else {
                // The integer width the field's size rounds down to, capped at 8.
                int bytes = f.size >= 8 ? 8 : f.size >= 4 ? 4 : f.size >= 2 ? 2 : 1;
                std::memset(p, highest ? 0xFF : 0x00, f.size);
                // The top byte of the little-endian value sets the sign: for 4 bytes, FF FF FF 7F
                // is 2147483647 and 00 00 00 80 is -2147483648.
                p[bytes - 1] = highest ? 0x7F : 0x80;
            }
            return;
        case ValueKind::Float:
        case ValueKind::Currency:
            if (f.type == kTypeFloat || f.type == kTypeBFloat)
                WriteNumber(
                    f, record,
                    highest ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity());
            else if (f.type == kTypeCurrency) {
                std::memset(p, highest ? 0xFF : 0x00, 8);
                // The 8-byte currency integer gets the same largest or smallest signed value.
                p[7] = highest ? 0x7F : 0x80;
            } else {
                // Packed decimal: all nines with the sign.
                std::memset(p, 0x99, f.size);
                p[f.size - 1] = highest ? 0x9F : 0x9D;
            }
            return;
        case ValueKind::Date:
            // Year 0x7FFF is the largest signed year and 0xFF the largest month and day byte, so
            // this sorts after every date in CompareSegment's order.
            if (highest) {
                p[0] = 0xFF;
                p[1] = 0xFF;
                p[2] = 0xFF;
                p[3] = 0x7F;
            } else {
                // The empty date (all zero) sorts before every real date.
                std::memset(p, 0, f.size);
            }
            return;
        default:
            // Other kinds are filled with 0xFF or zeros; a zero-filled text reads as empty.
            std::memset(p, highest ? 0xFF : 0x00, f.size);
            return;
    }
}

// Concatenates each segment's raw field bytes in segment order; descending and case flags are not
// applied, and the key's length is the sum of the segment fields' sizes.
std::vector<uint8_t> BuildKey(const TableDef& table, const IndexDef& index, const uint8_t* record) {
    std::vector<uint8_t> key;
    for (const SegmentDef& s : index.segments) {
        const FieldDef& f = table.fields[s.field];
        key.insert(key.end(), record + f.offset, record + f.offset + f.size);
    }
    return key;
}

}  // namespace db
