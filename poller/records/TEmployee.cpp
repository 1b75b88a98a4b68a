/*
 * Builds and edits one employee record from the data module's employee-master table. Load copies
 * the current row. FindByEmpNo and SetSupervisor both position that shared table on the " 0 -
 * EmpNo" index and walk forward comparing trimmed numbers; the first reads the matching row and
 * the second writes BaseRate back to it. The setters and line builders format the number, badge
 * and names for lists and the Kronos download. Load does not touch the hours, the balances or the
 * reader record, so values set on them survive a reload.
 */
#include "poller/records/TEmployee.h"

#include "platform/db/TtbTable.h"
#include "platform/rtl/StringUtils.h"
#include "poller/data/Tdm.h"
#include "poller/records/Utils.h"

namespace poller {
namespace {

// Takes at most width characters; a shorter text is returned whole.
std::string Cut(const std::string& text, size_t width) { return text.substr(0, width); }

std::string TextOf(db::TtbTable& t, const std::string& name) { return t.FieldByName(name)->AsString(); }
std::string TrimmedOf(db::TtbTable& t, const std::string& name, size_t width) {
    return Cut(rtl::Trim(TextOf(t, name)), width);
}
int32_t IntOf(db::TtbTable& t, const std::string& name) { return t.FieldByName(name)->AsInteger(); }

}  // namespace

TEmployee::TEmployee() { Clear(); }

void TEmployee::Clear() {
    empNo_.clear();
    badge_.clear();
    fstName_.clear();
    lstName_.clear();
    active_ = false;
    found_ = false;
    baseRate_ = 0;
    cstCenter_.clear();
    dptNo_.clear();
    jobClass_.clear();
    payClass_.clear();
    Benefits = {};
    Autos = {};
    defaultTemplate_ = 0;
    defaultPayCode_.clear();
    defaultZoneDiff_ = 0;
    RegHours = OTHours = MscHours = 0;
    Balances = {};
    ClearReaderRecord();
}

bool TEmployee::Load(db::TtbTable& t) {
    if (!t.Active()) return false;
    empNo_ = TrimmedOf(t, "EmpNo", 10);
    badge_ = TrimmedOf(t, "BagId", 9);
    fstName_ = TrimmedOf(t, "FstName", 15);
    lstName_ = TrimmedOf(t, "LstName", 20);
    // An ActInact of 0 means active; any other value marks the employee inactive.
    active_ = IntOf(t, "ActInact") == 0;
    baseRate_ = static_cast<float>(t.FieldByName("BaseRate")->AsFloat());
    cstCenter_ = rtl::Trim(TextOf(t, "CstCenter"));
    dptNo_ = rtl::Trim(TextOf(t, "DptNo"));
    jobClass_ = rtl::Trim(TextOf(t, "JobClass"));
    payClass_ = rtl::Trim(TextOf(t, "PayClass"));
    // Field names are built by suffix: "BnfPayCode1" to "BnfPayCode5" fill Benefits[0] to
    // Benefits[4], and the auto-schedule fields run the same way over 1 to 7.
    for (int n = 1; n <= 5; ++n) {
        TEmployeeBenefit& b = Benefits[static_cast<size_t>(n - 1)];
        const std::string k = std::to_string(n);
        b.PayCode = TextOf(t, "BnfPayCode" + k);
        b.EligDate = t.FieldByName("BnfEligDate" + k)->AsDateTime();
        b.EligHrs = IntOf(t, "BnfEligHrs" + k);
        b.HrsTake = IntOf(t, "BnfHrsTake" + k);
        b.TakAdjst = IntOf(t, "BnfTakAdjst" + k);
    }
    for (int n = 1; n <= 7; ++n) {
        TEmployeeAuto& a = Autos[static_cast<size_t>(n - 1)];
        const std::string k = std::to_string(n);
        a.Use = IntOf(t, "AutoUse" + k);
        a.SchdlNo = IntOf(t, "AutoSchdlNo" + k);
        a.PayCode = TextOf(t, "AutoPayCode" + k);
        a.ZoneDef = IntOf(t, "AutoZoneDef" + k);
    }
    defaultTemplate_ = IntOf(t, "DefaultTemplate");
    defaultPayCode_ = TextOf(t, "DefaultPayCode");
    defaultZoneDiff_ = IntOf(t, "DefaultZoneDiff");
    found_ = true;
    return true;
}

bool TEmployee::FindByEmpNo(const std::string& empNo) {
    Tdm* dm = Tdm::Instance();
    db::TtbTable* t = dm ? &dm->tblEmpMast : nullptr;
    if (!ResetTable(t)) return false;
    const std::string wanted = rtl::Trim(empNo);
    t->SetIndexName(" 0 - EmpNo");
    t->FindNearest({wanted});
    // The nearest key is only a start: numbers are compared trimmed.
    for (; !t->Eof(); t->Next()) {
        if (rtl::Trim(TextOf(*t, "EmpNo")) == wanted) {
            // The walk stops at the first trimmed match, and found_ takes the result of Load,
            // which fails only on a closed table. When no row matches, the record is left as it
            // was.
            const bool loaded = Load(*t);
            found_ = loaded;
            return loaded;
        }
    }
    return false;
}

void TEmployee::SetNotFound(const std::string& empNo) {
    SetEmpNo(empNo);
    // The other fields, such as cost center, department and benefits, keep whatever they held
    // before.
    badge_ = "000000000";
    fstName_ = "ERROR";
    // The 20-character cut turns this into "NOT FOUND IN EMPMAST".
    lstName_ = Cut("NOT FOUND IN EMPMASTER", 20);
    baseRate_ = 0;
    found_ = false;
    active_ = false;
}

void TEmployee::SetEmpNo(const std::string& text) { empNo_ = Cut(rtl::Trim(text), 10); }

std::string TEmployee::BadgeWithoutZeros() const { return StripLeadingZeros(badge_); }

void TEmployee::SetBadgeText(const std::string& text) {
    // For "  0042" the zeros are stripped to "42" and padded to "000000042"; the final cut limits
    // a longer badge to its first nine characters.
    badge_ = Cut(PadString(StripLeadingZeros(text), 9, '0', shared::kPadLeft), 9);
}

std::string TEmployee::FullName() const { return fstName_.empty() ? lstName_ : lstName_ + ", " + fstName_; }

std::string TEmployee::ListLine() const {
    // The line always holds ", " even when the first name is empty, unlike FullName.
    return PadString(empNo_, 10, ' ', shared::kPadLeft) + " " + badge_ + " " + lstName_ + ", " + fstName_;
}

std::string TEmployee::KronosLine() const {
    // For badge "000000042", last name "Smith" and first name "Ann", the line starts "42#Smith,
    // Ann#00#0#" and is followed by six "00:00#" fields.
    std::string line = BadgeWithoutZeros() + "#" + FullName() + "#" + "00" + "#" + "0" + "#";
    for (int i = 0; i < 6; ++i) line += "00:00#";
    return line;
}

int32_t TEmployee::AutoScheduleFor(int weekDay) const {
    if (weekDay < 1 || weekDay > 7) return -1;
    // WeekDay 1 (Sunday) maps to slot 7, which is Autos[6]; weekDay 3 (Tuesday) maps to slot 2,
    // which is Autos[1].
    const int slot = weekDay == 1 ? 7 : weekDay - 1;  // slots run Monday (1) to Sunday (7)
    const TEmployeeAuto& a = Autos[static_cast<size_t>(slot - 1)];
    return a.Use != 0 ? a.SchdlNo : -1;
}

void TEmployee::SetSupervisor(bool flag) {
    // The in-memory rate changes first, so IsSupervisor follows the flag even when the table
    // cannot be reset or the row is absent.
    baseRate_ = flag ? 1.0f : 0.0f;
    Tdm* dm = Tdm::Instance();
    db::TtbTable* t = dm ? &dm->tblEmpMast : nullptr;
    if (!ResetTable(t)) return;
    t->SetIndexName(" 0 - EmpNo");
    // The number padded on the left sorts before the stored left-aligned numbers, so the walk below
    // usually starts at the table's first row.
    t->FindNearest({PadString(empNo_, 10, ' ', shared::kPadLeft)});
    const std::string wanted = rtl::Trim(empNo_);
    for (; !t->Eof(); t->Next()) {
        if (rtl::Trim(TextOf(*t, "EmpNo")) != wanted) continue;
        // Only the first row whose trimmed number matches is edited and posted.
        t->Edit();
        t->FieldByName("BaseRate")->SetAsFloat(baseRate_);
        t->Post();
        return;
    }
}

}  // namespace poller
