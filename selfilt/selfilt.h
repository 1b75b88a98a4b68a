/* The employee selection filter library, libselfilt.so: loaded at run time by the report program.
 *
 * IsEmployeeSelected32 decides for one employee whether a filter expression over the employee's ten
 * user-defined fields holds; ShowFilterDlg lets a user compose such an expression. The library reads the
 * display names of USER_DEFINED_NAMES and every row of USER_DEFINED_FIELDS (database "Time & Attendance")
 * once, at the first call of either of them after it is loaded; a failure of that step fails that call and
 * the next call tries again.
 *
 * Failures never leave as exceptions: a call that fails returns -2 (IsEmployeeSelected32) or 2
 * (ShowFilterDlg), and SelFiltLastError gives the message.
 *
 * The library carries its own copy of the suite's record engine, which keeps one descriptor per open file;
 * closing it drops the process's POSIX locks on that file. The library therefore opens only the dictionary
 * and the two user-defined tables, read-only, and closes them before a call returns: a host must not hold a
 * transaction on those files across a call.
 *
 * It uses the host's QApplication and never creates one; it publishes no window, reads no responder file
 * and leaves no hook on the host's event loop. Calls must not overlap (one thread).
 */
#ifndef SELFILT_H
#define SELFILT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SELFILT_EXPORT __attribute__((visibility("default")))

/* Optional services of the host. Fields the host leaves null fall back to the library's own: a message box
 * (standard error without a display or without an application object) and standard error. */
typedef struct SelFiltHost {
    uint32_t size; /* sizeof(SelFiltHost) as the host was built with; later fields may be added */
    /* Shows an error to the user: "Error: Invalid filter string", or the message of an error raised in the
     * filter editor's handlers while it is open. */
    void (*showError)(const char* text);
    /* Receives the library's diagnostics ("ERROR: " and the message of an invalid filter). */
    void (*debugOutput)(const char* text);
} SelFiltHost;

/* 1 the employee is selected, 0 not selected (also for an empty empNo, whatever the filter), -1 the filter
 * is invalid (after the error was shown and sent to the debug output), -2 the call failed (a conversion or
 * arithmetic error while evaluating, the tables that cannot be read, anything else). Null texts count as
 * empty. */
SELFILT_EXPORT int32_t IsEmployeeSelected32(const char* empNo, const char* filter);

/* Shows the filter editor modally. 1 confirmed: buffer holds the editor's text (lines separated by CR LF),
 * at most size-1 characters and a NUL; 0 cancelled; 2 the call failed (no application object, a registry key
 * or table that cannot be opened, the history that cannot be written). buffer is written only on 1; a null
 * buffer or a size below 1 returns 0 at once. */
SELFILT_EXPORT uint8_t ShowFilterDlg(char* buffer, int32_t size);

/* The message of the last call that failed ("" after a call that did not fail), cut to size-1 characters
 * and NUL-terminated; returns its whole length (0 without writing for a null buffer or a size below 1). */
SELFILT_EXPORT int32_t SelFiltLastError(char* buffer, int32_t size);

/* Sets the host's services (copied; the library keeps no pointer into host memory); null restores the
 * library's own. */
SELFILT_EXPORT void SelFiltSetHost(const SelFiltHost* host);

#ifdef __cplusplus
}
#endif

#endif /* SELFILT_H */
