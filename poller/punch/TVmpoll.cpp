#include "poller/punch/TVmpoll.h"

#include <algorithm>
#include <cstdio>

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
    CloseFileHandle(dat_);
    CloseFileHandle(bak_);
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

bool TVmpoll::WriteRecord() {
    CloseFileHandle(dat_);
    CloseFileHandle(bak_);
    try {
        WriteBufToDisk(record_.data(), record_.size(), kPunchFileName);
        WriteBufToDisk(record_.data(), record_.size(), kPunchBackupName);
    } catch (const rtl::Exception&) {
        CutFileBack(kPunchFileName, datKept_);
        CutFileBack(kPunchBackupName, bakKept_);
        unsynced_ = false;
        throw;
    }
    unsynced_ = true;
    OpenForAppend(kPunchFileName, dat_);
    return OpenForAppend(kPunchBackupName, bak_);
}

void TVmpoll::SyncRecords() {
    if (!unsynced_) return;
    SyncFileToDisk(kPunchFileName, !foldersSynced_);
    SyncFileToDisk(kPunchBackupName, !foldersSynced_);
    datKept_ = FileSize(kPunchFileName);
    bakKept_ = FileSize(kPunchBackupName);
    unsynced_ = false;
    foldersSynced_ = true;
}

}  // namespace poller
