/*
 * Turns error codes into text and keeps the process-wide disk-fault rules that the zip layer
 * consults before writing or extracting. ErrorText picks where the text comes from by error class:
 * strerror for errno values, libzip's own text for its codes, and the layer's own table for
 * everything else.
 */
#include "platform/zip/ZipError.h"

#include <zip.h>

#include <cstring>

namespace archive {

namespace {
// A function-local static, so the rules come into being on first use and every caller shares one
// set until SetDiskFaults replaces it.
DiskFaults& Faults() {
    static DiskFaults faults;
    return faults;
}
}  // namespace

std::string ErrorText(int code) {
    switch (code) {
        case 0:
            return "No error";
        case kZipCannotOpen:
            return "Cannot open the zip file";
        case kZipNotAZipFile:
            return "The file is not a zip file";
        case kZipUserAbort:
            return "Operation aborted by the user";
        case kZipEmptyArchive:
            return "A zip file must hold at least one file; nothing was written";
        case kZipBusy:
            return "The zip file is busy with another operation";
        case kZipWriteFailed:
            return "The zip file could not be written";
        case kZipDuplicateName:
            return "Duplicate file name";
        case kZipUnsafeName:
            return "The stored name cannot be extracted into the folder";
        case kZipBadCrc:
            return "CRC error: the stored data is damaged";
        case kZipUnsupportedEntry:
            return "The entry is encrypted or uses an unsupported compression method";
        case kZipNoArchive:
            return "No zip file is open";
        default:
            // Codes outside the table still get a text that carries the number; for example, 42
            // gives "Unknown zip error 42".
            return "Unknown zip error " + std::to_string(code);
    }
}

std::string ErrorText(TErrorClass errorClass, int code) {
    switch (errorClass) {
        case TErrorClass::ecFileSystem:
            return std::strerror(code);
        case TErrorClass::ecZip: {
            // libzip builds its text from a zip_error_t, so a temporary one is filled with the
            // code, its text is copied out, and the error is released before returning.
            zip_error_t error;
            zip_error_init_with_code(&error, code);
            std::string text = zip_error_strerror(&error);
            zip_error_fini(&error);
            return text;
        }
        case TErrorClass::ecOwn:
            break;
    }
    return ErrorText(code);
}

void SetDiskFaults(DiskFaults faults) { Faults() = std::move(faults); }

const DiskFaults& CurrentDiskFaults() { return Faults(); }

}  // namespace archive
