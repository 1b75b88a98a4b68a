#include "reports/core/EditPropModel.h"

#include <algorithm>

#include "platform/rtl/Clock.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DayNumbers.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/seams/PrinterNames.h"
#include "reports/core/DataModule.h"
#include "reports/core/DateIntervalRules.h"
#include "reports/core/ExceptionCodes.h"
#include "reports/core/IProperties.h"
#include "reports/core/ProfileReading.h"
#include "reports/core/TCUtils.h"

namespace reports {
namespace {

[[noreturn]] void Fail(const std::string& text) { throw rtl::Exception(text); }

std::string Required(TDM& dm, int repId, int code, const std::string& error) {
    return RequiredProperty(dm, repId, code, error);
}

// A value stored between "<" and ">": without its first and last character.
std::string Unbracketed(const std::string& value) {
    return value.size() >= 2 ? value.substr(1, value.size() - 2) : std::string();
}

struct Category {
    int code;
    std::vector<std::string> TProfileData::*list;
    db::TtbTable TDM::*table;
    const char* field;
    bool (TUserInfo::*allowed)(const std::string&) const;
};
const Category kCategories[] = {
    {prop::kCostCenters, &TProfileData::costCenters, &TDM::tbTableCST_CENTER, "CostCenter",
     &TUserInfo::IsCostCenterAllowed},
    {prop::kDepartments, &TProfileData::departments, &TDM::tbTableDEPARTMENT, "DeptNo",
     &TUserInfo::IsDepartmentAllowed},
    {prop::kJobClasses, &TProfileData::jobClasses, &TDM::tbTableJOB_CLASS, "JobClass", &TUserInfo::IsJobClassAllowed},
    {prop::kPayClasses, &TProfileData::payClasses, &TDM::tbTablePAY_CLASS, "PayClass", &TUserInfo::IsPayClassAllowed}};

constexpr int kSectionSaveOrder[] = {scPunches, scReasons, scLabour, scAudit, scExceptions, scSignature};

}  // namespace

TEditPropModel::TEditPropModel(TDM& dm, std::function<std::vector<std::string>()> printers)
    : dm_(dm), printers_(std::move(printers)) {
    if (!printers_) printers_ = ui::InstalledPrinters;
}

void TEditPropModel::SetOwner(const std::string& userId) {
    user_.reset();
    user_ = TUserInfo::CreateForUser(dm_, userId);
}

void TEditPropModel::SetOwnerToLoggedInUser() {
    user_.reset();
    user_ = TUserInfo::Create(dm_);
}

void TEditPropModel::NewProfile() {
    data = TProfileData{};
    data.firstDate = data.lastDate = rtl::Date();
    if (!user_) user_ = TUserInfo::Create(dm_);
    BuildFieldCatalogue(dm_.tbTableUSER_DEFINED_NAMES);
    for (int code : {1, 2, 3, 4, 6, 7}) data.infoFields.push_back({FieldDisplayName(code), code});
    for (int index = 1; index <= kExceptionCount; ++index) data.exceptions.push_back({ExceptionCode(index), index});
    for (const Category& c : kCategories) {
        db::TtbTable& table = dm_.*c.table;
        std::vector<std::string>& list = data.*c.list;
        for (table.First(); !table.Eof(); table.Next()) {
            const std::string code = rtl::Trim(table.FieldByName(c.field)->AsString());
            if (((*user_).*c.allowed)(code)) list.push_back(code);
        }
    }
}

void TEditPropModel::ClearLists() {
    for (const Category& c : kCategories) (data.*c.list).clear();
    data.added.clear();
    data.removed.clear();
    data.infoFields.clear();
    data.labourFields.clear();
    data.exceptions.clear();
}

void TEditPropModel::ComputePayPeriod(int offset) {
    db::TtbTable& classes = dm_.tbTablePAY_CLASS;
    if (!LocateByField(classes, rtl::Trim(data.payClass), "PayClass")) Fail("Undefind Pay Class: " + data.payClass);
    PayPeriodRange(classes.FieldByName("PayPeriod")->AsInteger(), offset, data.firstDate, data.lastDate,
                   classes.FieldByName("PayStart")->AsDateTime());
}

void TEditPropModel::LoadProfile(int repId) {
    // Every item starts from its default, so that nothing of the profile shown before stays.
    data = TProfileData{};
    data.firstDate = data.lastDate = rtl::Date();
    data.name = GetProfileName(dm_, repId);
    user_.reset();
    user_ = TUserInfo::CreateForUser(dm_, GetProfileOwner(dm_, repId));
    data.repId = repId;
    std::string value;

    if (!ReadProperty(dm_, repId, prop::kInformationType, value)) Fail("Wrong report type in properties!");
    data.infoType = rtl::StrToInt(value);

    if (!ReadProperty(dm_, repId, prop::kDateInterval, value)) Fail("No interval type in proerties!");
    data.intervalType = rtl::StrToIntDef(value, -1);
    const rtl::TDateTime today = rtl::Date();
    switch (data.intervalType) {
        case 0:
        case 1:
            data.payClass = Required(dm_, repId, prop::kIntervalFirst, "Wrong pay class in properties!");
            ComputePayPeriod(data.intervalType == 0 ? 0 : -1);
            break;
        case 6:
            data.firstDate = rtl::DayNumberToDateTime(
                rtl::StrToInt(Required(dm_, repId, prop::kIntervalFirst, "No first date in properties!")));
            data.lastDate = rtl::DayNumberToDateTime(
                rtl::StrToInt(Required(dm_, repId, prop::kIntervalLast, "No last date in properties!")));
            break;
        default:
            // Today, yesterday, the current week and last week.
            if (!FixedIntervalDates(data.intervalType, today, data.firstDate, data.lastDate))
                Fail("Wrong interval type in properties!");
    }

    ReadCategories();

    BuildFieldCatalogue(dm_.tbTableUSER_DEFINED_NAMES);
    std::vector<std::string> codes;
    ReadPropertyList(dm_, repId, prop::kInformationFields, codes);
    for (const std::string& code : codes) {
        const int number = rtl::StrToIntDef(code, -1);
        const std::string name = FieldDisplayName(number);
        if (!name.empty()) data.infoFields.push_back({name, number});
    }

    data.expression = ReadExpression(dm_, repId);

    const int count =
        rtl::StrToInt(Required(dm_, repId, prop::kSortCount, "Wrong sorting fields number in properties!"));
    int kept = 0;
    for (int n = 1; n <= count; ++n) {
        const std::array<std::string, 4> options = ReadSortOptions(dm_, repId, n);
        int flags[4];
        for (int part = 0; part < 4; ++part) flags[part] = rtl::StrToInt(options[part]);
        ReadProperty(dm_, repId, prop::SortField(n), value);
        const int code = rtl::StrToIntDef(value, -1);
        const std::string name = FieldDisplayName(code);
        const bool shown = std::any_of(data.infoFields.begin(), data.infoFields.end(),
                                       [&](const CodedName& f) { return !name.empty() && f.name == name; });
        // A sort field on an information field the profile no longer shows is dropped; the next ones move up.
        if ((value == "0" || shown) && kept < static_cast<int>(data.sorts.size()))
            data.sorts[kept++] = {code, flags[0], flags[1], flags[2], flags[3]};
    }
    data.sortCount = kept;

    ReadProperty(dm_, repId, prop::kTitle, data.title);

    if (user_->ShowDollars())
        data.totalFormat = ReadProperty(dm_, repId, prop::kTotalFormat, value) ? rtl::StrToIntDef(value, 1) : 1;

    ReadPropertyList(dm_, repId, prop::kSections, codes);
    data.sections = {};
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
        const int section = rtl::StrToIntDef(*it, -1);
        if (section >= scLabour && section <= scReasons) {
            data.sections[section] = 1;
        } else {
            data.sections = {};
            data.sections[scPunches] = data.sections[scExceptions] = 1;
        }
    }
    if (!data.sections[scPunches]) data.sections[scExceptions] = 0;

