#include "platform/btrieve/Cursor.h"

#include <algorithm>

#include "platform/btrieve/KeyEncoding.h"
#include "platform/btrieve/Status.h"

namespace btrieve {
namespace {

constexpr int64_t kAfterEveryId = INT64_MAX;
constexpr int kMaxFetch = 256;

bool Descending(DataFile::Seek seek) {
    switch (seek) {
        case DataFile::Seek::Last:
        case DataFile::Seek::Less:
        case DataFile::Seek::LessOrEqual:
        case DataFile::Seek::Before:
            return true;
        default:
            return false;
    }
}

DataFile::Step StepOf(DataFile::Seek seek) {
    switch (seek) {
        case DataFile::Seek::Last:
            return DataFile::Step::Last;
        case DataFile::Seek::After:
            return DataFile::Step::After;
        case DataFile::Seek::Before:
            return DataFile::Step::Before;
        default:
            return DataFile::Step::First;
    }
}

}  // namespace

void Cursor::Place(int keyNumber, const std::string& keyValue, int64_t id, const uint8_t* record, size_t length) {
    keyNumber_ = keyNumber;
    keyValue_.assign(keyValue);  // reuses the buffer: a walk allocates nothing per record
    id_ = id;
    onRecord_ = true;
    record_.assign(reinterpret_cast<const char*>(record), length);
}

void Cursor::Clear() {
    keyNumber_ = -1;
    keyValue_.clear();
    id_ = 0;
    onRecord_ = false;
    record_.clear();
    EndWalk();
}

void Cursor::EndWalk() {
    windowValid_ = false;
    rows_.Clear();
    served_ = SIZE_MAX;
    hits_ = 0;
    streak_ = 0;
}

Cursor::Threshold Cursor::ThresholdOf(const Read& read) {
    Threshold t;
    t.descending = Descending(read.seek);
    t.value = read.value;
    switch (read.seek) {
        case DataFile::Seek::First:
        case DataFile::Seek::Last:
            t.fromStart = true;
            break;
        case DataFile::Seek::Equal:
        case DataFile::Seek::GreaterOrEqual:
        case DataFile::Seek::Less:
            t.id = 0;  // ids start at 1: every row of the value lies past (value, 0) going up, none going down
            break;
        case DataFile::Seek::Greater:
        case DataFile::Seek::LessOrEqual:
            t.id = kAfterEveryId;
            break;
        default:
            t.id = read.id;
            break;
    }
    if (read.key < 0) t.value = std::string_view();  // the physical order has ids only
    return t;
}

const std::string& Cursor::KeyAt(const FileSpec& spec, size_t i) {
    if (windowKey_ >= 0 && !keyed_[i]) {
        const auto* record = reinterpret_cast<const uint8_t*>(rows_.data.data()) + i * spec.RecordLength();
        EncodeRecordKey(spec.Keys()[windowKey_], record, keys_[i]);  // rows of a key path have a key value
        keyed_[i] = true;
    }
    return keys_[i];
}

int Cursor::CompareRow(const FileSpec& spec, size_t i, std::string_view value, int64_t id) {
    if (windowKey_ >= 0) {
        // Byte order, as SQLite compares the blobs.
        const int c = std::string_view(KeyAt(spec, i)).compare(value);
        if (c != 0) return c < 0 ? -1 : 1;
    }
    const int64_t rowId = rows_.ids[i];
    return rowId < id ? -1 : (rowId > id ? 1 : 0);
}

bool Cursor::Covers(const FileSpec&, const Threshold& t) const {
    if (boundFromStart_) return true;
    if (t.fromStart) return false;
    // Compare the read's threshold with the window's bound, in ascending order.
    int c = 0;
    if (windowKey_ >= 0) {
        const int k = t.value.compare(boundValue_);
        c = k < 0 ? -1 : (k > 0 ? 1 : 0);
    }
    if (c == 0) c = t.id < boundId_ ? -1 : (t.id > boundId_ ? 1 : 0);
    return windowDown_ ? c <= 0 : c >= 0;
}

size_t Cursor::FirstPast(const FileSpec& spec, const Threshold& t) {
    if (t.fromStart) return 0;
    // Rows not yet past the threshold come first, in either direction.
    size_t low = 0, high = rows_.Size();
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        const int c = CompareRow(spec, mid, t.value, t.id);
        const bool notPast = windowDown_ ? c >= 0 : c <= 0;
        if (notPast)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

int Cursor::FetchSize(const Read& read) const {
    // A walk starts with two rows, a positioned get with one (a lookup rarely reads on); each read from
    // storage that goes on past the window doubles it.
    const bool walk = read.seek == DataFile::Seek::After || read.seek == DataFile::Seek::Before;
    return std::min(kMaxFetch, (walk ? 2 : 1) << std::min(streak_, 8));
}

int16_t Cursor::Fetch(DataFile& file, const Read& read, int64_t& id, const uint8_t*& record) {
    const FileSpec& spec = file.Spec();
    const size_t length = spec.RecordLength();
    const bool equal = read.seek == DataFile::Seek::Equal;
    const bool ahead = file.ReadsAhead();
    const uint64_t counter = ahead ? file.ChangeCounter() : 0;
    const Threshold t = ThresholdOf(read);
    const bool sameOrder = windowValid_ && windowKey_ == read.key && windowDown_ == t.descending;
    const bool covered = sameOrder && Covers(spec, t);

    auto answer = [&](size_t i) -> int16_t {
        if (i >= rows_.Size()) return equal ? kStatusKeyNotFound : kStatusEndOfFile;
        if (equal && KeyAt(spec, i) != read.value) return kStatusKeyNotFound;
        served_ = i;
        id = rows_.ids[i];
        record = reinterpret_cast<const uint8_t*>(rows_.data.data()) + i * length;
        return kStatusSuccess;
    };

    if (ahead && covered && !read.locking && windowCounter_ == counter) {
        // A walk from the row last answered takes the next one; any other read searches the window.
        const bool walk = read.seek == DataFile::Seek::After || read.seek == DataFile::Seek::Before;
        const size_t i = walk && served_ < rows_.Size() && rows_.ids[served_] == read.id &&
                                 (read.key < 0 || KeyAt(spec, served_) == read.value)
                             ? served_ + 1
                             : FirstPast(spec, t);
        if (i < rows_.Size() || complete_) {
            ++hits_;
            return answer(i);
        }
    }

    // From storage. Going on past a window that answered reads (or walking on) asks for more rows next time.
    const bool walk = read.seek == DataFile::Seek::After || read.seek == DataFile::Seek::Before;
    streak_ = covered && (walk || hits_ > 0) ? streak_ + 1 : 0;
    const int limit = ahead ? FetchSize(read) : 1;
    RowBatch batch;
    std::swap(batch, rows_);  // reuses the spent window's buffers
    batch.Clear();
    windowValid_ = false;
    served_ = SIZE_MAX;
    hits_ = 0;
    // A get equal that fetches one row asks for the value itself; reading on needs every row from the value.
    const DataFile::Seek seek = equal && limit > 1 ? DataFile::Seek::GreaterOrEqual : read.seek;
    const std::string value(read.value);
    const int16_t status = read.key >= 0 ? file.ReadKey(read.key, seek, value, read.id, limit, batch)
                                         : file.ReadPhysical(StepOf(read.seek), read.id, limit, batch);
    std::swap(batch, rows_);
    if (status != kStatusSuccess) {
        rows_.Clear();
        return status;
    }
    windowValid_ = ahead;
    windowKey_ = read.key;
    windowDown_ = t.descending;
    boundFromStart_ = t.fromStart;
    boundValue_.assign(t.value);
    boundId_ = t.id;
    // Fewer rows than asked: nothing lies past the last (not so for the value alone of a get equal).
    complete_ = static_cast<int>(rows_.Size()) < limit && seek != DataFile::Seek::Equal;
    windowCounter_ = counter;
    keys_.resize(rows_.Size());
    keyed_.assign(rows_.Size(), false);
    return answer(0);
}

}  // namespace btrieve
