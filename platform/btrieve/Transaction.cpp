#include "platform/btrieve/Transaction.h"

#include "platform/btrieve/OpenFile.h"
#include "platform/btrieve/ServerDataFile.h"
#include "platform/btrieve/Status.h"

namespace btrieve {

DataFile* Transaction::Find(const FileIdentity& identity) const {
    if (identity.table.empty()) return files_.Find(identity);
    for (const auto& s : servers_)
        if (DataFile* view = s->Find(identity)) return view;
    return nullptr;
}

int Transaction::JoinedCount() const {
    int count = static_cast<int>(files_.Files().size());
    for (const auto& s : servers_) count += s->JoinedCount();
    return count;
}

int16_t Transaction::Join(const OpenFile& open, bool wait) {
    if (Find(open.identity)) return kStatusSuccess;
    if (JoinedCount() >= kMaxFiles) return kStatusTooManyFiles;
    if (open.file->Kind() == Backend::Files) return files_.Join(open, wait);
    const auto& table = static_cast<const ServerDataFile&>(*open.file);
    for (const auto& s : servers_)
        if (s->Service() == table.Location().service) return s->Join(table, open.identity, wait);
    servers_.push_back(std::make_unique<ServerTransaction>(table.Location().service));
    if (marked_) servers_.back()->Mark();  // not running yet: only noted
    return servers_.back()->Join(table, open.identity, wait);
}

int16_t Transaction::Mark() {
    int16_t status = files_.Mark();
    for (const auto& s : servers_)
        if (const int16_t part = s->Mark(); status == kStatusSuccess) status = part;
    marked_ = true;
    return status;
}

int16_t Transaction::UndoToMark() {
    int16_t status = files_.UndoToMark();
    for (const auto& s : servers_)
        if (const int16_t part = s->UndoToMark(); status == kStatusSuccess) status = part;
    return status;
}

int16_t Transaction::Commit() {
    marked_ = false;
    int16_t status = kStatusSuccess;
    for (const auto& s : servers_) {
        // After a failed part the others roll back: a part committed already stays.
        if (status == kStatusSuccess)
            status = s->Commit();
        else
            s->Rollback();
    }
    if (status == kStatusSuccess) return files_.Commit();
    files_.Rollback();
    return status;
}

void Transaction::Rollback() {
    marked_ = false;
    for (const auto& s : servers_) s->Rollback();
    files_.Rollback();
}

bool Transaction::Connected() const {
    for (const auto& s : servers_)
        if (s->Connected()) return true;
    return files_.Connected();
}

void Transaction::Close() {
    for (const auto& s : servers_) s->Close();
    servers_.clear();
    files_.Close();
}

}  // namespace btrieve
