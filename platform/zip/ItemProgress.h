// The events both archive components raise, and the per-item progress count behind the progress event.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/zip/ZipError.h"

namespace archive {

// Item progress: the item's name, its percentage, and `abort`, which the handler sets to stop the operation.
// The handler may let window messages run.
using TArchiveItemProgressEvent = std::function<void(const std::string& item, int percent, bool& abort)>;
// Item failure: the item's name, what was being done to it, and the error's class and code.
using TProcessItemFailureEvent =
    std::function<void(const std::string& item, TProcessType process, TErrorClass errorClass, int code)>;

// Turns bytes done into progress reports for one item: 0 when it starts, one report each time the whole
// percentage rises, and exactly one 100 when the item is complete (also for an empty item). A handler that
// answers abort makes Start/Advance/Finish return true; reports stop then.
class ItemProgress {
public:
    ItemProgress(const TArchiveItemProgressEvent* handler, std::string item, std::uint64_t size)
        : handler_(handler), item_(std::move(item)), size_(size) {}

    bool Start() { return Report(0); }
    bool Advance(std::uint64_t done) {
        if (size_ == 0) return aborted_;
        const int percent = static_cast<int>(done >= size_ ? 99 : done * 100 / size_);
        return percent > last_ ? Report(percent) : aborted_;
    }
    bool Finish() { return last_ < 100 ? Report(100) : aborted_; }
    bool Aborted() const { return aborted_; }

private:
    bool Report(int percent) {
        if (aborted_) return true;
        last_ = percent;
        if (handler_ && *handler_) (*handler_)(item_, percent, aborted_);
        return aborted_;
    }

    const TArchiveItemProgressEvent* handler_;
    std::string item_;
    std::uint64_t size_;
    int last_ = -1;
    bool aborted_ = false;
};

}  // namespace archive
