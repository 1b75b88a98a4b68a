// Status numbers of the keyed-record engine and their texts, as shown in "Btrieve Status %d - %s".
#pragma once

#include <cstdint>
#include <string>

namespace btrieve {

inline constexpr int16_t kStatusSuccess = 0;
inline constexpr int16_t kStatusInvalidOperation = 1;
inline constexpr int16_t kStatusIoError = 2;
inline constexpr int16_t kStatusFileNotOpen = 3;
inline constexpr int16_t kStatusKeyNotFound = 4;
inline constexpr int16_t kStatusDuplicateKey = 5;
inline constexpr int16_t kStatusInvalidKeyNumber = 6;
inline constexpr int16_t kStatusDifferentKeyNumber = 7;
inline constexpr int16_t kStatusInvalidPositioning = 8;
inline constexpr int16_t kStatusEndOfFile = 9;
inline constexpr int16_t kStatusKeyNotModifiable = 10;
inline constexpr int16_t kStatusInvalidFileName = 11;
inline constexpr int16_t kStatusFileNotFound = 12;
inline constexpr int16_t kStatusDiskFull = 18;
inline constexpr int16_t kStatusRecordManagerInactive = 20;
inline constexpr int16_t kStatusKeyBufferTooShort = 21;
inline constexpr int16_t kStatusDataBufferTooShort = 22;
inline constexpr int16_t kStatusPageSizeError = 24;
inline constexpr int16_t kStatusCreateIoError = 25;
inline constexpr int16_t kStatusInvalidKeyPosition = 27;
inline constexpr int16_t kStatusInvalidRecordLength = 28;
inline constexpr int16_t kStatusInvalidKeyLength = 29;
inline constexpr int16_t kStatusNotADataFile = 30;
inline constexpr int16_t kStatusTransactionError = 36;   // the transaction cannot go on
inline constexpr int16_t kStatusTransactionActive = 37;  // begin while the client's transaction runs
// The end of a transaction on a database server whose outcome is unknown: the server did not answer the
// commit and could not tell within the bound whether it stored the transaction, so it may have.
inline constexpr int16_t kStatusCommitUnknown = 38;
inline constexpr int16_t kStatusNoTransaction = 39;
inline constexpr int16_t kStatusTooManyFiles = 40;
inline constexpr int16_t kStatusInvalidRecordAddress = 43;
inline constexpr int16_t kStatusAccessDenied = 46;
inline constexpr int16_t kStatusFileExists = 59;
inline constexpr int16_t kStatusConflict = 80;
inline constexpr int16_t kStatusRecordLocked = 84;
inline constexpr int16_t kStatusFileLocked = 85;
inline constexpr int16_t kStatusIncompatibleMode = 88;

// The text of a status number; unknown numbers get a generic text. Never null.
const char* StatusText(int status);

// The text of the last failure the engine explained beyond its status (a database server that cannot be
// reached, a wrong service, a missing table, a dropped connection), naming the service and the table. Each
// call into the engine clears it first.
const std::string& LastErrorText();
void SetLastErrorText(const std::string& text);

}  // namespace btrieve
