// The punch file writer: one 66-byte punch record at a time appended to "vmpoll.dat" (consumed by the
// punch-storage program) and "vmpoll.bak" (never emptied here), both in the current folder.
//
// Record layout, positions from 0: 0-1 record type, 2-11 badge, 12-15 year, 16-17 month, 18-19 day,
// 20-21 hour, 22-23 minute, 24-25 transaction code, 26-55 the fields of the code, 56-63 blank, 64-65 CR LF.
// Fields the code does not carry stay blank. From creation to destruction both files are held without
// sharing; around each record the hold is dropped, the record appended to each file, and the hold taken
// again, so the files only ever grow by whole records. A record that cannot reach both files reaches neither,
// and neither do the records written since the last sync: no terminal was told of them yet, so it sends them
// again (a Kronos clock its whole report, a CMI terminal or a hand reader the one unacknowledged punch).
//
// A process that dies cannot take anything back, so the writer leaves a marker on the disk ("vmpoll.pnd":
// both files' sizes, the terminal and what the driver keeps with it) before the first record that no
// terminal has been told of, and the next writer's creation cuts both files back to a marker that is still
// there. That also brings the two files back in step when the process died between a record's two appends.
// A driver opens a batch for what one acknowledgement covers and ends it just before the acknowledgement; a
// batch that never ends is taken back when the writer goes. Records written outside a batch are covered up to
// the next SyncRecords too, but they stay: the backup is only brought in step with the punch file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "poller/punch/FileHelpers.h"

namespace poller {

inline constexpr size_t kPunchRecordLength = 66;
inline constexpr const char* kPunchFileName = "vmpoll.dat";
inline constexpr const char* kPunchBackupName = "vmpoll.bak";
inline constexpr const char* kBatchMarkerName = "vmpoll.pnd";

// Five badge bytes, and a date-time as six bytes: second, minute, hour, day, month, year of the century.
using TBadgeBytes = std::array<uint8_t, 5>;
using TDateTimeBytes = std::array<uint8_t, 6>;

// The record type of a terminal type (low 7 bits; "04" for 0 to "12" for 8, "" beyond).
std::string PunchRecordType(int termType);
// The transaction code of an index (low 7 bits; "00" to "08", "99" for 9, "" beyond).
std::string PunchTransactionCode(int index);

class TVmpoll {
public:
    // Opens both files; raises "FAILED TO OPEN vmpoll.dat" or "FAILED TO OPEN vmpoll.bak". A batch marker
    // left by a writer that died is taken first: both files are cut back to it (RepairNote says so) and forced
    // to the disk with their folder before it goes, or, when that is impossible, "Unable to cut back <file>
    // file to an interrupted batch" is raised and the marker stays.
    TVmpoll();
    ~TVmpoll();
    TVmpoll(const TVmpoll&) = delete;
    TVmpoll& operator=(const TVmpoll&) = delete;

    // 64 blanks, CR, LF.
    void Clear();
    std::string GetRecord() const;
    // Takes a whole record built as text; one of another length is cut or padded with blanks to 64 and ends
    // with CR LF.
    void SetRecord(const std::string& record);

    void SetRecordType(int termType);
    void SetTransactionCode(int index);
    // The index 0-9 of the code whose second character is position 25; 9 when none is.
    int GetTransactionCode() const;
    void MarkAccessControl();

    void SetBadge(const TBadgeBytes& badge);
    void SetDateTime(const TDateTimeBytes& dateTime);
    // Positions 26-35; nonZero is false when the value is 0 (the positions are then blank).
    void SetTransfer(uint32_t value, bool& nonZero);
    void SetTransfer1(uint32_t value);
    void SetTransfer2(uint32_t value);
    void SetTransfer3(uint32_t value);
    void SetPayCode(uint32_t value);
    void ClearPayCode();
    void SetSecondDateTime(const TDateTimeBytes& dateTime);
    void SetEntryDate(const TDateTimeBytes& dateTime);
    // Low 16 bits a signed count, third byte the minutes; negative says whether the count was below 0.
    void SetHours(uint32_t value, bool& negative);
    void SetAmount(uint32_t value, bool& negative);

