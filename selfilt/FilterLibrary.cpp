/*
 * Holds the filter library's singleton state and runs its operations. EnsureLoaded reads the
 * display names and the per-employee field values into it. IsEmployeeSelected then rewrites a
 * filter with those names, parses it with a resolver bound to the cache, the employee and the load
 * month, and reads the result as a boolean. Unload empties what EnsureLoaded filled. Errors go to
 * the host's hooks when set.
 */
#include "selfilt/FilterLibrary.h"

#include <QCoreApplication>
#include <cstdio>

#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "selfilt/BuiltinFunctions.h"
#include "selfilt/FieldNames.h"
#include "selfilt/FieldResolver.h"
#include "selfilt/Parser.h"
#include "selfilt/TfrmExpression.h"
#include "selfilt/UserTables.h"

namespace selfilt {

namespace {

void OpenReadOnly(db::TtbTable& table, const char* name) {
    PrepareUserTable(table, name);
    table.Open();
}

// Entry n comes from the field named Field(n+1), so values[0] is Field1; every value is read as a
// string.
UserFields ReadFields(const db::TtbTable& table) {
    UserFields values;
    for (int n = 0; n < kUserFieldCount; ++n)
        values[n] = table.FieldByName("Field" + std::to_string(n + 1))->AsString();
    return values;
}

// The newline is appended first so the line is written in one call, and the flush puts it out
// before anything that follows.
void WriteLine(const std::string& text) {
    const std::string line = text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

// IF (filter, TRUE, FALSE) around a filter parsed on its own: the filter is one complete expression, so no
// text of it can close the condition or add to it.
ExpressionPtr SelectionOf(ExpressionPtr filter) {
    auto params = std::make_unique<TParameterList>();
    params->Add(std::move(filter));
    params->Add(std::make_unique<TBooleanLiteral>(true));
    params->Add(std::make_unique<TBooleanLiteral>(false));
    return MakeBuiltinFunction("IF", params);
}

}  // namespace

void ProcessPendingMessages() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

UserFields LoadUserDefinedNames() {
    db::TtbTable table;
    OpenReadOnly(table, kUserDefinedNames);
    table.First();
    UserFields names;
    if (!table.IsEmpty()) names = ReadFields(table);
    table.Close();
    return names;
}

void LoadUserDefinedFields(UserFieldCache& cache) {
    db::TtbTable table;
    OpenReadOnly(table, kUserDefinedFields);
    db::TField* empNo = table.FieldByName("EMPLOYEE NUMBER");
    // Each row's fields go into the cache under at most the first 10 characters of its employee
    // number.
    for (table.First(); !table.Eof(); table.Next()) cache.Insert(empNo->AsString().substr(0, 10), ReadFields(table));
    table.Close();
}

FilterLibrary& FilterLibrary::Instance() {
    static FilterLibrary library;
    return library;
}

void FilterLibrary::EnsureLoaded() {
    if (loaded_) return;
    // Clearing first drops whatever a failed earlier load left behind. Clearing again on failure
    // keeps loaded_ false, so the next call retries the whole load.
    Unload();
    try {
        names_ = LoadUserDefinedNames();
        LoadUserDefinedFields(cache_);
    } catch (...) {
        Unload();
        throw;
    }
    // The year and month of the load day are kept for FieldResolver; loaded_ is set only after
    // both tables were read.
    rtl::Word year, month, day;
    rtl::DecodeDate(rtl::Date(), year, month, day);
    loadYear_ = year;
    loadMonth_ = month;
    loaded_ = true;
}

void FilterLibrary::Unload() {
    cache_.Clear();
    names_ = UserFields{};
    currentEmployee_.clear();
    loaded_ = false;
}

int FilterLibrary::IsEmployeeSelected(const std::string& empNo, const std::string& filter) {
    ProcessPendingMessages();
    int result = 0;
    // An empty employee number gives 0 without parsing. Otherwise currentEmployee_ is updated
    // before the parse, even when the filter then fails.
    if (!empNo.empty()) {
        currentEmployee_ = empNo;
        try {
            ProcessPendingMessages();
            ExpressionPtr tree = SelectionOf(
                ParseExpression(ReplaceFieldNames(filter, names_), FieldResolver(cache_, empNo, loadYear_, loadMonth_)));
            result = tree->ReadBoolean() ? 1 : 0;
            // The tree is freed before pending messages are served again. Only EExpression is
            // caught here; any other exception leaves this method.
            tree.reset();
            ProcessPendingMessages();
        } catch (const EExpression& e) {
            ShowError("Error: Invalid filter string");
            DebugOutput("ERROR: " + e.Message());
            result = -1;
        }
    }
    ProcessPendingMessages();
    return result;
}

bool FilterLibrary::ShowFilterDialog(std::string& text) {
    if (!QCoreApplication::instance()) throw rtl::Exception("No application object");
    ui::TApplication& app = ui::Application();
    // Errors of the editor's handlers go to the host's hook when it has one, else to the error box.
    if (hooks_.showError) {
        app.OnException = [this](const std::exception& e) { hooks_.showError(e.what()); };
    } else {
        // OnException is set on every call, so this removes a handler left by an earlier call
        // whose hooks had showError.
        app.OnException = nullptr;
    }
    return RunExpressionEditor(text);
}

void FilterLibrary::ShowError(const std::string& text) const {
    if (hooks_.showError) {
        hooks_.showError(text);
    } else if (!QCoreApplication::instance()) {
        WriteLine(text);
    } else {
        ui::MessageDlg(text, ui::mtError, {ui::mbOK});
    }
}

void FilterLibrary::DebugOutput(const std::string& text) const {
    if (hooks_.debugOutput)
        hooks_.debugOutput(text);
    else
        WriteLine(text);
}

}  // namespace selfilt
