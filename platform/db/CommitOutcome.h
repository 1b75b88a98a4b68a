// What a report of a failed commit says about the work. A commit whose answer was lost and whose outcome the
// database server could not tell (status 38) may have stored the work: such a report says so, and what to
// look at before the work is repeated, never that the work was undone.
#pragma once

#include <exception>
#include <string>

namespace db {

// Whether `error` is a commit whose outcome is unknown (EBtrieveError with status 38).
bool CommitOutcomeUnknown(const std::exception& error);

// "The database server may have stored <work> or not.", or with `lookBefore` (what to look at before the
// work is done again, e.g. "look for them in ... before you import the file again")
// "The database server may have stored <work> or not: <lookBefore>.".
std::string MaybeStoredText(const std::string& work, const std::string& lookBefore = {});

// A caller's own text for a failed save (a box that names no status): for a commit whose outcome is unknown it
// is followed by the error and MaybeStoredText(work, lookBefore), each on a line of its own; else it stands alone.
std::string SaveFailureText(const std::string& text, const std::exception& error, const std::string& work,
                            const std::string& lookBefore);

}  // namespace db
