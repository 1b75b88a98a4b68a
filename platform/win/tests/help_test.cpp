/*
 * Checks that WinHelp returns true and records each request (file, command, number and text) in
 * call order, until ClearHelpRequests empties the record.
 */
#include "platform/win/Help.h"

#include <gtest/gtest.h>

namespace {

TEST(WinHelp, RequestsAreRecordedInOrder) {
    win::ClearHelpRequests();
    EXPECT_TRUE(win::WinHelp("VM1000.HLP", win::HELP_CONTEXT, 6001));
    // A partial-key call with an empty string is recorded with number 0 and an empty text.
    EXPECT_TRUE(win::WinHelp("VM1000.HLP", win::HELP_PARTIALKEY, ""));
    EXPECT_TRUE(win::WinHelp("winhelp.hlp", win::HELP_CONTENTS, 0));
    const std::vector<win::HelpRequest> expected = {
        {"VM1000.HLP", win::HELP_CONTEXT, 6001, ""},
        {"VM1000.HLP", win::HELP_PARTIALKEY, 0, ""},
        {"winhelp.hlp", win::HELP_CONTENTS, 0, ""},
    };
    EXPECT_EQ(win::HelpRequests(), expected);
    win::ClearHelpRequests();
    EXPECT_TRUE(win::HelpRequests().empty());
}

}  // namespace
