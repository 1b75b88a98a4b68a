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
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "poller/punch/FileHelpers.h"

namespace poller {

inline constexpr size_t kPunchRecordLength = 66;
inline constexpr const char* kPunchFileName = "vmpoll.dat";
inline constexpr const char* kPunchBackupName = "vmpoll.bak";

// Five badge bytes, and a date-time as six bytes: second, minute, hour, day, month, year of the century.
using TBadgeBytes = std::array<uint8_t, 5>;
using TDateTimeBytes = std::array<uint8_t, 6>;

// The record type of a terminal type (low 7 bits; "04" for 0 to "12" for 8, "" beyond).
std::string PunchRecordType(int termType);
// The transaction code of an index (low 7 bits; "00" to "08", "99" for 9, "" beyond).
std::string PunchTransactionCode(int index);

class TVmpoll {
public:
    // Opens both files; raises "FAILED TO OPEN vmpoll.dat" or "FAILED TO OPEN vmpoll.bak".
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
    // terminal can send those punches again without any of them being stored twice.
    bool WriteRecord();

    // Forces the records written since the last call to the disk in both files (nothing to do when none
    // was). A driver calls it before telling a terminal its punches were stored, so a power cut after that
    // loses none. From then on a failed record no longer takes them back. Raises out of SyncFileToDisk.
    void SyncRecords();

private:
    void Put(size_t position, const std::string& text);

    std::array<char, kPunchRecordLength> record_;
    TFileHandle dat_;
    TFileHandle bak_;
    bool unsynced_ = false;
    // The files' sizes at creation or at the last sync: what a failed record cuts them back to.
    long long datKept_ = 0;
    long long bakKept_ = 0;
    bool foldersSynced_ = false;  // the folder entries, once: the files may have been created by this writer
};

}  // namespace poller
