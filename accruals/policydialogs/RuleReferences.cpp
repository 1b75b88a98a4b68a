/*
 * Keeps the rows that refer to a rule by its identifier in step when an edit renames the rule, and
 * reads the user date typed under the "MM/DD" mask. Each rename works on one data-module
 * component: the extension rows are filtered by policy and pay code and walked, the repeat row is
 * found by key, and the award rows are filtered by the old identifier and renamed until none
 * remains. On an exception each one cancels a pending edit, sets its filter back and rethrows.
 */
#include "accruals/policydialogs/RuleReferences.h"

#include <cctype>
#include <cmath>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AcrlLib.h"
#include "platform/db/FilterQuote.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/StringUtils.h"

namespace accruals {
namespace {

std::string Str(const db::TtbTable& table, const char* field) { return table.FieldByName(field)->AsString(); }

}  // namespace

std::optional<rtl::TDateTime> UserDateOf(const std::string& monthDay) {
    // "MM/DD" as the mask shows it: two places, the literal, two places.
    if (monthDay.size() != 5 || monthDay[2] != '/') return std::nullopt;
    // Returns -1 for blank or non-digit places. For example, " 3/ 7" trims to "3" and "7" and
    // gives 7 March 1999; an empty mask "  /  " gives -1 and no date.
    auto number = [&](std::size_t at) -> int {
        const std::string part = rtl::Trim(monthDay.substr(at, 2));
        if (part.empty()) return -1;
        for (char c : part)
            if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
        return std::stoi(part);
    };
    const int month = number(0), day = number(3);
    rtl::TDateTime date = 0;
    // TryEncodeDate rejects month 13 or day 31 of April; "02/29" fails because 1999 is not a leap
    // year.
    if (month < 0 || day < 0 || !rtl::TryEncodeDate(1999, month, day, date)) return std::nullopt;
    return date;
}

void RenameNewFeatureReferences(TAccrualDataModule& dm, const std::string& policy, const std::string& payCode,
                                const std::string& oldIdentifier, const std::string& newIdentifier) {
    db::TtbTable& features = dm.tblNewFeatures;
    features.Open();
    const std::string oldFilter = features.Filter();
    const bool oldFiltered = features.Filtered();
    // One-based copy of at most the features table's width, so a longer policy name matches its
    // cut stored form.
    const std::string name = rtl::Copy(policy, 1, static_cast<int>(kNewFeaturesPolicyWidth));
    try {
        // The filter is switched off while its text changes and on again afterwards, so the new
        // text takes effect.
        features.SetFiltered(false);
        features.SetFilter("POLPolicyName = " + db::QuoteFilterValue(name) +
                           " AND POLPaycode = " + db::QuoteFilterValue(payCode));
        features.SetFiltered(true);
        // The filter is on policy and pay code only, so a renamed row stays in the filtered set
        // and Next moves on normally.
        for (features.First(); !features.Eof(); features.Next()) {
            for (const char* field : {"NEWStrFeature1", "NEWStrFeature4"}) {
                const std::string value = Str(features, field);
                // An empty field never matches, so an empty old identifier renames nothing.
                if (value.empty() || value != oldIdentifier) continue;
                features.Edit();
                features.FieldByName(field)->SetAsString(newIdentifier);
                features.Post();
            }
        }
    } catch (...) {
        if (features.State() != db::TDataSetState::dsBrowse) features.Cancel();
        features.SetFilter(oldFilter);
        features.SetFiltered(oldFiltered);
        throw;
    }
    features.SetFilter(oldFilter);
    features.SetFiltered(oldFiltered);
}

void RenameRuleRepeat(TAccrualDataModule& dm, const std::string& policy, const std::string& payCode,
                      const std::string& oldIdentifier, const std::string& newIdentifier) {
    // Without this check an unchanged identifier would be a no-op edit and post.
    if (oldIdentifier == newIdentifier) return;
    db::TtbTable& repeats = dm.tblRuleRepeat;
    repeats.Open();
    // A missing repeat row is not an error; nothing is changed.
    if (!repeats.FindKey({policy, payCode, oldIdentifier})) return;
    repeats.Edit();
    repeats.FieldByName("RULEInterval")->SetAsString(newIdentifier);
    repeats.Post();
}

void RenameAwardEntries(TAccrualDataModule& dm, const std::string& policy, const std::string& payCode,
                        const std::string& oldIdentifier, const std::string& newIdentifier) {
    // This early return also keeps the loop below finite: with equal identifiers a renamed row
    // would never leave the filter.
    if (oldIdentifier == newIdentifier) return;
    db::TtbTable& awards = dm.tblHoursToAward;
    awards.Open();
    try {
        awards.SetFilter("AWDPolicy = " + db::QuoteFilterValue(policy) +
                         " AND AWDPayCode = " + db::QuoteFilterValue(payCode) +
                         " AND AWDRuleIdentifier = " + db::QuoteFilterValue(oldIdentifier));
        awards.SetFiltered(true);
        // Each row leaves the filter once it carries the new identifier: take the first until none is left.
        for (awards.First(); !awards.IsEmpty(); awards.First()) {
            awards.Edit();
            awards.FieldByName("AWDRuleIdentifier")->SetAsString(newIdentifier);
            awards.Post();
        }
    } catch (...) {
        if (awards.State() != db::TDataSetState::dsBrowse) awards.Cancel();
        awards.SetFilter("");
        throw;
    }
    // The prior filter text is not restored; the component is left with an empty filter text.
    awards.SetFilter("");
}

}  // namespace accruals