    if (data.sections[scLabour] && ReadProperty(dm_, repId, prop::kLabourCount, value)) {
        const int labour = rtl::StrToIntDef(value, 0);
        for (int n = 1; n <= labour; ++n) {
            if (!ReadProperty(dm_, repId, prop::LabourField(n), value) || value.empty()) continue;
            const int code = rtl::StrToIntDef(value, -1);
            data.labourFields.push_back({LabourFieldName(code), code});
        }
    }

    if (ReadProperty(dm_, repId, prop::kDestination, value) && !value.empty()) data.destination = rtl::StrToInt(value);
    LoadOutputProperties();

    data.activity = ReadProperty(dm_, repId, prop::kActivity, value) ? rtl::StrToIntDef(value, 0) : 0;
    data.onlyWithExceptions =
        ReadProperty(dm_, repId, prop::kOnlyWithExceptions, value) ? rtl::StrToIntDef(value, 0) : 0;

    ReadPropertyList(dm_, repId, prop::kExceptions, codes);
    for (const std::string& code : codes) {
        const int index = rtl::StrToIntDef(code, 0);
        if (index >= 1 && index <= kExceptionCount) data.exceptions.push_back({ExceptionCode(index), index});
    }
}

void TEditPropModel::ReadCategories() {
    ReadCategoryLists(
        dm_, data.repId, *user_,
        {&data.costCenters, &data.departments, &data.jobClasses, &data.payClasses, &data.added, &data.removed});
}

