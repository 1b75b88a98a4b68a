#include "poller/punch/TVmpoll.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/rtl/Exception.h"
#include "platform/win/ExclusiveFile.h"

namespace poller {
namespace {

constexpr const char* kRecordTypes[] = {"04", "05", "06", "07", "08", "09", "10", "11", "12"};
constexpr const char* kTransactionCodes[] = {"00", "01", "02", "03", "04", "05", "06", "07", "08", "99"};

std::string Hex2(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%.2X", value & 0xFFu);
    return text;
}

std::string Dec(int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%.*d", width, value);
    return text;
}

uint8_t Byte(uint32_t value, int index) { return static_cast<uint8_t>(value >> (8 * index)); }

// The value as ten hexadecimal digits, lowest byte first ("%.4x" for it, two digits for the others).
std::string TransferDigits(uint32_t value) {
    char first[8];
    std::snprintf(first, sizeof first, "%.4X", static_cast<unsigned>(Byte(value, 0)));
    return first + Hex2(Byte(value, 1)) + Hex2(Byte(value, 2)) + Hex2(Byte(value, 3));
}

// Leading "0" characters replaced by blanks.
std::string BlankLeadingZeros(std::string digits) {
    for (char& c : digits) {
        if (c != '0') break;
        c = ' ';
    }
    return digits;
}

int Year(uint8_t yearOfCentury) { return (yearOfCentury >= 95 ? 1900 : 2000) + yearOfCentury; }

// The signed low 16 bits, clamped to 0..limit, and whether they were negative.
int SignedCount(uint32_t value, int limit, bool& negative) {
    const int count = static_cast<int16_t>(value & 0xFFFFu);
    negative = count < 0;
    return std::clamp(count, 0, limit);
}

}  // namespace

std::string PunchRecordType(int termType) {
    const int index = termType & 0x7F;
    return index < 9 ? kRecordTypes[index] : "";
}

std::string PunchTransactionCode(int index) {
    index &= 0x7F;
    return index < 10 ? kTransactionCodes[index] : "";
}

TVmpoll::TVmpoll() {
    RepairInterruptedBatch();
    if (!OpenForAppend(kPunchFileName, dat_)) throw rtl::Exception(std::string("FAILED TO OPEN ") + kPunchFileName);
    if (!OpenForAppend(kPunchBackupName, bak_)) {
        CloseFileHandle(dat_);
        throw rtl::Exception(std::string("FAILED TO OPEN ") + kPunchBackupName);
    }
    datKept_ = FileSize(kPunchFileName);
    bakKept_ = FileSize(kPunchBackupName);
    Clear();
}

TVmpoll::~TVmpoll() {
    try {
        // A take-back whose cut was not made, or did not reach the disk, is tried once more, whatever the
        // marker covers: its records were never told of, and the marker stays while the cut still fails.
        if (inBatch_ || cutUnsure_)
            AbandonBatch();
        else if (marked_)
            RemoveDurably(kBatchMarkerName);  // records written outside a batch stay, as they always did
    } catch (const rtl::Exception&) {
        // The marker stays: the next writer's creation repairs the files.
    }
    CloseFileHandle(dat_);
    CloseFileHandle(bak_);
}

bool TVmpoll::RepairPending() { return FileSize(kBatchMarkerName) >= 0; }

namespace {

std::string MarkerScratchName() { return std::string(kBatchMarkerName) + ".new"; }

// What a marker covers: a batch, taken back whole, or records written outside a batch, which stay.
constexpr const char* kBatchKind = "batch";
constexpr const char* kRecordsKind = "records";

// A marker's parts: the sizes line (sizes and kind; for a batch also its number of records and where its end
// keeps it), the terminal line and the kept text after them.
struct TMarker {
    long long dat = -1;
    long long bak = -1;
    std::string kind;
    int records = -1;  // -1: a marker that does not say (written by an earlier version)
    std::string keepAs;
    std::string terminal;
    std::string kept;
};

// Nullopt when the marker lacks its sizes line (a marker is only ever renamed into place whole, so that is no
// marker of ours).
std::optional<TMarker> ParseMarker(const std::string& text) {
    const size_t sizesEnd = text.find('\n');
    if (sizesEnd == std::string::npos) return std::nullopt;
    TMarker marker;
    std::istringstream sizes(text.substr(0, sizesEnd));
    if (!(sizes >> marker.dat >> marker.bak >> marker.kind)) return std::nullopt;
    if (!(sizes >> marker.records)) marker.records = -1;
    sizes >> marker.keepAs;
    const size_t terminalEnd = text.find('\n', sizesEnd + 1);
    marker.terminal =
        text.substr(sizesEnd + 1, terminalEnd == std::string::npos ? std::string::npos : terminalEnd - sizesEnd - 1);
    marker.kept = terminalEnd == std::string::npos ? std::string() : text.substr(terminalEnd + 1);
    return marker;
}

// How far a cut back got: a cut that was not made leaves the records in the file, one not synced may come
// back with a power cut.
enum class TCut { NotMade, Unsynced, Durable };

// Cuts the file back to a size it had and forces the cut and the folder to the disk: a marker that goes after
// this never leaves records behind it that a power cut would bring back.
TCut CutBackDurably(const char* fileName, long long size) {
    if (!CutFileBack(fileName, size)) return TCut::NotMade;
    try {
        SyncFileToDisk(fileName, true);
    } catch (const rtl::Exception&) {
        return TCut::Unsynced;
    }
    return TCut::Durable;
}

// Cuts the file back to the marker's size (the repair forces it to the disk afterwards, with the files it did
// not cut); the answer is how many bytes came off.
long long CutBackToMarker(const char* fileName, long long size) {
    const long long now = FileSize(fileName);
    // A file already shorter (the punch file consumed since) is never lengthened.
    if (size < 0 || now <= size) return 0;
    if (!CutFileBack(fileName, size))
        throw rtl::Exception(std::string("Unable to cut back ") + fileName + " file to an interrupted batch");
    return now - size;
}

// A take-back killed between its cut and its sync, or a sync the disk refused, left a cut that a power cut
// could undo: whatever the repair cut, both files and their folder reach the disk before the marker goes.
void SyncRepairedFile(const char* fileName) {
    if (FileSize(fileName) < 0) return;  // taken by the punch storage: nothing of it to force out
    try {
        SyncFileToDisk(fileName, true);
    } catch (const rtl::Exception&) {
        throw rtl::Exception(std::string("Unable to cut back ") + fileName + " file to an interrupted batch");
    }
}

// The file's bytes from an offset on ("" when it is shorter).
std::string TailFrom(const char* fileName, long long from) {
    std::ifstream in(fileName, std::ios::binary);
    if (from < 0 || !in.seekg(from)) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bytes of the whole punch records (each ended by CR LF) at the start of the text.
long long WholeRecordBytes(const std::string& text) {
    size_t whole = 0;
    while (whole + kPunchRecordLength <= text.size() && text.compare(whole + 64, 2, "\r\n") == 0)
        whole += kPunchRecordLength;
    return static_cast<long long>(whole);
}

// Records written outside a batch answer no terminal's exchange and stay: the backup gets the whole records
// the punch file holds beyond the marker and it lacks (the writer died between the two appends). The answer
// is how many bytes were added; when the two do not agree, both are cut back to the marker instead.
long long CompleteBackup(long long dat, long long bak, long long& datCut, long long& bakCut) {
    const std::string datTail = TailFrom(kPunchFileName, dat);
    const std::string bakTail = TailFrom(kPunchBackupName, bak);
    const size_t whole = datTail.size() / kPunchRecordLength * kPunchRecordLength;
    if (FileSize(kPunchFileName) < dat || FileSize(kPunchBackupName) < bak || bakTail.size() > whole ||
        datTail.compare(0, bakTail.size(), bakTail) != 0) {
        bakCut = CutBackToMarker(kPunchBackupName, bak);
        datCut = CutBackToMarker(kPunchFileName, dat);
        return 0;
    }
    datCut = CutBackToMarker(kPunchFileName, dat + static_cast<long long>(whole));  // a part of a record
    if (whole == bakTail.size()) return 0;
    WriteBufToDisk(datTail.data() + bakTail.size(), whole - bakTail.size(), kPunchBackupName);
    return static_cast<long long>(whole - bakTail.size());
}

// The punches a repaired marker covers, for its line: the terminal's, and a hand reader's one record.
std::string WhosePunches(const std::string& kind, const std::string& terminal, const std::string& kept) {
    const std::string who = terminal.empty() ? std::string("THE TERMINAL") : terminal;
    if (kind != kRecordsKind || kept.empty()) return "THE PUNCHES " + who + " SENDS AGAIN";
    const std::string record = kept.substr(0, kept.find_last_not_of(" \r\n") + 1);
    return "THE PUNCH " + who + " SENDS AGAIN (" + record + ")";
}

}  // namespace

void TVmpoll::RepairInterruptedBatch() {
    std::remove(MarkerScratchName().c_str());  // a marker never renamed into place: no record followed it
    const std::optional<std::string> text = ReadWholeFile(kBatchMarkerName);
    if (!text) return;
    const std::optional<TMarker> marker = ParseMarker(*text);
    std::string keepAs;  // a batch the punch storage took whole ends as it would have
    if (marker) {
        const long long dat = marker->dat, bak = marker->bak;
        const bool records = marker->kind == kRecordsKind;
        long long datCut = 0, bakCut = 0, bakAdded = 0;
        // A record reaches the punch file before the backup, and a take-back cuts the backup first: a backup
        // beyond the marker while the punch file is not beyond its own (or a punch file shorter than at the
        // marker) means the storage program took the punch file since, with what was written after the
        // marker. The backup's whole records beyond the marker were in the punch file it took: they were
        // stored, and stay. The terminal sends again only what the repair cannot tell was stored.
        const long long datNow = FileSize(kPunchFileName);
        const long long bakNow = FileSize(kPunchBackupName);
        const bool consumed = datNow < dat || (bakNow > bak && datNow <= dat);
        const long long stored = consumed ? WholeRecordBytes(TailFrom(kPunchBackupName, bak)) : 0;
        bool taken = consumed;  // the storage took punches the terminal sends again
        if (consumed && records) {
            // A part of a record comes off; without a whole record the punch file may have held one.
            bakCut = CutBackToMarker(kPunchBackupName, bak + stored);
            taken = bakCut > 0 || stored == 0;
        } else if (records) {
            bakAdded = CompleteBackup(dat, bak, datCut, bakCut);
        } else if (consumed && marker->records >= 0 &&
                   stored == marker->records * static_cast<long long>(kPunchRecordLength) && bakNow == bak + stored) {
            keepAs = marker->keepAs;
            taken = false;
        } else {
            bakCut = CutBackToMarker(kPunchBackupName, bak);
            datCut = CutBackToMarker(kPunchFileName, dat);
        }
        SyncRepairedFile(kPunchBackupName);
        SyncRepairedFile(kPunchFileName);
        if (datCut > 0 || bakCut > 0)
            repairNote_ = "PUNCH FILES CUT BACK AFTER AN INTERRUPTED " + std::string(records ? "WRITE" : "BATCH") +
                          (marker->terminal.empty() ? std::string() : " OF " + marker->terminal) + ": " +
                          std::to_string(datCut) + " BYTES OF " + kPunchFileName + ", " + std::to_string(bakCut) +
                          " BYTES OF " + kPunchBackupName;
        else if (bakAdded > 0)
            repairNote_ = std::string(kPunchBackupName) + " BROUGHT IN STEP WITH " + kPunchFileName +
                          " AFTER AN INTERRUPTED WRITE: " + std::to_string(bakAdded) + " BYTES ADDED";
        if (taken)
            repairNote_ +=
                (repairNote_.empty() ? "" : "; ") + std::string(kPunchFileName) +
                " WAS TAKEN BY THE PUNCH STORAGE SINCE: " + WhosePunches(marker->kind, marker->terminal, marker->kept) +
                " MAY BE STORED TWICE";
    }
    if (keepAs.empty())
        RemoveDurably(kBatchMarkerName);
    else
        RenameDurably(kBatchMarkerName, keepAs);
}

void TVmpoll::WriteMarker(bool batch, const std::string& terminal, const std::string& kept, int records) {
    std::string sizes =
        std::to_string(datKept_) + " " + std::to_string(bakKept_) + " " + (batch ? kBatchKind : kRecordsKind);
    if (batch) sizes += " " + std::to_string(records) + (keepAs_.empty() ? std::string() : " " + keepAs_);
    // Written aside and renamed into place: the marker on the disk is always a whole one.
    WriteDurably(MarkerScratchName(), sizes + "\n" + terminal + "\n" + kept);
    RenameDurably(MarkerScratchName(), kBatchMarkerName);
    marked_ = true;
}

bool TVmpoll::TakeBack() {
    // The cut opens the files without sharing: the writer's own hold must go first.
    CloseFileHandle(dat_);
    CloseFileHandle(bak_);
    // The backup first, as records reach it last: the backup is never beyond the marker while the punch file
    // is back at it, which the next writer's repair would read as a punch file taken by the storage program.
    const TCut bak = CutBackDurably(kPunchBackupName, bakKept_);
    const TCut dat = bak != TCut::NotMade ? CutBackDurably(kPunchFileName, datKept_) : TCut::NotMade;
    unsynced_ = false;
    cutUnsure_ = bak != TCut::Durable || dat != TCut::Durable;
    uncut_ = bak == TCut::NotMade ? kPunchBackupName : dat == TCut::NotMade ? kPunchFileName : nullptr;
    OpenForAppend(kPunchFileName, dat_);  // a file not held again is opened afresh at the next record
    OpenForAppend(kPunchBackupName, bak_);
    return !cutUnsure_;
}

void TVmpoll::AbandonBatch() {
    inBatch_ = false;
    if (TakeBack()) {
        RemoveDurably(kBatchMarkerName);
        marked_ = false;
    }
}

void TVmpoll::BeginBatch(const std::string& terminal, const std::string& kept, const std::string& keepAs, int records) {
    // Records written before it and not yet synced stay covered: the marker keeps the sizes it had.
    keepAs_ = keepAs;
    WriteMarker(true, terminal, kept, records);
    inBatch_ = true;
}

void TVmpoll::EndBatch() {
    SyncRecords();
    if (marked_) {
        if (keepAs_.empty())
            RemoveDurably(kBatchMarkerName);
        else
            RenameDurably(kBatchMarkerName, keepAs_);
        marked_ = false;
    }
    inBatch_ = false;
    datKept_ = FileSize(kPunchFileName);
    bakKept_ = FileSize(kPunchBackupName);
}

std::optional<std::string> TVmpoll::KeptText(const std::string& keptName) {
    const std::optional<std::string> text = ReadWholeFile(keptName);
    const std::optional<TMarker> marker = text ? ParseMarker(*text) : std::nullopt;
    if (!marker) return std::nullopt;
    return marker->kept;
}

void TVmpoll::ReplaceKeptText(const std::string& keptName, const std::string& kept) {
    const std::optional<std::string> text = ReadWholeFile(keptName);
    const std::optional<TMarker> marker = text ? ParseMarker(*text) : std::nullopt;
    if (!marker) return;
    const std::string scratch = keptName + ".new";
    WriteDurably(scratch, text->substr(0, text->size() - marker->kept.size()) + kept);
    RenameDurably(scratch, keptName);
}

void TVmpoll::Clear() {
    record_.fill(' ');
    record_[64] = '\r';
    record_[65] = '\n';
}

std::string TVmpoll::GetRecord() const { return std::string(record_.begin(), record_.end()); }

void TVmpoll::SetRecord(const std::string& record) {
    Clear();
    std::copy_n(record.begin(), std::min<size_t>(record.size(), 64), record_.begin());
}

void TVmpoll::Put(size_t position, const std::string& text) {
    for (size_t i = 0; i < text.size() && position + i < 64; ++i) record_[position + i] = text[i];
}

void TVmpoll::SetRecordType(int termType) { Put(0, PunchRecordType(termType)); }

void TVmpoll::SetTransactionCode(int index) { Put(24, PunchTransactionCode(index)); }

int TVmpoll::GetTransactionCode() const {
    for (int i = 0; i < 10; ++i)
        if (kTransactionCodes[i][1] == record_[25]) return i;
    return 9;
}

void TVmpoll::MarkAccessControl() { record_[24] = '5'; }

void TVmpoll::SetBadge(const TBadgeBytes& badge) {
    std::string digits;
    for (uint8_t byte : badge) digits += Hex2(byte);
    Put(2, digits);
}

void TVmpoll::SetDateTime(const TDateTimeBytes& dateTime) {
    Put(12, Dec(Year(dateTime[5]), 4) + Dec(dateTime[4], 2) + Dec(dateTime[3], 2) + Dec(dateTime[2], 2) +
                Dec(dateTime[1], 2));
}

void TVmpoll::SetTransfer(uint32_t value, bool& nonZero) {
    const std::string digits = TransferDigits(value);
    nonZero = digits != "0000000000";
    Put(26, BlankLeadingZeros(digits));
}

void TVmpoll::SetTransfer1(uint32_t value) { Put(26, BlankLeadingZeros(TransferDigits(value))); }
void TVmpoll::SetTransfer2(uint32_t value) { Put(36, BlankLeadingZeros(TransferDigits(value))); }
void TVmpoll::SetTransfer3(uint32_t value) { Put(46, BlankLeadingZeros(TransferDigits(value))); }

void TVmpoll::SetPayCode(uint32_t value) {
    const std::string digits =
        Hex2(Byte(value, 0)) + Hex2(Byte(value, 1)) + Hex2(Byte(value, 2)) + Hex2(Byte(value, 3));
    Put(33, digits.substr(5, 3));
}

void TVmpoll::ClearPayCode() { Put(33, "   "); }

void TVmpoll::SetSecondDateTime(const TDateTimeBytes& dateTime) {
    Put(28, Dec(Year(dateTime[5]), 4) + Dec(dateTime[4], 2) + Dec(dateTime[3], 2));
    Put(42, Dec(dateTime[2], 2) + Dec(dateTime[1], 2));
}

void TVmpoll::SetEntryDate(const TDateTimeBytes& dateTime) {
    Put(48, Dec(Year(dateTime[5]), 4) + Dec(dateTime[4], 2) + Dec(dateTime[3], 2));
}

// The minutes byte keeps to its two positions (a byte above 99 is written as 99).
void TVmpoll::SetHours(uint32_t value, bool& negative) {
    const int hours = SignedCount(value, 99, negative);
    Put(42, Dec(hours, 2) + Dec(std::min<int>(Byte(value, 2), 99), 2));
}

void TVmpoll::SetAmount(uint32_t value, bool& negative) {
    const int amount = SignedCount(value, 999, negative);
    Put(31, Dec(amount, 3) + Dec(std::min<int>(Byte(value, 2), 99), 2));
}

bool TVmpoll::WriteRecord(const std::string& terminal) {
    // Nothing goes on top of records a take-back could not cut off: the cut is tried again first.
    if (uncut_) {
        TakeBack();
        if (uncut_)
            throw rtl::Exception(std::string("Unable to cut back ") + uncut_ + " file to the records last synced");
    }
    // Raises before the record reaches either file.
    if (!marked_) WriteMarker(false, terminal, terminal.empty() ? std::string() : GetRecord());
    CloseFileHandle(dat_);
    CloseFileHandle(bak_);
    try {
        WriteBufToDisk(record_.data(), record_.size(), kPunchFileName);
        WriteBufToDisk(record_.data(), record_.size(), kPunchBackupName);
    } catch (const rtl::Exception&) {
        TakeBackAfterFailure();
        throw;
    }
    unsynced_ = true;
    OpenForAppend(kPunchFileName, dat_);
    return OpenForAppend(kPunchBackupName, bak_);
}

void TVmpoll::SyncRecords() {
    if (!unsynced_) return;
    try {
        SyncFileToDisk(kPunchFileName, !foldersSynced_);
        SyncFileToDisk(kPunchBackupName, !foldersSynced_);
    } catch (const rtl::Exception&) {
        TakeBackAfterFailure();
        throw;
    }
    unsynced_ = false;
    if (!uncut_) cutUnsure_ = false;  // a file's sync forces an earlier cut of it too, once the cut was made
    foldersSynced_ = true;
    // Inside a batch the records are the terminal's until the batch ends.
    if (inBatch_) return;
    datKept_ = FileSize(kPunchFileName);
    bakKept_ = FileSize(kPunchBackupName);
    if (marked_) {
        RemoveDurably(kBatchMarkerName);
        marked_ = false;
    }
}

void TVmpoll::TakeBackAfterFailure() {
    // Outside a batch the files are then back at the marker's sizes and the marker can go; a batch's marker
    // stays until the batch is abandoned.
    if (TakeBack() && !inBatch_ && marked_) {
        try {
            RemoveDurably(kBatchMarkerName);
            marked_ = false;
        } catch (const rtl::Exception&) {
        }
    }
}

}  // namespace poller
