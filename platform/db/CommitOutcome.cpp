/*
 * Decides from the engine status whether a failed commit may still have stored its work, and words
 * the report. Only an EBtrieveError carrying the commit-unknown status adds the error text and the
 * may-have-stored sentence; any other error leaves the caller's text alone.
 */
#include "platform/db/CommitOutcome.h"

#include "platform/btrieve/Status.h"
#include "platform/db/EDatabaseError.h"

namespace db {

bool CommitOutcomeUnknown(const std::exception& error) {
    const auto* engine = dynamic_cast<const EBtrieveError*>(&error);
    return engine && engine->Status() == btrieve::kStatusCommitUnknown;
}

std::string MaybeStoredText(const std::string& work, const std::string& lookBefore) {
    // An empty lookBefore drops the colon part: "the files" gives "The database server may have
    // stored the files or not."
    return "The database server may have stored " + work + " or not" + (lookBefore.empty() ? "" : ": " + lookBefore) +
           ".";
}

std::string SaveFailureText(const std::string& text, const std::exception& error, const std::string& work,
                            const std::string& lookBefore) {
    if (!CommitOutcomeUnknown(error)) return text;
    return text + "\n" + error.what() + "\n" + MaybeStoredText(work, lookBefore);
}

}  // namespace db
