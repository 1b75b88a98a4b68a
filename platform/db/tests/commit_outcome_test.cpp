// What a report of a failed commit says: only a commit whose outcome the server could not tell (38) is said
// to have maybe stored the work; every other failure keeps the caller's own text.
#include <gtest/gtest.h>

#include <memory>

#include "platform/btrieve/Status.h"
#include "platform/db/CommitOutcome.h"
#include "platform/db/EDatabaseError.h"

namespace db {
namespace {

TEST(CommitOutcomeTest, OnlyAnUnknownOutcomeSaysTheWorkMayHaveBeenStored) {
    btrieve::SetLastErrorText("");
    struct Case {
        const char* name;
        std::shared_ptr<EDatabaseError> error;
        std::string text;
    };
    const Case cases[] = {
        {"outcome unknown", std::make_shared<EBtrieveError>(38),
         "Could not save.\nBtrieve Status 38 - The outcome of the transaction is unknown: it may have been "
         "stored\nThe database server may have stored the rule or not: look at the rules before you save it again."},
        {"rolled back", std::make_shared<EBtrieveError>(20), "Could not save."},
        {"a full disk", std::make_shared<EBtrieveError>(18, std::vector<std::string>{"C:\\A.BTR"}), "Could not save."},
        {"no engine status", std::make_shared<EDatabaseError>("Field 'X' not found"), "Could not save."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CommitOutcomeUnknown(*c.error), c.text != "Could not save.");
        EXPECT_EQ(
            SaveFailureText("Could not save.", *c.error, "the rule", "look at the rules before you save it again"),
            c.text);
    }
    EXPECT_EQ(MaybeStoredText("the employee's rows of the run"),
              "The database server may have stored the employee's rows of the run or not.");
}

}  // namespace
}  // namespace db
