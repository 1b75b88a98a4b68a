/*
 * Opens separate cursors bound to a shared component's session, database and table, and keeps one
 * such cursor for the policy pay-code lookups, so the ranges and positions set here never touch
 * the shared component.
 */
#include "accruals/engine/AcrlOwnCursor.h"

#include <algorithm>

#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"

namespace accruals {

namespace {

constexpr const char* kPolicyPayCodeIndex = " 0 - POLPolicyName+PAYPaycode";

}  // namespace

std::unique_ptr<db::TtbTable> OwnCursor(const db::TtbTable& component, const std::string& indexName) {
    return OwnCursor(component, component.TableName(), indexName);
}

std::unique_ptr<db::TtbTable> OwnCursor(const db::TtbTable& component, const std::string& tableName,
                                        const std::string& indexName) {
    auto cursor = std::make_unique<db::TtbTable>();
    cursor->SetSessionName(component.SessionName());
    cursor->SetDatabaseName(component.DatabaseName());
    cursor->SetTableName(tableName);
    // With an empty name, the cursor keeps the table's default index.
    if (!indexName.empty()) cursor->SetIndexName(indexName);
    cursor->Open();
    return cursor;
}

AcrlPolicyPayCodes::AcrlPolicyPayCodes(const db::TtbTable& payCodes)
    : cursor_(OwnCursor(payCodes, kPolicyPayCodeIndex)) {}

AcrlPolicyPayCodes::~AcrlPolicyPayCodes() = default;

bool AcrlPolicyPayCodes::Has(const std::string& policy, const std::string& payCode) {
    // First can leave a range on; clearing it lets FindKey search the whole table.
    cursor_->CancelRange();
    return cursor_->FindKey({policy, payCode});
}

std::vector<std::string> AcrlPolicyPayCodes::Of(const std::string& policy) {
    std::vector<std::string> codes;
    cursor_->SetRange({policy}, {policy});
    for (cursor_->First(); !cursor_->Eof(); cursor_->Next())
        codes.push_back(cursor_->FieldByName("PAYPaycode")->AsString());
    cursor_->CancelRange();
    // Sorting then std::unique drops repeated codes: B, A, B gives A, B.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

const db::TtbTable* AcrlPolicyPayCodes::First(const std::string& policy) {
    cursor_->SetRange({policy}, {policy});
    cursor_->First();
    const bool found = !cursor_->Eof();
    // On a hit, the range stays set so the caller can step with Next within the policy; the next
    // Has, Of or First replaces or clears it.
    if (!found) cursor_->CancelRange();
    return found ? cursor_.get() : nullptr;
}

}  // namespace accruals
