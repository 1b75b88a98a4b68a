/*
 * Turns a page range and copy count into the 0-based pages to paint, and raises rtl::Exception for
 * counts and ranges that cannot be printed. CheckPageRange uses PageOrder with one collated copy
 * as its test.
 */
#include "platform/ui/PageOrder.h"

#include <algorithm>

#include "platform/rtl/Exception.h"

namespace ui {

void CheckCopies(int copies, const std::string& where) {
    if (copies >= 1 && copies <= kMaxCopies) return;
    throw rtl::Exception("Cannot print " + std::to_string(copies) + " copies" + where + ": from 1 to " +
                         std::to_string(kMaxCopies) + " copies can be printed");
}

std::vector<int> PageOrder(int pages, int fromPage, int toPage, int copies, bool collate) {
    int first = 0, last = pages - 1;
    if (fromPage != 0 || toPage != 0) {
        // A fromPage with toPage left 0 is rejected here, since toPage < fromPage. Example: five
        // pages, 2 to 9 gives first 1 and last 4.
        if (fromPage < 1 || toPage < fromPage) return {};
        first = fromPage - 1;
        last = std::min(toPage, pages) - 1;
    }
    std::vector<int> order;
    if (first > last || copies < 1) return order;
    // Multiplied as size_t, not int.
    order.reserve(static_cast<size_t>(last - first + 1) * copies);
    if (collate) {
        for (int c = 0; c < copies; ++c)
            for (int p = first; p <= last; ++p) order.push_back(p);
    } else {
        for (int p = first; p <= last; ++p)
            for (int c = 0; c < copies; ++c) order.push_back(p);
    }
    return order;
}

void CheckPageRange(int pages, int fromPage, int toPage, const std::string& where) {
    // A zero-page document fails even with 0 and 0, since last is then -1.
    if (!PageOrder(pages, fromPage, toPage, 1, true).empty()) return;
    throw rtl::Exception("Cannot print pages " + std::to_string(fromPage) + " to " + std::to_string(toPage) + where +
                         ": the document has " + std::to_string(pages) + (pages == 1 ? " page" : " pages"));
}

}  // namespace ui
