#include "reports/core/IProperties.h"

#include <filesystem>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringUtils.h"
#include "platform/win/Paths.h"
#include "reports/core/DataModule.h"
#include "shared/UserIdScramble.h"

namespace reports {
namespace {

constexpr const char* kByRepId = " 0 - RepId";
constexpr const char* kByAppUserName = " 1 - AppId+UserId+RepName";
constexpr const char* kByApp = " 1 - AppId+UserId";
constexpr const char* kByUserApp = " 2 - UserId+AppId";
constexpr const char* kSetsIndex = " 0 - RepId+Property";

bool FindRepId(db::TtbTable& names, int repId) {
    names.SetIndexName(kByRepId);
    return names.FindKey({repId});
}

void UseSetsIndex(db::TtbTable& sets) {
    if (sets.IndexName() != kSetsIndex) sets.SetIndexName(kSetsIndex);
}

// Calls visit for each row of the range of one key of PROFILE_SETS, then cancels the range.
template <typename Visit>
void ForEachProperty(db::TtbTable& sets, int repId, int code, Visit visit) {
    UseSetsIndex(sets);
    sets.SetRange({repId, code}, {repId, code});
    try {
        for (sets.First(); !sets.Eof(); sets.Next()) visit(sets.FieldByName("Value")->AsString());
    } catch (...) {
        sets.CancelRange();
        throw;
    }
    sets.CancelRange();
}

// A name the stored field cannot hold whole is refused rather than cut without a word.
void CheckProfileName(TDM& dm, const std::string& name) {
    const std::string problem = ProfileNameTooLong(dm, name);
    if (!problem.empty()) throw rtl::Exception(problem);
}

void DeleteProfileRows(TDM& dm, int repId, bool& existed) {
    db::TtbTable& names = dm.tbTablePROFILE_NAME;
    existed = FindRepId(names, repId);
    if (existed) names.Delete();
    DeleteProperties(dm, repId);
}

}  // namespace

namespace prop {
int SortField(int n) { return 100 + n; }
int SortFieldOption(int n, int part) { return rtl::StrToInt("10" + std::to_string(n) + std::to_string(part)); }
int LabourField(int n) { return rtl::StrToInt("19" + std::to_string(n)); }
int ExpressionChunk(int k) { return rtl::StrToInt("9" + std::to_string(k)); }
}  // namespace prop

std::string GetProfileOwner(TDM& dm, int repId) {
    db::TtbTable& names = dm.tbTablePROFILE_NAME;
    if (!FindRepId(names, repId)) return "";
    return rtl::Trim(shared::UnscrambleUserId(rtl::Trim(names.FieldByName("UserId")->AsString())));
}

std::string GetProfileName(TDM& dm, int repId) {
    db::TtbTable& names = dm.tbTablePROFILE_NAME;
    if (!FindRepId(names, repId)) return "";
    return rtl::Trim(names.FieldByName("RepName")->AsString());
}

int FindProfile(TDM& dm, const std::string& name, const std::string& userId) {
    db::TtbTable& names = dm.tbTablePROFILE_NAME;
    const std::string scrambled = shared::ToAngou(userId);
    const std::string wanted = rtl::Trim(name);
    names.SetIndexName(kByUserApp);
    const int width = names.FieldByName("UserId")->Size();
    int found = -1;
    names.SetRange({scrambled, kReportAppId}, {rtl::PadRight(scrambled, width), kReportAppId});
    try {
        for (names.First(); !names.Eof(); names.Next()) {
            if (names.FieldByName("AppId")->AsInteger() != kReportAppId) continue;
            if (rtl::Trim(names.FieldByName("UserId")->AsString()) != scrambled) continue;
            if (rtl::Trim(names.FieldByName("RepName")->AsString()) == wanted) {
                found = names.FieldByName("RepId")->AsInteger();
                break;
            }
        }
    } catch (...) {
        names.CancelRange();
        throw;
    }
    names.CancelRange();
    return found;
}

std::string ProfileNameTooLong(TDM& dm, const std::string& name) {
    const int width = dm.tbTablePROFILE_NAME.FieldByName("RepName")->Size();
    if (static_cast<int>(name.size()) <= width) return std::string();
    return "Profile name is too long - Use at most " + std::to_string(width) + " characters";
}

int CreateProfile(TDM& dm, const std::string& name, const std::string& userId) {
    CheckProfileName(dm, name);
    if (FindProfile(dm, name, userId) != -1) return -1;
    db::TtbTable& names = dm.tbTablePROFILE_NAME;
    names.SetIndexName(kByAppUserName);
    names.Append();
    names.FieldByName("AppId")->SetAsInteger(kReportAppId);
    names.FieldByName("RepName")->SetAsString(name);
    names.FieldByName("UserId")->SetAsString(shared::ToAngou(userId));
    names.Post();
    return names.FieldByName("RepId")->AsInteger();
}

bool RenameProfile(TDM& dm, int repId, const std::string& newName) {
    db::TtbTable& names = dm.tbTablePROFILE_NAME;
    CheckProfileName(dm, newName);
    if (!FindRepId(names, repId)) return false;
    names.SetIndexName(kByAppUserName);  // the row stays current
    names.Edit();
    names.FieldByName("RepName")->SetAsString(newName);
    names.Post();
    return true;
}

bool DeleteProfile(TDM& dm, int repId) {
    db::TtbDatabase& database = dm.tbDatabaseHXCardReport;
    bool existed = false;
    if (database.InTransaction()) {
        DeleteProfileRows(dm, repId, existed);
        return existed;
    }
    database.StartTransaction();
    try {
        DeleteProfileRows(dm, repId, existed);
        database.Commit();
    } catch (...) {
        // A failed commit has ended the transaction already: its own error is the one to report.
        if (database.InTransaction()) database.Rollback();
        throw;
    }
    return existed;
}

void DeleteTemporaryProfiles(TDM& dm) {
    db::TtbTable& names = dm.tbTablePROFILE_NAME;
    std::vector<int> temporary;
    names.SetIndexName(kByApp);
    names.SetRange({kReportAppId}, {kReportAppId});
    try {
        for (names.First(); !names.Eof(); names.Next())
            if (names.FieldByName("RepName")->AsString().find('\n') != std::string::npos)
                temporary.push_back(names.FieldByName("RepId")->AsInteger());
    } catch (...) {
        names.CancelRange();
        throw;
    }
    names.CancelRange();
    for (int repId : temporary) DeleteProfile(dm, repId);
}

bool IsProfileScheduled(TDM& dm, int repId) {
    if (!std::filesystem::exists(win::MapPath(dm.WorkFilePath("f_schasl.btr")))) return false;
    db::TtbTable& requests = dm.tbTablesch_rptsel;
    requests.Open();
    bool scheduled = false;
    try {
        for (requests.First(); !requests.Eof() && !scheduled; requests.Next())
            scheduled = rtl::Trim(requests.FieldByName("Program")->AsString()) == "vm6600" &&
                        requests.FieldByName("ReportFormat")->AsInteger() == repId;
    } catch (...) {
        requests.Close();
        throw;
    }
    requests.Close();
    return scheduled;
}

bool ReadProperty(TDM& dm, int repId, int code, std::string& value) {
    db::TtbTable& sets = dm.tbTablePROFILE_SETS;
    UseSetsIndex(sets);
    value.clear();
    if (!sets.FindKey({repId, code})) return false;
    value = rtl::Trim(sets.FieldByName("Value")->AsString());
    return true;
}

int ReadPropertyList(TDM& dm, int repId, int code, std::vector<std::string>& list) {
    list.clear();
    ForEachProperty(dm.tbTablePROFILE_SETS, repId, code,
                    [&](const std::string& value) { list.push_back(rtl::Trim(value)); });
    return static_cast<int>(list.size());
}

void WriteProperty(TDM& dm, int repId, int code, const std::string& value) {
    db::TtbTable& sets = dm.tbTablePROFILE_SETS;
    sets.Append();
    sets.FieldByName("RepId")->SetAsInteger(repId);
    sets.FieldByName("Property")->SetAsInteger(code);
    sets.FieldByName("Value")->SetAsString(value);
    sets.Post();
}

void WritePropertyList(TDM& dm, int repId, int code, const std::vector<std::string>& list) {
    for (auto item = list.rbegin(); item != list.rend(); ++item) WriteProperty(dm, repId, code, *item);
}

void DeleteProperties(TDM& dm, int repId) {
    db::TtbTable& sets = dm.tbTablePROFILE_SETS;
    UseSetsIndex(sets);
    sets.SetRange({repId}, {repId});
    try {
        sets.First();
        while (!sets.IsEmpty()) sets.Delete();
    } catch (...) {
        sets.CancelRange();
        throw;
    }
    sets.CancelRange();
}

void WriteExpression(TDM& dm, int repId, const std::string& expression) {
    if (expression.empty()) return;
    int count = 0;
    for (size_t at = 0; at < expression.size(); at += kExpressionChunkLength, ++count)
        WriteProperty(dm, repId, prop::ExpressionChunk(count), expression.substr(at, kExpressionChunkLength));
    WriteProperty(dm, repId, prop::kExpressionChunks, std::to_string(count));
}

std::string ReadExpression(TDM& dm, int repId) {
    std::string countText;
    if (!ReadProperty(dm, repId, prop::kExpressionChunks, countText)) return "";
    const int count = rtl::StrToIntDef(countText, 0);
    std::string expression;
    for (int k = 0; k < count; ++k) {
        // The chunk as stored, not trimmed: a blank at a chunk's edge belongs to the expression. Every chunk
        // but the last was written with its full 80 characters, so blanks the field dropped at its end are
        // put back.
        std::string chunk;
        bool any = false;
        ForEachProperty(dm.tbTablePROFILE_SETS, repId, prop::ExpressionChunk(k), [&](const std::string& value) {
            if (!any) chunk = value;
            any = true;
        });
        if (k < count - 1 && chunk.size() < kExpressionChunkLength)
            chunk.append(kExpressionChunkLength - chunk.size(), ' ');
        expression += chunk;
    }
    return expression;
}

}  // namespace reports
