/*
 * Maps each code category to its code table definition and builds or splits the list item texts of
 * the selection dialogs; an item joins code and description with two blanks so that ItemCode can
 * recover the code.
 */
#include "shared/selection/Categories.h"

#include <array>

#include "platform/rtl/Exception.h"
#include "platform/rtl/StringUtils.h"

namespace selection {

const TCodeTable& CodeTableOf(TCategory category) {
    static const std::array<TCodeTable, kCodeCategories> tables = {{
        {"CST_CENTER", "CostCenter", "CostDescrip", "CstCenter", 9},
        {"DEPARTMENT", "DeptNo", "DeptDescrip", "DptNo", 10},
        {"JOB_CLASS", "JobClass", "JobDescrip", "JobClass", 9},
        {"PAY_CLASS", "PayClass", "PayDescrip", "PayClass", 3},
    }};
    // Only categories 0..3 are accepted; any other number raises rtl::Exception instead of
    // indexing past the array.
    if (category < 0 || category >= kCodeCategories) throw rtl::Exception("Unknown selection category");
    return tables[category];
}

std::string MakeItem(const std::string& code, const std::string& description) { return code + "  " + description; }

std::string ItemCode(const std::string& item) {
    // Trimming first keeps a leading blank from giving an empty code: "  10  Shipping " gives
    // "10".
    const std::string trimmed = rtl::Trim(item);
    const size_t blank = trimmed.find(' ');
    return blank == std::string::npos ? trimmed : trimmed.substr(0, blank);
}

}  // namespace selection
