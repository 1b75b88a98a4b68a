// System error numbers that the Windows services answer with, as GetLastError reported them.
#pragma once

namespace win {

inline constexpr int kErrorFileNotFound = 2;
inline constexpr int kErrorPathNotFound = 3;
inline constexpr int kErrorAccessDenied = 5;
inline constexpr int kErrorBadFormat = 11;
inline constexpr int kErrorSharingViolation = 32;
inline constexpr int kErrorModNotFound = 126;
inline constexpr int kErrorProcNotFound = 127;
inline constexpr int kErrorAlreadyExists = 183;
inline constexpr int kErrorBadExeFormat = 193;

}  // namespace win
