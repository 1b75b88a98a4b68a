#include "reports/core/Report.h"

#include <QCoreApplication>
#include <algorithm>

#include "platform/rtl/Clock.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DayNumbers.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringUtils.h"
#include "reports/core/DataModule.h"
#include "reports/core/ExceptionCodes.h"
#include "reports/core/FilterLibrary.h"
#include "reports/core/IProperties.h"
#include "reports/core/ProfileReading.h"
#include "reports/core/TCUtils.h"

namespace reports {
namespace {

constexpr const char* kByEmpNo = " 0 - EmpNo";

[[noreturn]] void Fail(const std::string& text) { throw rtl::Exception(text); }

std::string Required(TDM& dm, int repId, int code, const std::string& error) {
    return RequiredProperty(dm, repId, code, error);
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& item) { return rtl::SameText(item, value); });
}

int32_t ToDayNumber(rtl::TDateTime date) { return rtl::DateTimeToDayNumber(date); }

void ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace

TReport::TReport(TDM& dm) : dm_(dm), day_(std::make_unique<TEmployeeDaySchedule>(dm)) {}

TReport::~TReport() = default;

void TReport::Reset() {
    name_.clear();
    owner_.reset();
    intervalType_ = 0;
    firstDay_ = lastDay_ = 0;
    payClass_.clear();
    costCenters_.clear(), departments_.clear(), jobClasses_.clear(), payClasses_.clear();
    added_.clear(), removed_.clear();
    reportFields_.clear();
    reportFieldCodes_.clear();
    expression_.clear();
    sortFields_.clear();
    title_.clear();
    totalFormat_ = tfBoth;
    sections_.clear();
    labourFields_.clear();
    output_.reset();
    activity_ = acAll;
    exceptions_.clear();
    onlyWithExceptions_ = false;
}

bool TReport::Load(int repId) {
    loaded_ = false;
    finished_ = false;
    Fire(onBeforeLoad_);
    Reset();
    repId_ = repId;
    name_ = GetProfileName(dm_, repId);
    if (name_.empty()) {
        Fire(onAfterLoad_);
        return false;
    }
    owner_ = TUserInfo::CreateForUser(dm_, GetProfileOwner(dm_, repId));

    LoadInterval();
    LoadCategories();

    BuildFieldCatalogue(dm_.tbTableUSER_DEFINED_NAMES);
    std::vector<std::string> codes;
    ReadPropertyList(dm_, repId, prop::kInformationFields, codes);
    for (const std::string& code : codes) {
        const int number = rtl::StrToIntDef(code, -1);
        const std::string name = FieldDisplayName(number);
        if (!name.empty()) reportFields_.push_back(name);
        if (!FieldColumnName(number).empty()) reportFieldCodes_.push_back(number);
    }

    expression_ = ReadExpression(dm_, repId);
    LoadSortFields();
    ReadProperty(dm_, repId, prop::kTitle, title_);

    std::string value;
    if (!owner_->ShowDollars()) {
        totalFormat_ = tfHours;
    } else if (ReadProperty(dm_, repId, prop::kTotalFormat, value)) {
        totalFormat_ = rtl::StrToIntDef(value, -1);
        if (totalFormat_ < tfDollars || totalFormat_ > tfBoth) Fail("Wrong total format in properties!");
    }

    ReadPropertyList(dm_, repId, prop::kSections, codes);
    for (const std::string& code : codes) {
        const int section = rtl::StrToIntDef(code, -1);
        if (section < rsLabourDistr || section > rsReasons) Fail("Wrong section code in properties!");
        sections_.insert(section);
    }

    if (HasSection(rsLabourDistr) && ReadProperty(dm_, repId, prop::kLabourCount, value)) {
        const int count = rtl::StrToIntDef(value, 0);
        for (int i = 1; i <= count; ++i) {
            if (!ReadProperty(dm_, repId, prop::LabourField(i), value) || value.empty()) continue;
            const int code = rtl::StrToIntDef(value, -1);
            labourFields_.push_back({LabourFieldName(code), code});
        }
    }

    // A profile without a target loads; the engine's set-up decides what such a profile can do.
    if (ReadProperty(dm_, repId, prop::kDestination, value)) {
        output_ = CreateOutputTarget(*this, rtl::StrToIntDef(value, -1));
        if (!output_) Fail("Wrong output type in properties!");
    }

    if (ReadProperty(dm_, repId, prop::kActivity, value)) {
        activity_ = rtl::StrToIntDef(value, -1);
        if (activity_ < acActiveOnly || activity_ > acInactiveOnly) Fail("Wrong activity flag in properties!");
    }

    ReadPropertyList(dm_, repId, prop::kExceptions, codes);
    for (const std::string& code : codes) {
        const int index = rtl::StrToIntDef(code, 0);
        // An index outside the thirty would name no exception the day evaluation knows.
        if (index >= 1 && index <= kExceptionCount) exceptions_.push_back({ExceptionCode(index), index});
    }

    onlyWithExceptions_ =
        Required(dm_, repId, prop::kOnlyWithExceptions, "Wrong print with exceptions flag in properties!") == "1";

    loaded_ = true;
    Fire(onAfterLoad_);
    return true;
}

