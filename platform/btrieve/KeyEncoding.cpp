/*
 * Turns a key's segments into one byte string whose plain byte order is the key order.
 * EncodeRecordKey reads each segment at its 1-based record position and may refuse a null key.
 * EncodeBufferKey reads the same segments packed at their key offsets. Both clear the output and
 * pass each segment to AppendSegment, which picks an encoder by type and appends to the shared
 * string.
 */
#include "platform/btrieve/KeyEncoding.h"

#include <cstring>

#include "platform/btrieve/FileSpecification.h"
#include "platform/btrieve/KeyTypes.h"

namespace btrieve {
namespace {

// A zero byte becomes 00 01 and the value ends in 00 00, so a prefix sorts first: "AB" gives 41 42
// 00 00, below "ABC"'s 41 42 43 00 00. An escaped zero (00 01) still stays above the end (00 00).
void AppendVariable(const uint8_t* p, size_t n, bool fold, std::string& out) {
    for (size_t i = 0; i < n; ++i) {
        uint8_t b = p[i];
        if (b == 0) {
            out.push_back('\0');
            out.push_back('\1');
            continue;
        }
        if (fold && b >= 'a' && b <= 'z') b = static_cast<uint8_t>(b - 'a' + 'A');
        out.push_back(static_cast<char>(b));
    }
    out.push_back('\0');
    out.push_back('\0');
}

// Little-endian bytes as big-endian, optionally with the top bit flipped (signed order).
void AppendReversed(const uint8_t* p, int n, bool flipSign, std::string& out) {
    // Walks from the last stored byte, the most significant. Flipping that byte's top bit puts
    // negatives first: int16 -1 (FF FF) gives 7F FF, and 1 (01 00) gives 80 01.
    for (int i = n - 1; i >= 0; --i) {
        uint8_t b = p[i];
        if (flipSign && i == n - 1) b ^= 0x80;
        out.push_back(static_cast<char>(b));
    }
}

void AppendFloat(const uint8_t* p, int n, std::string& out) {
    uint8_t be[8];
    bool allZero = true;
    for (int i = 0; i < n; ++i) {
        be[i] = p[n - 1 - i];
        if (i > 0 && be[i]) allZero = false;
    }
    // Applies when every bit but the sign is zero, so -0 and +0 both encode as 80 00 ...
    if (allZero && (be[0] & 0x7F) == 0) be[0] = 0;  // -0 and +0 are one key
    const bool negative = be[0] & 0x80;
    // Positives get the sign bit set, above every negative; negatives are inverted so a larger
    // magnitude sorts lower: 1.0f (3F 80 00 00) gives BF 80 00 00, and -1.0f gives 40 7F FF FF.
    for (int i = 0; i < n; ++i) {
        uint8_t b = negative ? static_cast<uint8_t>(~be[i]) : be[i];
        if (!negative && i == 0) b ^= 0x80;
        out.push_back(static_cast<char>(b));
    }
}

void AppendNumeric(const uint8_t* p, int n, std::string& out) {
    std::string digits(n, '0');
    bool negative = false;
    for (int i = 0; i < n; ++i) {
        uint8_t c = p[i];
        int d = 0;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (i == n - 1) {
            // Only the last byte may carry the sign: { and A..I stand for +0..+9, } and J..R for
            // -0..-9; any other non-digit counts as 0.
            if (c == '{')
                d = 0;
            else if (c >= 'A' && c <= 'I')
                d = c - 'A' + 1;
            else if (c == '}')
                d = 0, negative = true;
            else if (c >= 'J' && c <= 'R')
                d = c - 'J' + 1, negative = true;
        }
        digits[i] = static_cast<char>(d);
    }
    bool zero = true;
    for (char d : digits)
        if (d) zero = false;
    if (zero) negative = false;
    // Sign byte 00 puts negatives below positives, and 9-d reverses their digits: "12J" (-121)
    // gives 00 08 07 08.
    out.push_back(negative ? '\0' : '\1');
    for (char d : digits) out.push_back(static_cast<char>(negative ? 9 - d : d));
}

void AppendSegment(const SegmentSpec& s, const uint8_t* p, std::string& out) {
    const size_t start = out.size();
    const bool fold = s.CaseInsensitive();
    const int n = s.length;
    switch (s.type) {
        case kTypeInteger:
        case kTypeAutoIncrement:
        case kTypeCurrency:
            AppendReversed(p, n, true, out);
            break;
        case kTypeUnsignedBinary:
        case kTypeLogical:
            AppendReversed(p, n, false, out);
            break;
        case kTypeFloat:
            AppendFloat(p, n, out);
            break;
        case kTypeDate:
            out.push_back(static_cast<char>(p[3]));
            out.push_back(static_cast<char>(p[2]));
            out.push_back(static_cast<char>(p[1]));
            out.push_back(static_cast<char>(p[0]));
            break;
        case kTypeTime:
            AppendReversed(p, 4, false, out);
            break;
        case kTypeNumeric:
            AppendNumeric(p, n, out);
            break;
        case kTypeZString: {
            size_t len = 0;
            while (len < static_cast<size_t>(n) && p[len]) ++len;
            AppendVariable(p, len, fold, out);
            break;
        }
        case kTypeLString: {
            size_t len = p[0];
            // The count is clamped to the n-1 bytes that follow the length byte.
            if (len > static_cast<size_t>(n - 1)) len = n - 1;
            AppendVariable(p + 1, len, fold, out);
            break;
        }
        default: {  // string, alternate collating
            size_t len = n;
            while (len > 0 && (p[len - 1] == ' ' || p[len - 1] == 0)) --len;
            AppendVariable(p, len, fold, out);
            break;
        }
    }
    // Only this segment's bytes, from start on, are inverted; its end 00 00 becomes FF FF, so a
    // shorter value sorts after a longer one.
    if (s.Descending())
        for (size_t i = start; i < out.size(); ++i) out[i] = static_cast<char>(~static_cast<uint8_t>(out[i]));
}

bool IsNullSegment(const SegmentSpec& s, const uint8_t* p) {
    for (int i = 0; i < s.length; ++i)
        if (p[i] != s.nullValue) return false;
    return true;
}

}  // namespace

bool EncodeRecordKey(const KeySpec& key, const uint8_t* record, std::string& out) {
    out.clear();
    if (key.NullAll() || key.NullAny()) {
        int nulls = 0;
        for (const SegmentSpec& s : key.segments)
            if (IsNullSegment(s, record + s.position - 1)) ++nulls;
        // With both flags set, NullAny decides; a false return leaves out empty.
        if (key.NullAny() ? nulls > 0 : nulls == static_cast<int>(key.segments.size())) return false;
    }
    for (const SegmentSpec& s : key.segments) AppendSegment(s, record + s.position - 1, out);
    return true;
}

void EncodeBufferKey(const KeySpec& key, const uint8_t* keyBuffer, std::string& out) {
    out.clear();
    for (const SegmentSpec& s : key.segments) AppendSegment(s, keyBuffer + s.keyOffset, out);
}

void ExtractKey(const KeySpec& key, const uint8_t* record, uint8_t* keyBuffer) {
    for (const SegmentSpec& s : key.segments) std::memcpy(keyBuffer + s.keyOffset, record + s.position - 1, s.length);
}

// Assembles from the top byte down and sign-extends below 8 bytes: FE FF gives -2.
int64_t ReadSigned(const uint8_t* p, int length) {
    uint64_t v = 0;
    for (int i = length - 1; i >= 0; --i) v = (v << 8) | p[i];
    if (length < 8 && (p[length - 1] & 0x80)) v |= ~uint64_t(0) << (8 * length);
    return static_cast<int64_t>(v);
}

// Keeps only the low `length` bytes: 300 written in one byte is 2C.
void WriteSigned(uint8_t* p, int length, int64_t value) {
    uint64_t v = static_cast<uint64_t>(value);
    for (int i = 0; i < length; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace btrieve