void TEditPropModel::LoadOutputProperties() {
    const int repId = data.repId;
    std::string value;
    if (data.destination == 0) {
        const std::vector<std::string> printers = printers_();
        if (ReadProperty(dm_, repId, prop::kPrinterName, value) &&
            std::find(printers.begin(), printers.end(), value) != printers.end()) {
            data.printerName = value;
            data.copies = ReadProperty(dm_, repId, prop::kCopies, value) ? rtl::StrToIntDef(value, 1) : 1;
            if (data.copies > 1 && ReadProperty(dm_, repId, prop::kCollated, value))
                data.collate = rtl::StrToIntDef(value, 0);
            if (ReadProperty(dm_, repId, prop::kPortrait, value)) data.orientation = rtl::StrToIntDef(value, 1);
        } else {
            data.printerName.clear();
        }
        return;
    }
    if (data.destination < 1 || data.destination > 3) return;
    ReadProperty(dm_, repId, prop::kFileName, data.fileName);
    if (ReadProperty(dm_, repId, prop::kFileFormat, value)) data.fileFormat = rtl::StrToIntDef(value, data.fileFormat);
    if (data.fileFormat == 1) {
        if (ReadProperty(dm_, repId, prop::kFormatOption, value)) data.quote = Unbracketed(value);
        if (ReadProperty(dm_, repId, prop::kSeparators, value)) data.separator = Unbracketed(value);
    } else if (data.fileFormat == 5 || (data.fileFormat >= 11 && data.fileFormat <= 13)) {
        if (ReadProperty(dm_, repId, prop::kFormatOption, value)) data.formatNumber = rtl::StrToIntDef(value, 0);
    }
    if (data.destination == 2) ReadProperty(dm_, repId, prop::kApplication, data.application);
    if (data.destination == 3) {
        if (ReadProperty(dm_, repId, prop::kMailKind, value)) data.mailKind = rtl::StrToIntDef(value, 0);
        if (data.mailKind == 2) {
            // The Exchange password is never stored, so none is read.
            ReadProperty(dm_, repId, prop::kMailTo, data.exchangeProfile);
            ReadProperty(dm_, repId, prop::kMailCc, data.exchangeFolder);
        } else {
            ReadProperty(dm_, repId, prop::kMailTo, data.mailTo);
            ReadProperty(dm_, repId, prop::kMailCc, data.mailCc);
            if (data.mailKind == 1) ReadProperty(dm_, repId, prop::kMailBcc, data.mailBcc);
            ReadProperty(dm_, repId, prop::kMailSubject, data.subject);
        }
    }
}

bool TEditPropModel::SaveProfile(const std::string* newName) {
    db::TtbDatabase& database = dm_.tbDatabaseHXCardReport;
    // Raises when the database is inside a transaction of someone else's: nothing is rolled back then.
    database.StartTransaction();
    const int repId = data.repId;
    const std::string name = data.name;
    try {
        if (newName) {
            const int created = CreateProfile(dm_, *newName, user_->GetUserId());
            if (created == -1) {
                database.Rollback();
                return false;
            }
            data.repId = created;
            data.name = *newName;
        }
        WriteProperties();
        database.Commit();
    } catch (...) {
        data.repId = repId;
        data.name = name;
        if (database.InTransaction()) {
            try {
                database.Rollback();
            } catch (const std::exception&) {
                // The save's own error is the one to report.
            }
        }
        throw;
    }
    return true;
}