    // Appends the record to both files (raising out of WriteBufToDisk on failure) and holds them again; the
    // answer is whether "vmpoll.bak" could be held again. A file not held again is opened afresh at the next
    // record. On a failure both files are cut back to their sizes at the last sync (or at creation), so the
    // terminal can send those punches again without any of them being stored twice; a cut that could not be
    // made is tried again before the next record, which raises "Unable to cut back <file> file to the records
    // last synced" while it still cannot. Outside a batch, terminal names who sends the record again (for a hand
    // reader, the reader), so that the repair after a kill names that terminal and the record.
    bool WriteRecord(const std::string& terminal = {});

    // Forces the records written since the last call to the disk in both files (nothing to do when none
    // was). A driver calls it before telling a terminal its punches were stored, so a power cut after that
    // loses none. From then on a failed record no longer takes them back (inside a batch: until the batch
    // ends). A sync that fails takes the records back as a failed record does, then raises out of
    // SyncFileToDisk: records that may not be on the disk are records the terminal must send again.
    void SyncRecords();

    // Opens a batch for the terminal (a text for the log, such as "Plant TERMINAL 01") before its first
    // record, writing the marker; kept is what EndBatch keeps for the driver in the file keepAs (none when
    // empty), and records the number of records the batch will write (-1: not said, the repair then cannot
    // tell a batch the punch storage took whole). Raises when the marker cannot be written (nothing was then
    // written).
    void BeginBatch(const std::string& terminal, const std::string& kept = {}, const std::string& keepAs = {},
                    int records = -1);
    // The batch's records are synced and the terminal is about to be told: the marker goes, or it becomes the
    // batch's keepAs file in one rename (kept text and all; KeptText reads it back), so that no moment lacks
    // both. Raises out of SyncRecords; the records are then taken back and the marker stays. The next writer's
    // repair ends a batch the same way when the punch storage took all its records with the punch file.
    void EndBatch();
    // What EndBatch kept in the file; nullopt when there is no such file.
    static std::optional<std::string> KeptText(const std::string& keptName);
    // Replaces what the file keeps, whole (written aside and renamed into place); nothing when there is no such
    // file. Raises out of WriteDurably and RenameDurably.
    static void ReplaceKeptText(const std::string& keptName, const std::string& kept);
    // What the creation repaired ("" when nothing), for the driver's log.
    const std::string& RepairNote() const { return repairNote_; }
    // Whether a marker waits for the next writer's repair (a take-back or a repair that could not cut the
    // files back): the punch files may hold records no terminal was told were stored, which the punch storage
    // must not take before the repair.
    static bool RepairPending();

private:
    void Put(size_t position, const std::string& text);
    void RepairInterruptedBatch();
    void WriteMarker(bool batch, const std::string& terminal, const std::string& kept, int records = -1);
    // Cuts both files back to the kept sizes and forces the cuts to the disk, so that the marker may go after
    // it; the answer is whether both cuts reached the disk.
    bool TakeBack();
    // Taking back a batch that did not end: cut back to its marker, then the marker goes.
    void AbandonBatch();
    void TakeBackAfterFailure();

    std::array<char, kPunchRecordLength> record_;
    TFileHandle dat_;
    TFileHandle bak_;
    bool unsynced_ = false;
    // The files' sizes at creation, at the last sync outside a batch or at the end of the last batch: what a
    // failed record cuts them back to, and what the marker holds.
    long long datKept_ = 0;
    long long bakKept_ = 0;
    bool foldersSynced_ = false;   // the folder entries, once: the files may have been created by this writer
    bool marked_ = false;          // the marker is on the disk
    bool inBatch_ = false;         // opened by BeginBatch (else the marker covers the records up to a sync)
    bool cutUnsure_ = false;       // a cut back may not be on the disk: the marker stays for the next writer
    const char* uncut_ = nullptr;  // the file a take-back could not cut: its records beyond the kept size stay
    std::string keepAs_;           // where the open batch's marker goes at its end
    std::string repairNote_;
};

}  // namespace poller
