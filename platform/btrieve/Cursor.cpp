#include "platform/btrieve/Cursor.h"

#include <algorithm>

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
    for (Window& w : windows_) {
        w.valid = false;
        w.rows.Clear();
        w.served = SIZE_MAX;
        w.hits = 0;
        w.streak = 0;
    }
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

int Cursor::Window::CompareRow(size_t i, std::string_view value, int64_t id) const {
    if (key >= 0) {
        // Byte order, as SQLite compares the blobs.
        const int c = KeyAt(i).compare(value);
        if (c != 0) return c < 0 ? -1 : 1;
    }
    const int64_t rowId = rows.ids[i];
    return rowId < id ? -1 : (rowId > id ? 1 : 0);
}

bool Cursor::Window::Covers(const Threshold& t) const {
    if (boundFromStart) return true;
    if (t.fromStart) return false;
    // The read's threshold against the window's bound, in ascending order.
    int c = 0;
    if (key >= 0) {
        const int k = t.value.compare(boundValue);
        c = k < 0 ? -1 : (k > 0 ? 1 : 0);
    }
    if (c == 0) c = t.id < boundId ? -1 : (t.id > boundId ? 1 : 0);
    return down ? c <= 0 : c >= 0;
}

bool Cursor::Window::BoundBefore(const Window& o) const {
    if (o.boundFromStart) return false;
    if (boundFromStart) return true;
    int c = 0;
    if (key >= 0) {
        const int k = boundValue.compare(o.boundValue);
        c = k < 0 ? -1 : (k > 0 ? 1 : 0);
    }
    if (c == 0) c = boundId < o.boundId ? -1 : (boundId > o.boundId ? 1 : 0);
    return down ? c > 0 : c < 0;
}

size_t Cursor::Window::FirstPast(const Threshold& t) const {
    if (t.fromStart) return 0;
    // Rows not yet past the threshold come first, in either direction.
    size_t low = 0, high = rows.Size();
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        const int c = CompareRow(mid, t.value, t.id);
        if (down ? c >= 0 : c <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

int16_t Cursor::Fetch(DataFile& file, const Read& read, int64_t& id, const uint8_t*& record,
                      std::string_view& storedKey) {
    const FileSpec& spec = file.Spec();
    const size_t length = spec.RecordLength();
    const bool equal = read.seek == DataFile::Seek::Equal;
    const bool walk = read.seek == DataFile::Seek::After || read.seek == DataFile::Seek::Before;
    const bool ahead = file.ReadsAhead();
    const uint64_t counter = ahead ? file.ChangeCounter() : 0;
    const Threshold t = ThresholdOf(read);

    auto answer = [&](Window& w, size_t i) -> int16_t {
        w.used = ++clock_;
        if (i >= w.rows.Size()) return equal ? kStatusKeyNotFound : kStatusEndOfFile;
        if (equal && w.KeyAt(i) != read.value) return kStatusKeyNotFound;
        w.served = i;
        id = w.rows.ids[i];
        storedKey = w.KeyAt(i);
        record = reinterpret_cast<const uint8_t*>(w.rows.data.data()) + i * length;
        return kStatusSuccess;
    };

    // The windows that hold every row past the threshold up to their last, the one whose bound lies nearest to
    // it first (a window read from the start of the order covers every threshold, yet holds few rows past a
    // later one).
    Window* covering[2] = {};
    int count = 0;
    for (Window& w : windows_)
        if (w.valid && w.key == read.key && w.down == t.descending && w.Covers(t)) covering[count++] = &w;
    if (count == 2 && covering[0]->BoundBefore(*covering[1])) std::swap(covering[0], covering[1]);
    for (int c = 0; c < count && ahead && !read.locking; ++c) {
        Window& w = *covering[c];
        if (w.counter != counter) continue;
        // A walk from the row last answered takes the next one; any other read searches the window.
        const size_t i = walk && w.served < w.rows.Size() && w.rows.ids[w.served] == read.id &&
                                 (read.key < 0 || w.KeyAt(w.served) == read.value)
                             ? w.served + 1
                             : w.FirstPast(t);
        if (i < w.rows.Size() || w.complete) {
            ++w.hits;
            return answer(w, i);
        }
    }

    // From storage, into the covering window (the reads go on past it) or else the one used least lately.
    // A walk, or reads that went on past a window that answered some, ask for more rows each time.
    Window& w = count > 0 ? *covering[0] : (windows_[0].used <= windows_[1].used ? windows_[0] : windows_[1]);
    w.streak = count > 0 && (walk || w.hits > 0) ? w.streak + 1 : 0;
    const int limit = ahead ? std::min(kMaxFetch, (walk ? 2 : 1) << std::min(w.streak, 8)) : 1;
    w.valid = false;
    w.served = SIZE_MAX;
    w.hits = 0;
    w.rows.Clear();  // keeps the buffers
    // A get equal that fetches one row asks for the value itself; reading on needs every row from the value.
    const DataFile::Seek seek = equal && limit > 1 ? DataFile::Seek::GreaterOrEqual : read.seek;
    const std::string value(read.value);
    const int16_t status = read.key >= 0 ? file.ReadKey(read.key, seek, value, read.id, limit, w.rows)
                                         : file.ReadPhysical(StepOf(read.seek), read.id, limit, w.rows);
    if (status != kStatusSuccess) {
        w.rows.Clear();
        return status;
    }
    // The rows are kept only with the counter of the state they were read from: one read before the
    // statement may be a dead writer's, whose pages the statement rolled back.
    w.valid = ahead && file.CounterOfRead(counter, w.counter);
    w.key = read.key;
    w.down = t.descending;
    w.boundFromStart = t.fromStart;
    w.boundValue.assign(t.value);
    w.boundId = t.id;
    // Fewer rows than asked: nothing lies past the last (not so for the value alone of a get equal).
    w.complete = static_cast<int>(w.rows.Size()) < limit && seek != DataFile::Seek::Equal;
    return answer(w, 0);
}

}  // namespace btrieve