void TReport::LoadInterval() {
    std::string value;
    if (!ReadProperty(dm_, repId_, prop::kDateInterval, value)) Fail("No interval type in proerties!");
    intervalType_ = rtl::StrToIntDef(value, -1);
    const rtl::TDateTime today = rtl::Date();
    switch (intervalType_) {
        case 0:
        case 1:
            payClass_ = Required(dm_, repId_, prop::kIntervalFirst, "Wrong pay class in properties!");
            SetPayPeriod(intervalType_ == 0 ? 0 : -1);
            break;
        case 2:
            firstDay_ = lastDay_ = ToDayNumber(today);
            break;
        case 3:
            firstDay_ = lastDay_ = ToDayNumber(today - 1);
            break;
        case 4:
        case 5: {
            const rtl::TDateTime date = intervalType_ == 4 ? today : today - 7;
            firstDay_ = ToDayNumber(WeekStart(1, date));
            lastDay_ = ToDayNumber(WeekEnd(1, date));
            break;
        }
        case 6:
            firstDay_ = rtl::StrToInt(Required(dm_, repId_, prop::kIntervalFirst, "No first date in properties!"));
            lastDay_ = rtl::StrToInt(Required(dm_, repId_, prop::kIntervalLast, "No last date in properties!"));
            break;
        default:
            Fail("Wrong interval type in properties!");
    }
}

void TReport::SetPayPeriod(int offset) {
    db::TtbTable& classes = dm_.tbTablePAY_CLASS;
    if (!LocateByField(classes, payClass_, "PayClass")) Fail("Undefind Pay Class: " + payClass_);
    rtl::TDateTime first = 0, last = 0;
    PayPeriodRange(classes.FieldByName("PayPeriod")->AsInteger(), offset, first, last,
                   classes.FieldByName("PayStart")->AsDateTime());
    firstDay_ = ToDayNumber(first);
    lastDay_ = ToDayNumber(last);
}

void TReport::LoadCategories() {
    ReadCategoryLists(dm_, repId_, *owner_,
                      {&costCenters_, &departments_, &jobClasses_, &payClasses_, &added_, &removed_});
}

void TReport::LoadSortFields() {
    const int count =
        rtl::StrToInt(Required(dm_, repId_, prop::kSortCount, "Wrong sorting fields number in properties!"));
    const char* const errors[4] = {"Wrong ordering info for sorting field ", "Wrong page break info for sorting field ",
                                   "Wrong totalling info for sorting field ", "Wrong header info for sorting field "};
    for (int n = 1; n <= count; ++n) {
        bool flags[4];
        for (int part = 1; part <= 4; ++part)
            flags[part - 1] = Required(dm_, repId_, prop::SortFieldOption(n, part),
                                       errors[part - 1] + std::to_string(n) + " !") == "1";
        std::string code;
        ReadProperty(dm_, repId_, prop::SortField(n), code);
        const std::string name = FieldDisplayName(rtl::StrToIntDef(code, -1));
        const bool kept = code == "0" || (!name.empty() && std::find(reportFields_.begin(), reportFields_.end(),
                                                                     name) != reportFields_.end());
        if (kept) sortFields_.push_back({name, flags[0], flags[1], flags[2], flags[3]});
    }
}

bool TReport::LoadForSchedule(int startWeek, int startTime) {
    finished_ = false;
    db::TtbTable& requests = dm_.tbTablesch_rptsel;
    requests.Open();
    int repId = -1;
    try {
        requests.SetRange({startWeek, startTime}, {startWeek, startTime});
        for (requests.First(); !requests.Eof(); requests.Next()) {
            if (rtl::SameText(rtl::Trim(requests.FieldByName("Program")->AsString()), "vm6600")) {
                repId = requests.FieldByName("ReportFormat")->AsInteger();
                break;
            }
        }
        requests.CancelRange();
    } catch (...) {
        requests.Close();
        throw;
    }
    requests.Close();
    return repId != -1 && Load(repId);
}

bool TReport::SelectEmployee(const std::string& empNumber, TFilterLibrary* filter) {
    if (!loaded_) return false;
    const std::string empNo = rtl::Trim(empNumber);
    db::TtbTable& master = dm_.tbTableEMP_MASTER;
    if (master.IndexName() != kByEmpNo) master.SetIndexName(kByEmpNo);
    if (!LocateByField(master, empNo, "EmpNo") || !owner_->IsEmployeeAllowed(empNo)) return false;
    if (!expression_.empty() && !(filter && filter->Bound())) Fail("selfilt.dll wrong or not found");

    const auto value = [&](const char* field) { return rtl::Trim(master.FieldByName(field)->AsString()); };
    const bool byCategory = !Contains(removed_, empNo) && Contains(costCenters_, value("CstCenter")) &&
                            Contains(payClasses_, value("PayClass")) && Contains(jobClasses_, value("JobClass")) &&
                            Contains(departments_, value("DptNo"));
    if (!byCategory && !Contains(added_, empNo)) return false;

    const int active = master.FieldByName("ActInact")->AsInteger();
    if (activity_ == acActiveOnly && active != 0) return false;
    if (activity_ == acInactiveOnly && active != 1) return false;

    if (expression_.empty()) return true;
    return filter->SelectsEmployee(empNo, expression_);
}

