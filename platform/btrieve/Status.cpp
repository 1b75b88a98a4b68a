// Texts of the engine's status numbers.
#include "platform/btrieve/Status.h"

namespace btrieve {

// Maps each status constant to a fixed text with a switch. Every branch returns a string literal,
// so the pointer stays valid for the whole run and the caller never frees it.
const char* StatusText(int status) {
    switch (status) {
        case kStatusSuccess:
            return "The operation was successful";
        case kStatusInvalidOperation:
            return "The operation parameter is invalid";
        case kStatusIoError:
            return "The application encountered an I/O error";
        case kStatusFileNotOpen:
            return "The file is not open";
        case kStatusKeyNotFound:
            return "The application cannot find the key value";
        case kStatusDuplicateKey:
            return "The record has a key field containing a duplicate key value";
        case kStatusInvalidKeyNumber:
            return "The key number parameter is invalid";
        case kStatusDifferentKeyNumber:
            return "The key number has changed";
        case kStatusInvalidPositioning:
            return "The current positioning is invalid";
        case kStatusEndOfFile:
            return "The operation encountered the end-of-file";
        case kStatusKeyNotModifiable:
            return "The key field is not modifiable";
        case kStatusInvalidFileName:
            return "The specified filename is invalid";
        case kStatusFileNotFound:
            return "The record manager cannot find the specified file";
        case kStatusDiskFull:
            return "The disk is full";
        case kStatusRecordManagerInactive:
            return "The record manager is inactive";
        case kStatusKeyBufferTooShort:
            return "The key buffer parameter is too short";
        case kStatusDataBufferTooShort:
            return "The data buffer parameter is too short";
        case kStatusPageSizeError:
            return "The page size or data buffer size is invalid";
        case kStatusCreateIoError:
            return "The application cannot create the specified file";
        case kStatusInvalidKeyPosition:
            return "The specified key position is invalid";
        case kStatusInvalidRecordLength:
            return "The specified record length is invalid";
        case kStatusInvalidKeyLength:
            return "The specified key length is invalid";
        case kStatusNotADataFile:
            return "The specified file is not a data file";
        case kStatusTransactionError:
            return "The application encountered a transaction error";
        case kStatusTransactionActive:
            return "Another transaction is active";
        case kStatusCommitUnknown:
            return "The outcome of the transaction is unknown: it may have been stored";
        case kStatusNoTransaction:
            return "An end or abort transaction was issued without a begin transaction";
        case kStatusTooManyFiles:
            return "The transaction tried to access more files than allowed";
        case kStatusInvalidRecordAddress:
            return "The specified record address is invalid";
        case kStatusAccessDenied:
            return "The file access requested is denied";
        case kStatusFileExists:
            return "The specified file already exists";
        case kStatusConflict:
            return "The record manager encountered a record-level conflict";
        case kStatusRecordLocked:
            return "The record or page is locked";
        case kStatusFileLocked:
            return "The file is locked";
        case kStatusIncompatibleMode:
            return "The open mode is incompatible with another open of the file";
        // Any number without a case, such as 3 000 or a negative value, gets this one shared text.
        // Such numbers can be told apart only by the number shown beside the text.
        default:
            return "Unknown status";
    }
}

namespace {

// One text for the whole process, created on first use. It is allocated and never deleted, so it
// is never destroyed at exit, and a call made while other static objects are being torn down still
// finds it alive.
std::string& LastError() {
    static auto* text = new std::string();
    return *text;
}

}  // namespace

// Returns a reference to that same string, not a copy. A caller that keeps the reference sees the
// text change at the next SetLastErrorText, so it must copy any text it wants to keep.
const std::string& LastErrorText() { return LastError(); }
// Replaces the whole text; passing an empty string clears it.
void SetLastErrorText(const std::string& text) { LastError() = text; }

}  // namespace btrieve
