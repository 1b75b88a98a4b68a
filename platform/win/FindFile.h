// Directory listing with the class library's FindFirst/FindNext/FindClose and Windows file masks.
//
// The path's folder part ("C:\HORALIS\DATA\", a Linux folder, or none for the current folder) is mapped
// through MapPath; its last part is the mask, matched without regard to case: '*' any run of characters,
// '?' one character, and a mask ending in ".*" also matches names without that dot ("*.*" matches every
// name, "ACRL*.*" matches "ACRL"). Entries come in name order (without regard to case), not directory
// order, so listings do not depend on the file system; "." and ".." are never listed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/rtl/DateTime.h"
#include "platform/win/SystemErrors.h"

namespace win {

inline constexpr int faReadOnly = 0x01;  // the owner may not write the file
inline constexpr int faHidden = 0x02;    // name starting with "."
inline constexpr int faSysFile = 0x04;   // neither a regular file nor a folder (device, socket, pipe)
inline constexpr int faVolumeID = 0x08;
inline constexpr int faDirectory = 0x10;
inline constexpr int faArchive = 0x20;
inline constexpr int faAnyFile = 0x3F;

// FindNext after the last entry (the other results are in SystemErrors.h).
inline constexpr int kErrorNoMoreFiles = 18;

struct FindState;

struct TSearchRec {
    int Time = 0;                  // last write time, local, packed as a DOS date and time
    rtl::TDateTime TimeStamp = 0;  // the same moment as a TDateTime (local time)
    std::int64_t Size = 0;
    int Attr = 0;
    std::string Name;
    int ExcludeAttr = 0;
    std::shared_ptr<FindState> FindHandle;
};

// Fills `f` with the first entry matching `path`; returns 0, kErrorFileNotFound when nothing matches or
// kErrorPathNotFound when the folder cannot be read. Hidden, system and folder entries are listed only
// when `attr` names their attribute (faAnyFile lists everything); plain files always.
int FindFirst(const std::string& path, int attr, TSearchRec& f);
// The next entry; kErrorNoMoreFiles after the last.
int FindNext(TSearchRec& f);
// Releases the listing.
void FindClose(TSearchRec& f);

// True when `name` matches the Windows mask (rules above).
bool MatchesMask(std::string_view name, std::string_view mask);

// The listing order: names compared without regard to case, names equal but for case in byte order.
bool NameOrderLess(std::string_view a, std::string_view b);

}  // namespace win