void TReport::ClearRows() {
    db::TtbTable* const tables[] = {&dm_.tbTableRPT_TIMECARD_DAILY,  &dm_.tbTableRPT_TIMECARD_LD,
                                    &dm_.tbTableRPT_TIMECARD_CONFIG, &dm_.tbTableRPT_TIMECARD_EMPL,
                                    &dm_.tbTableRPT_TIMECARD_AUDIT,  &dm_.tbTableRPT_TIMECARD_REASON};
    for (db::TtbTable* table : tables) {
        table->SetRange({repId_}, {repId_});
        try {
            table->First();
            while (!table->Eof()) table->Delete();
        } catch (...) {
            table->CancelRange();
            throw;
        }
        table->CancelRange();
    }
}

void TReport::Run() {
    if (!loaded_) return;
    finished_ = false;
    cancel_ = false;
    firstDate_ = rtl::DayNumberToDateTime(firstDay_);
    lastDate_ = rtl::DayNumberToDateTime(lastDay_);

    TFilterLibrary library;
    library.Load();
    db::TtbDatabase& database = dm_.tbDatabaseHXCardReport;
    bool started = false;
    try {
        library.Bind(false);
        TFilterLibrary::ResetShownErrors();
        Fire(onBeforeRun_);
        // Started here or not at all: a transaction that was open before belongs to someone else and is
        // never rolled back by this run.
        database.StartTransaction();
        started = true;
        ClearRows();
        for (int index = 1; index <= kExceptionCount; ++index)
            day_->EnableException(index, std::any_of(exceptions_.begin(), exceptions_.end(),
                                                     [&](const TChosenException& e) { return e.index == index; }));
        RunEmployees(library);
        if (!cancel_) WriteConfigRow();
        database.Commit();
        started = false;
        finished_ = true;
    } catch (...) {
        if (started && database.InTransaction()) {
            try {
                database.Rollback();
            } catch (const std::exception&) {
                // The run's own error is the one the caller needs; the engine drops the transaction anyway.
            }
        }
        audit_.clear();
        library.Free();
        Fire(onAfterRun_);
        throw;
    }
    library.Free();
    Fire(onAfterRun_);
}

void TReport::RunEmployees(TFilterLibrary& library) {
    db::TtbTable& master = dm_.tbTableEMP_MASTER;
    if (master.IndexName() != kByEmpNo) master.SetIndexName(kByEmpNo);
    const bool punches = HasSection(rsPunches), exceptions = HasSection(rsException);
    const bool labour = HasSection(rsLabourDistr), reasons = HasSection(rsReasons), audit = HasSection(rsAudit);
    master.First();
    while (!master.Eof()) {
        const std::string empNo = rtl::Trim(master.FieldByName("EmpNo")->AsString());
        if (onEmployee_) onEmployee_(*this, empNo);
        if (SelectEmployee(empNo, &library)) {
            day_->SetEmployee(empNo);
            rtl::TDateTime date = firstDate_;
            do {
                if (onDay_) onDay_(*this, date);
                day_->SetDate(date);
                for (int shift = 0; shift <= 1; ++shift) {
                    day_->Calculate(shift);
                    if (!day_->ScheduleFound() && day_->PunchCount() == 0 && day_->TotalHours() == 0 &&
                        day_->TotalWages() == 0)
                        continue;
                    if (punches) {
                        if (exceptions || onlyWithExceptions_) day_->EnsureEvaluated();
                        if (onlyWithExceptions_ && !HasSelectedException()) continue;
                        WriteDailyRows();
                    }
                    if (labour) WriteLabourRows();
                    if (reasons) WriteReasonRows();
                }
                if (audit) day_->LoadAuditTrail(audit_);
                ProcessMessages();
                date += 1;
            } while (!cancel_ && date <= lastDate_);
            if (!cancel_) {
                WriteEmployeeRow();
                if (audit) {
                    WriteAuditRows();
                    TEmployeeDaySchedule::FreeAuditList(audit_);
                }
            }
        }
        if (cancel_) break;
        // The selection and the day evaluation move the table: back to this employee before the next.
        LocateByField(master, empNo, "EmpNo");
        master.Next();
        ProcessMessages();
    }
}

bool TReport::HasSelectedException() const {
    return std::any_of(exceptions_.begin(), exceptions_.end(),
                       [&](const TChosenException& e) { return day_->IsException(e.index); });
}

}  // namespace reports
