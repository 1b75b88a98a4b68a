#include "dbtools/tblview32/TableTransfer.h"

#include "platform/db/EDatabaseError.h"
#include "platform/db/TField.h"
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
    for (const std::string& name : names) fields.push_back(table.FindField(name));
    result.records = static_cast<int>(lines.size()) - 1;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::vector<std::string> values = SplitAtTabs(lines[n]);
        if (values.size() != names.size()) {
            result.rejected.push_back(lines[n]);
            if (afterLine) afterLine();
            continue;
        }
        table.Append();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (!fields[i]) continue;
            try {
                fields[i]->SetAsString(values[i]);
            } catch (const std::exception&) {
                fields[i]->Clear();  // a text the field cannot take leaves it empty
            }
        }
        try {
            table.Post();
            ++result.imported;
        } catch (const db::EDatabaseError& error) {
            if (!IsDuplicateKey(error)) {
                table.Cancel();
                throw;
            }
            table.Cancel();
            result.rejected.push_back(lines[n]);
        }
        if (afterLine) afterLine();
    }
    return result;
}

void WriteErrorFile(const std::string& folder, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + kLineEnd;
    win::WriteFileAtomic(folder + "/Error.Txt", text);
}

}  // namespace tblview32
