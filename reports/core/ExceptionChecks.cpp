// The thirty exception checks of the loaded shift and the day's corrections from the audit trail.
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/rtl/Clock.h"
#include "platform/rtl/StringUtils.h"
#include "reports/core/DataModule.h"
#include "reports/core/DayRows.h"
#include "reports/core/EmployeeDaySchedule.h"

namespace reports {
namespace {

constexpr int kDay = 1440;

struct Span {
    int from;
    int to;
    Span Later() const { return {from + kDay, to + kDay}; }
};

bool Meets(const Span& a, const Span& b) { return a.to >= b.from && b.to >= a.from; }

// A slot as a span: one that ends before it starts ends on the next day.
Span SlotSpan(const TSlot& slot) { return {slot.start, slot.end < slot.start ? slot.end + kDay : slot.end}; }

// The times from..to as a span: a to before from lies on the next day.
Span TimeSpan(int from, int to) { return {from, to < from ? to + kDay : to}; }

// Whether the times from..to overlap the slot. Within one day this is the plain test (the slot ends at or
// after from, and to is at or after the slot's start); a slot or a pair that passes midnight overlaps when
// the two spans meet as they stand or with either one a day later. endInside also asks that `to` is not
// after the slot's end in the reading where they meet.
bool Overlaps(const TSlot& slot, int from, int to, bool endInside = false) {
    if (!slot.InUse()) return false;
    if (slot.end >= slot.start && to >= from)
        return slot.end >= from && to >= slot.start && (!endInside || to <= slot.end);
    const Span s = SlotSpan(slot), p = TimeSpan(from, to);
    const std::pair<Span, Span> readings[] = {{s, p}, {s.Later(), p}, {s, p.Later()}};
    for (const auto& [a, b] : readings)
        if (Meets(a, b) && (!endInside || b.to <= a.to)) return true;
    return false;
}

bool Inside(const TSlot& slot, int t) {
    if (slot.end < slot.start) return t >= slot.start || t <= slot.end;
    return slot.start <= t && t <= slot.end;
}

bool ParseCode(const std::string& text, int& code) {
    const std::string trimmed = rtl::Trim(text);
    if (trimmed.empty()) return false;
    char* end = nullptr;
    const long value = std::strtol(trimmed.c_str(), &end, 10);
    if (*end != '\0' || value < INT_MIN || value > INT_MAX) return false;
    code = static_cast<int>(value);
    return true;
}

}  // namespace

void TEmployeeDaySchedule::EnableException(int index, bool on) {
    if (index >= 1 && index <= kExceptionCount) enabled_[index] = on;
}

bool TEmployeeDaySchedule::IsException(int index) const {
    return index >= 1 && index <= kExceptionCount && evaluated_ && found_flags_[index];
}

void TEmployeeDaySchedule::EnsureEvaluated() {
    if (!evaluated_) EvaluateExceptions();
}

void TEmployeeDaySchedule::EvaluateExceptions() {
    if (punches_.empty()) {
        if (Want(exABS) && Absent()) Found(exABS);
    } else {
        if (Want(exMP) && punches_.size() % 2 == 1) Found(exMP);
        InOutTests();
        LunchAndBreakTests();
    }
    if (Want(exSTB) && StandBy()) Found(exSTB);
    if (Want(exCB) &&
        std::any_of(hours_.begin(), hours_.end(), [](const THoursInfo& h) { return rtl::SameText(h.payCode, "CB"); }))
        Found(exCB);
    if (Want(exPP) && Prepaid()) Found(exPP);
    evaluated_ = true;
}

bool TEmployeeDaySchedule::Absent() {
    if (!found_ || IsHoliday() || IsPaidType(payCode_) || PaysToSchedule()) return false;
    if (hours_.empty()) return true;
    for (const THoursInfo& h : hours_)
        if (!IsPaidType(h.payCode)) return true;
    return false;
}

void TEmployeeDaySchedule::InOutTests() {
    const TPunchInfo& first = punches_.front();
    const TPunchInfo& last = punches_.back();
    const auto coded = [this](int index, const TPunchInfo& punch) {
        if (Want(index) && punch.exceptCode == ExceptionCode(index)) Found(index);
        return found_flags_[index];
    };

    if (Want(exLI) && startTime_ >= 0 && first.exceptCode == "LI") {
        const int late = RoundLength(first.time - startTime_, roundUnit_[0], roundPoint_[0]);
        if (late >= roundPoint_[0] && late >= lateGrace_) Found(exLI);
    }
    if (!found_flags_[exLI] && !coded(exLIG, first) && !coded(exEI, first)) coded(exEIG, first);

    if (Want(exEO) && endTime_ >= 0 && last.exceptCode == "EO") {
        const int early = RoundLength(endTime_ - last.time, roundUnit_[0], roundPoint_[0]);
        if (early >= roundPoint_[0] && early >= earlyGrace_) Found(exEO);
    }
    if (found_flags_[exEO] || coded(exEOG, last) || coded(exLO, last)) return;
    coded(exLOG, last);
}

bool TEmployeeDaySchedule::AnyPunchInside(const TSlot& slot) const {
    return std::any_of(punches_.begin(), punches_.end(), [&](const TPunchInfo& p) { return Inside(slot, p.time); });
}

bool TEmployeeDaySchedule::MiscellaneousBreak(int out, int in) const {
    // A pair away from every window in use: each ends before the out punch or starts after the in punch.
    return std::none_of(slots_.begin(), slots_.end(), [&](const TSlot& slot) { return Overlaps(slot, out, in); });
}

void TEmployeeDaySchedule::LunchAndBreakTests() {
    for (int s = 2; s <= 4; ++s) {
        const TSlot& slot = slots_[s];
        const int index = slot.lunch ? exLNT : exBNT;
        if (Want(index) && slot.InUse() && !AnyPunchInside(slot) && slot.accept > 0 && TotalHours() >= slot.accept)
            Found(index);
    }

    const int count = PunchCount();
    if (count < 4) return;
    for (int k = 1; k <= count - 3; k += 2) {
        const TPunchInfo& out = punches_[k];
        const TPunchInfo& in = punches_[k + 1];
        for (int index : {exELO, exLLO, exEBO, exLBO})
            if (Want(index) && out.exceptCode == ExceptionCode(index)) Found(index);
        for (int index : {exELI, exLLI, exEBI, exLBI})
            if (Want(index) && in.exceptCode == ExceptionCode(index)) Found(index);

        int length = in.time - out.time;
        if (length < 0) length += kDay;

        // The miscellaneous-break test does not depend on the slot it stands before: made once, before slot 0.
        if (Want(exPB) && MiscellaneousBreak(out.time, in.time)) {
            Found(exPB);
            continue;
        }
        for (int i = 0; i < kSlots; ++i) {
            const TSlot& slot = slots_[i];
            if (!Overlaps(slot, out.time, in.time)) continue;
            if (k < count - 4) {
                const int multiple = slot.lunch ? exML : exMB;
                if (Want(multiple) && Overlaps(slot, in.time, punches_[k + 2].time, true)) Found(multiple);
            }
            // A window without an allowed length (the first lunch window always) is neither long nor short.
            if (slot.deduct == 0) continue;
            const int rule = slot.lunch ? 1 : 2;
            const int rounded = RoundLength(length, roundUnit_[rule], roundPoint_[rule]);
            const int longIndex = slot.lunch ? exLL : exLB;
            const int shortIndex = slot.lunch ? exSL : exSB;
            if (Want(longIndex) && length > slot.deduct && rounded > slot.deduct) {
                Found(longIndex);
                break;
            }
            if (Want(shortIndex) && length < slot.deduct && rounded < slot.deduct) {
                Found(shortIndex);
                break;
            }
        }
    }
}

bool TEmployeeDaySchedule::StandBy() {
    db::TtbTable& standby = dm_.tbTableSCH_STANDBY;
    if (!LocateByField(standby, empNo_, "EmpNo")) return false;
    for (; !standby.Eof(); standby.Next()) {
        if (rtl::Trim(standby.FieldByName("EmpNo")->AsString()) != empNo_) return false;
        const double date = std::floor(standby.FieldByName("StdDate")->AsDateTime());
        if (date > day_) return false;
        if (date == day_) return true;
    }
    return false;
}

bool TEmployeeDaySchedule::Prepaid() {
    DayRows& rows = CurrentDayRows();  // advances are by day: both shifts share the answer
    if (rows.prepaid < 0) {
        bool prepaid = false;
        ForEachOfDay(dm_.tbTableSCH_ADVANCE, empNo_, day_, -1, [&](db::TtbTable& row) {
            prepaid = row.FieldByName("PayMode")->AsInteger() == 1;
            return !prepaid;
        });
        rows.prepaid = prepaid;
    }
    return rows.prepaid == 1;
}

void TEmployeeDaySchedule::LoadAuditTrail(TAuditList& list) {
    db::TtbTable& audit = dm_.tbTableAUDIT_TRAIL;
    const std::string padded = empNo_.size() < 10 ? empNo_ + std::string(10 - empNo_.size(), ' ') : empNo_;
    audit.SetRange({empNo_, day_, day_}, {padded, day_, std::floor(rtl::Date())});
    try {
        for (audit.First(); !audit.Eof(); audit.Next()) {
            const std::string before = rtl::Trim(audit.FieldByName("SourData")->AsString());
            const std::string after = rtl::Trim(audit.FieldByName("DestData")->AsString());
            // A code that is no number is no correction the report knows.
            int code = 0;
            if (!ParseCode(audit.FieldByName("CorrectCode")->AsString(), code)) continue;
            TAuditInfo entry;
            if (code == 10) {
                const bool times = before.find(':') != std::string::npos || after.find(':') != std::string::npos;
                if (!times || before == after) continue;
                entry.category = acInOutTime;
                entry.dataCode = adPunch;
            } else if (code == 20 || code == 21 || code == 22) {
                entry.category = acHours;
                entry.dataCode = code == 20 ? adHours : code == 21 ? adPayCode : adZoneCode;
            } else {
                continue;
            }
            entry.editDate = audit.FieldByName("OprDate")->AsDateTime();
            entry.editTime = audit.FieldByName("OprTime")->AsInteger();
            entry.targetDate = day_;
            entry.userId = rtl::Copy(rtl::Trim(audit.FieldByName("UserId")->AsString()), 1, 10);
            entry.before = rtl::Copy(before, 1, 12);
            entry.after = rtl::Copy(after, 1, 12);
            list.push_back(entry);
        }
    } catch (...) {
        audit.CancelRange();
        throw;
    }
    audit.CancelRange();
}

}  // namespace reports
