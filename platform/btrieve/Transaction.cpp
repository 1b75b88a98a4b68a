#include "platform/btrieve/Transaction.h"

#include <algorithm>

#include "platform/btrieve/OpenFile.h"
#include "platform/btrieve/Status.h"
#include "platform/btrieve/Storage.h"

namespace btrieve {

DataFile* Transaction::Find(const FileIdentity& identity) const {
    for (const auto& part : parts_)
        if (DataFile* view = part->Find(identity)) return view;
    return nullptr;
}

int Transaction::JoinedCount() const {
    int count = 0;
    for (const auto& part : parts_) count += part->JoinedCount();
    return count;
}

int16_t Transaction::Join(const OpenFile& open, bool wait) {
    if (Find(open.identity)) return kStatusSuccess;
    if (JoinedCount() >= kMaxFiles) return kStatusTooManyFiles;
    for (const auto& part : parts_)
        if (part->Takes(open)) return part->Join(open, wait);
    std::unique_ptr<TransactionPart> part = open.storage->NewTransactionPart();
    if (marked_) part->Mark();  // not running yet: only noted
    // A part that commits remotely goes before every local one, behind the remote ones joined earlier.
    const auto at = part->CommitsRemotely()
                        ? std::find_if(parts_.begin(), parts_.end(), [](const auto& p) { return !p->CommitsRemotely(); })
                        : parts_.end();
    return (*parts_.insert(at, std::move(part)))->Join(open, wait);
}

int16_t Transaction::Mark() {
    int16_t status = kStatusSuccess;
    for (const auto& part : parts_)
        if (const int16_t result = part->Mark(); status == kStatusSuccess) status = result;
    marked_ = true;
    return status;
}

int16_t Transaction::UndoToMark() {
    if (!marked_) return kStatusTransactionError;  // also before any part joined
    int16_t status = kStatusSuccess;
    for (const auto& part : parts_)
        if (const int16_t result = part->UndoToMark(); status == kStatusSuccess) status = result;
    return status;
}

int16_t Transaction::Commit() {
    marked_ = false;
    int16_t status = kStatusSuccess;
    for (const auto& part : parts_) {
        // After a failed part the others roll back: a part committed already stays.
        if (status == kStatusSuccess)
            status = part->Commit();
        else
            part->Rollback();
    }
    return status;
}

void Transaction::Rollback() {
    marked_ = false;
    for (const auto& part : parts_) part->Rollback();
}

bool Transaction::Connected() const {
    return std::any_of(parts_.begin(), parts_.end(), [](const auto& part) { return part->Connected(); });
}

std::vector<FileIdentity> Transaction::AttachedFiles() const {
    std::vector<FileIdentity> files;
    for (const auto& part : parts_)
        for (const FileIdentity& identity : part->AttachedFiles()) files.push_back(identity);
    return files;
}

void Transaction::Close() {
    for (const auto& part : parts_) part->Close();
    parts_.clear();
}

}  // namespace btrieve