void TEditPropModel::WriteProperties() {
    const int repId = data.repId;
    DeleteProperties(dm_, repId);
    WriteProperty(dm_, repId, prop::kDateInterval, std::to_string(data.intervalType));
    if (data.intervalType == 0 || data.intervalType == 1) {
        WriteProperty(dm_, repId, prop::kIntervalFirst, data.payClass);
    } else if (data.intervalType == 6) {
        WriteProperty(dm_, repId, prop::kIntervalFirst, std::to_string(rtl::DateTimeToDayNumber(data.firstDate)));
        WriteProperty(dm_, repId, prop::kIntervalLast, std::to_string(rtl::DateTimeToDayNumber(data.lastDate)));
    }
    for (const Category& c : kCategories) WritePropertyList(dm_, repId, c.code, data.*c.list);
    WritePropertyList(dm_, repId, prop::kEmployeesAdded, data.added);
    WritePropertyList(dm_, repId, prop::kEmployeesRemoved, data.removed);
    for (const CodedName& field : data.infoFields)
        WriteProperty(dm_, repId, prop::kInformationFields, std::to_string(field.code));
    if (data.expression.empty())
        WriteProperty(dm_, repId, prop::kExpressionChunks, "0");
    else
        WriteExpression(dm_, repId, data.expression);
    WriteProperty(dm_, repId, prop::kSortCount, std::to_string(data.sortCount));
    for (int n = 1; n <= data.sortCount; ++n) {
        const TSortSlot& slot = data.sorts[n - 1];
        WriteProperty(dm_, repId, prop::SortField(n), std::to_string(slot.code));
        const int flags[4] = {slot.order, slot.pageBreak, slot.totals, slot.header};
        for (int part = 1; part <= 4; ++part)
            WriteProperty(dm_, repId, prop::SortFieldOption(n, part), std::to_string(flags[part - 1]));
    }
    if (data.sections[scLabour]) {
        WriteProperty(dm_, repId, prop::kLabourCount, std::to_string(data.labourFields.size()));
        for (size_t n = 1; n <= data.labourFields.size(); ++n)
            WriteProperty(dm_, repId, prop::LabourField(static_cast<int>(n)),
                          std::to_string(data.labourFields[n - 1].code));
    }
    WriteProperty(dm_, repId, prop::kTitle, data.title);
    WriteProperty(dm_, repId, prop::kTotalFormat, std::to_string(data.totalFormat));
    for (int section : kSectionSaveOrder)
        if (data.sections[section]) WriteProperty(dm_, repId, prop::kSections, std::to_string(section));
    WriteProperty(dm_, repId, prop::kDestination, std::to_string(data.destination));
    WriteProperty(dm_, repId, prop::kInformationType, std::to_string(data.infoType));
    WriteProperty(dm_, repId, prop::kActivity, std::to_string(data.activity));
    WriteProperty(dm_, repId, prop::kOnlyWithExceptions, std::to_string(data.onlyWithExceptions));
    for (const CodedName& exception : data.exceptions)
        WriteProperty(dm_, repId, prop::kExceptions, std::to_string(exception.code));
    SaveOutputProperties();
}

void TEditPropModel::SaveOutputProperties() {
    const int repId = data.repId;
    if (data.destination == 0) {
        if (data.printerName == "Invalid printer") return;
        WriteProperty(dm_, repId, prop::kPrinterName, data.printerName);
        WriteProperty(dm_, repId, prop::kCopies, std::to_string(data.copies));
        if (data.copies > 1) WriteProperty(dm_, repId, prop::kCollated, std::to_string(data.collate));
        WriteProperty(dm_, repId, prop::kPortrait, std::to_string(data.orientation));
        return;
    }
    if (data.destination < 1 || data.destination > 3) return;
    WriteProperty(dm_, repId, prop::kFileName, data.fileFormat == 13 ? std::string("VM6600.htm") : data.fileName);
    WriteProperty(dm_, repId, prop::kFileFormat, std::to_string(data.fileFormat));
    if (data.fileFormat == 1) {
        WriteProperty(dm_, repId, prop::kFormatOption, "<" + data.quote + ">");
        WriteProperty(dm_, repId, prop::kSeparators, "<" + data.separator + ">");
    } else if (data.fileFormat == 5 || (data.fileFormat >= 11 && data.fileFormat <= 13)) {
        WriteProperty(dm_, repId, prop::kFormatOption, std::to_string(data.formatNumber));
    }
    if (data.destination == 2) WriteProperty(dm_, repId, prop::kApplication, data.application);
    if (data.destination == 3 && (!data.mailTo.empty() || !data.exchangeProfile.empty())) {
        WriteProperty(dm_, repId, prop::kMailKind, std::to_string(data.mailKind));
        if (data.mailKind == 2) {
            // The Exchange password stays out of the shared table.
            WriteProperty(dm_, repId, prop::kMailTo, data.exchangeProfile);
            WriteProperty(dm_, repId, prop::kMailCc, data.exchangeFolder);
        } else {
            WriteProperty(dm_, repId, prop::kMailTo, data.mailTo);
            WriteProperty(dm_, repId, prop::kMailCc, data.mailCc);
            if (data.mailKind == 1) WriteProperty(dm_, repId, prop::kMailBcc, data.mailBcc);
            WriteProperty(dm_, repId, prop::kMailSubject, data.subject);
        }
    }
}

}  // namespace reports
