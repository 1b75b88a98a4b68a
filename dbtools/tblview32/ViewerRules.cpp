#include "dbtools/tblview32/ViewerRules.h"

#include <algorithm>

#include "platform/db/DataFileCheck.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringUtils.h"
#include "platform/win/IniFile.h"
#include "platform/win/Paths.h"

namespace tblview32 {

int InitialDatabaseIndex(const std::vector<std::string>& databases, const std::string& savedName) {
    if (databases.empty()) return -1;
    const std::string wanted = savedName.empty() ? "Time & Attendance" : savedName;
    const auto found = std::find(databases.begin(), databases.end(), wanted);
    return found == databases.end() ? 0 : static_cast<int>(found - databases.begin());
}

int InitialTableIndex(const std::string& databaseName, const std::vector<std::string>& tables,
                      const std::string& savedTable) {
    if (tables.empty()) return -1;
    const auto saved = std::find(tables.begin(), tables.end(), savedTable);
    if (saved != tables.end()) return static_cast<int>(saved - tables.begin());
    for (std::size_t i = 0; i < tables.size(); ++i) {
        try {
            db::TtbTable table;
            table.SetDatabaseName(databaseName);
            table.SetTableName(tables[i]);
            table.SetReadOnly(true);
            table.Open();
            if (!table.IsEmpty()) return static_cast<int>(i);
        } catch (const rtl::Exception&) {
            // A missing or unreadable file: the viewer says so when the user chooses that table.
        }
    }
    return 0;
}

bool IsFileNotFoundText(const std::string& errorText) {
    return errorText.find("Btrieve Status 12") != std::string::npos;
}

std::string ExtractTablePath(const std::string& errorText) {
    const std::size_t open = errorText.find('[');
    if (open == std::string::npos) return {};
    const std::size_t close = errorText.find(']', open + 1);
    if (close == std::string::npos) return {};
    return errorText.substr(open + 1, close - open - 1);
}

std::string AlternativeTablePath(const std::string& altFolder, const std::string& path) {
    const std::size_t cut = path.find_last_of("\\/");
    const std::string fileName = cut == std::string::npos ? path : path.substr(cut + 1);
    return altFolder + "\\" + fileName;
}

std::string DamagedTableRefusal(const std::string& path) {
    const std::string damage = db::DataFileDamage(path);
    if (damage.empty()) return "";
    const std::string shown = path.starts_with("/") ? win::UnmapPath(path) : path;
    return "The table's file " + shown + " " + damage +
           ".\r\nThe table stays in read only mode: nothing is edited in or imported into a damaged file.";
}

bool SearchForward(db::TtbTable& table, const std::string& fieldName, const std::string& upperText) {
    db::TField* field = table.FieldByName(fieldName);
    while (!table.Eof()) {
        if (rtl::UpperCase(rtl::Trim(field->AsString())) == upperText) return true;
        table.Next();
    }
    return false;
}

std::vector<std::string> ReadFindHistory(const win::TIniFile& settings) {
    std::vector<std::string> history;
    for (int i = 1; i <= kFindHistoryKeys; ++i) {
        std::string text = settings.ReadString(kFindHistorySection, "Find" + std::to_string(i), "");
        if (!text.empty()) history.push_back(std::move(text));
    }
    return history;
}

void AddToFindHistory(std::vector<std::string>& history, const std::string& text) {
    std::erase(history, text);
    history.insert(history.begin(), text);
}

void WriteFindHistory(win::TIniFile& settings, const std::vector<std::string>& history) {
    for (int i = 0; i < kFindHistoryKeys; ++i)
        settings.WriteString(kFindHistorySection, "Find" + std::to_string(i + 1),
                             i < static_cast<int>(history.size()) ? history[i] : std::string());
}

const ui::CommandLineForms& CommandLines() {
    static const ui::CommandLineForms forms("tblview32", {"", "P"});
    return forms;
}

}  // namespace tblview32
