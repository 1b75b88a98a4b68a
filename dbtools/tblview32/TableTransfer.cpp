#include "dbtools/tblview32/TableTransfer.h"

#include "platform/db/CommitOutcome.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/FieldCodec.h"
#include "platform/db/TField.h"
#include "platform/db/TtbDatabase.h"
#include "platform/db/TtbTable.h"
#include "platform/win/AtomicFile.h"

namespace tblview32 {

namespace {

constexpr const char* kLineEnd = "\r\n";

std::vector<std::string> SplitAtTabs(const std::string& line) {
    std::vector<std::string> values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        values.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return values;
        start = tab + 1;
    }
}

// A value as the file can hold it: every tab, CR and LF becomes a blank. Answers whether one did.
bool BlankSeparators(std::string& value) {
    bool changed = false;
    for (char& c : value) {
        if (c == '\t' || c == '\r' || c == '\n') {
            c = ' ';
            changed = true;
        }
    }
    return changed;
}

bool IsDuplicateKey(const std::exception& error) {
    return std::string(error.what()).find("Btrieve Status 5") != std::string::npos;
}

// Puts a value of the file into its field of the row being appended. Answers why the field cannot take it, or
// nothing: an empty value leaves the field empty; a text must fit the field's width whole (a key cut to it would
// name another row); any other type must read as its type.
std::string Assign(db::TField& field, const std::string& value) {
    const db::ValueKind kind = db::KindOf(field.Def());
    if (kind == db::ValueKind::Text || kind == db::ValueKind::Bytes) {
        const std::size_t end = value.find_last_not_of(' ');
        const std::size_t length = end == std::string::npos ? 0 : end + 1;
        if (length > db::TextRoom(field.Def()))
            return "the value of " + field.FieldName() + " is longer than its " +
                   std::to_string(db::TextRoom(field.Def())) + " characters";
    }
    try {
        field.SetAsString(value);
    } catch (const std::exception& error) {
        return field.FieldName() + " cannot take \"" + value + "\" (" + error.what() + ")";
    }
    return {};
}

}  // namespace

TExportResult ExportTable(db::TtbTable& table, const std::string& path) {
    TExportResult result;
    std::string text;
    for (int i = 0; i < table.FieldCount(); ++i) {
        if (i > 0) text += '\t';
        text += table.Fields(i)->FieldName();
    }
    text += kLineEnd;
    table.DisableControls();
    try {
        for (table.First(); !table.Eof(); table.Next()) {
            ++result.rows;
            for (int i = 0; i < table.FieldCount(); ++i) {
                if (i > 0) text += '\t';
                std::string value;
                try {
                    value = table.Fields(i)->AsString();
                } catch (const std::exception&) {
                    // A value the field cannot show as text is written empty.
                }
                if (BlankSeparators(value) && result.blanked++ == 0) {
                    result.firstRow = result.rows;
                    result.firstField = table.Fields(i)->FieldName();
                }
                text += value;
            }
            text += kLineEnd;
        }
    } catch (...) {
        table.EnableControls();
        throw;
    }
    table.EnableControls();
    win::WriteFileAtomic(path, text);
    return result;
}

std::string ExportMessage(const TExportResult& result) {
    std::string message = "Successfully exported " + std::to_string(result.rows) + " record(s).";
    if (result.blanked > 0)
        message += "\n" + std::to_string(result.blanked) +
                   " value(s) held a tab or a line break, written as a blank; the first in row " +
                   std::to_string(result.firstRow) + ", field " + result.firstField + ".";
    return message;
}

std::vector<std::string> ReadImportLines(const std::string& path) {
    const std::optional<std::string> contents = win::ReadFileContents(path);
    if (!contents) throw win::EFileError("The file " + path + " does not exist");
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < contents->size()) {
        std::size_t end = contents->find('\n', start);
        if (end == std::string::npos) end = contents->size();
        std::string line = contents->substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

TImportResult ImportLines(db::TtbTable& table, const std::vector<std::string>& lines,
                          const std::function<void()>& afterLine) {
    TImportResult result;
    if (lines.empty()) return result;
    const std::vector<std::string> names = SplitAtTabs(lines.front());
    std::vector<db::TField*> fields;
    for (const std::string& name : names) {
        db::TField* field = table.FindField(name);
        if (!field)
            throw EImportRefused("The column \"" + name + "\" of the file's first line names no field of the table " +
                                 table.TableName() + ". Nothing was imported.");
        fields.push_back(field);
    }
    result.records = static_cast<int>(lines.size()) - 1;
    const auto refuse = [&](std::size_t n, const std::string& reason) {
        result.rejected.push_back(lines[n]);
        result.reasons.push_back("line " + std::to_string(n + 1) + ": " + reason);
    };
    db::TtbDatabase* database = table.Database();
    const bool ownTransaction = database && !database->InTransaction();
    if (ownTransaction) database->StartTransaction();
    try {
        for (std::size_t n = 1; n < lines.size(); ++n) {
            const std::vector<std::string> values = SplitAtTabs(lines[n]);
            if (values.size() != names.size()) {
                refuse(n, std::to_string(values.size()) + " value(s) where the first line names " +
                              std::to_string(names.size()) + " field(s)");
                if (afterLine) afterLine();
                continue;
            }
            table.Append();
            std::string problem;
            for (std::size_t i = 0; i < fields.size() && problem.empty(); ++i) problem = Assign(*fields[i], values[i]);
            if (!problem.empty()) {
                table.Cancel();
                refuse(n, problem);
                if (afterLine) afterLine();
                continue;
            }
            try {
                table.Post();
                ++result.imported;
            } catch (const db::EDatabaseError& error) {
                table.Cancel();
                if (!IsDuplicateKey(error)) throw;
                refuse(n, "its key is already in the table");
            }
            if (afterLine) afterLine();
        }
        if (ownTransaction) database->Commit();
    } catch (const std::exception& error) {
        if (ownTransaction && database->InTransaction()) {
            try {
                database->Rollback();
            } catch (const std::exception&) {
                // The engine undoes a transaction it could not end when its client goes; the first error is
                // the one to report.
            }
        }
        // A commit whose outcome the database server could not tell may have stored every row: importing the
        // file again would add its rows twice where the key allows duplicates.
        if (db::CommitOutcomeUnknown(error))
            throw rtl::Exception(std::string(error.what()) + "\n" +
                                 db::MaybeStoredText("the rows of the file", "look for them in the table " +
                                                                                 table.TableName() +
                                                                                 " before you import the file again"));
        throw rtl::Exception(std::string(error.what()) + "\nThe import was undone: no record of the file was kept.");
    }
    return result;
}

std::string ImportMessage(const TImportResult& result) {
    constexpr std::size_t kReasonsShown = 5;
    std::string message = "Successfully imported " + std::to_string(result.imported) + " of " +
                          std::to_string(result.records) + " records.";
    if (result.rejected.empty()) return message;
    message += "\n" + std::to_string(result.rejected.size()) + " line(s) were refused and written to Error.Txt:";
    for (std::size_t i = 0; i < result.reasons.size() && i < kReasonsShown; ++i) message += "\n" + result.reasons[i];
    if (result.reasons.size() > kReasonsShown)
        message += "\n... and " + std::to_string(result.reasons.size() - kReasonsShown) + " more.";
    return message;
}

void WriteErrorFile(const std::string& folder, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + kLineEnd;
    win::WriteFileAtomic(folder + "/Error.Txt", text);
}

}  // namespace tblview32
