// The pages a printout holds: a page range and the copies, collated or not, and the copies the printer
// layer refuses.
#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/Exception.h"
#include "platform/ui/PageOrder.h"

namespace {

TEST(PageOrderTest, ThePagesOfTheRangeOncePerCopy) {
    struct Case {
        int pages, fromPage, toPage, copies;
        bool collate;
        std::vector<int> order;
    };
    const Case cases[] = {
        {3, 0, 0, 1, true, {0, 1, 2}},
        {3, 0, 0, 2, true, {0, 1, 2, 0, 1, 2}},
        {3, 0, 0, 2, false, {0, 0, 1, 1, 2, 2}},
        {11, 2, 3, 1, true, {1, 2}},
        {11, 2, 3, 2, true, {1, 2, 1, 2}},
        {11, 2, 3, 2, false, {1, 1, 2, 2}},
        {4, 4, 4, 1, true, {3}},
        {4, 3, 9, 1, true, {2, 3}},  // past the end: to the last page
        {4, 5, 7, 1, true, {}},      // none of the pages
        {4, 3, 2, 1, true, {}},      // turned round
        {4, 0, 2, 1, true, {}},      // no first page
        {4, 0, 0, 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pages << " pages, " << c.fromPage << " to " << c.toPage << ", " << c.copies
                                        << (c.collate ? " collated" : " uncollated"));
        EXPECT_EQ(ui::PageOrder(c.pages, c.fromPage, c.toPage, c.copies, c.collate), c.order);
    }
}

TEST(PageOrderTest, CopiesFromOneToTheSpoolersLimit) {
    for (int copies : {1, 2, ui::kMaxCopies}) EXPECT_NO_THROW(ui::CheckCopies(copies)) << copies;
    for (int copies : {0, -1, ui::kMaxCopies + 1, 65537}) {
        try {
            ui::CheckCopies(copies, " on \"Office\"");
            ADD_FAILURE() << copies << " accepted";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), "Cannot print " + std::to_string(copies) +
                                       " copies on \"Office\": from 1 to 9999 copies can be printed");
        }
    }
}

}  // namespace
