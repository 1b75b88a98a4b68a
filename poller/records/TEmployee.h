// TEmployee: one employee as the downloads need it, a subset of the suite's employee master (EMP_MASTER)
// with the values the poller computes for a download (hours of the pay period, benefit balances) and the
// hand reader's user record.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/rtl/DateTime.h"
#include "poller/records/TExtObject.h"
#include "poller/rsi/RsiRecords.h"

namespace poller {

struct TEmployeeBenefit {
    std::string PayCode;  // as read, not trimmed
    rtl::TDateTime EligDate = 0;
    int32_t EligHrs = 0;
    int32_t HrsTake = 0;
    int32_t TakAdjst = 0;
};

// One automatic-schedule slot; slot 1 is Monday, slot 7 Sunday.
struct TEmployeeAuto {
    int32_t Use = 0;
    int32_t SchdlNo = 0;
    std::string PayCode;
    int32_t ZoneDef = 0;
};

class TEmployee : public TExtObject {
public:
    TEmployee();

    // Every field empty or 0, the reader record zeroed.
    void Clear();
    void ClearReaderRecord() { ReaderRecord.fill(0); }
    // Reads the employee-master fields of the current row (texts trimmed and cut to their width) and sets
    // Found; false when the data set is closed. Hours, balances and the reader record stay.
    bool Load(db::TtbTable& dataSet) override;
    // Finds the number in the data module's EMP_MASTER table by walking from the nearest key; false (and the
    // record untouched) when it is not there or the table is closed.
    bool FindByEmpNo(const std::string& empNo);
    // Marks the record as the unknown employee of that number ("ERROR", "NOT FOUND IN EMPMAST").
    void SetNotFound(const std::string& empNo);

    const std::string& EmpNo() const { return empNo_; }
    // Trimmed, at most 10 characters.
    void SetEmpNo(const std::string& text);
    const std::string& Badge() const { return badge_; }
    // The badge trimmed, without its leading zeros.
    std::string BadgeWithoutZeros() const;
    // Trimmed, leading zeros dropped, padded on the left with "0" to nine characters.
    void SetBadgeText(const std::string& text);
    const std::string& FstName() const { return fstName_; }
    const std::string& LstName() const { return lstName_; }
    bool IsActive() const { return active_; }
    void SetActiveFromActInact(int actInact) { active_ = actInact == 0; }
    bool IsFound() const { return found_; }
    // Found in EMP_MASTER by another key (the badge of a reader's user).
    void SetFound(bool value) { found_ = value; }
    float BaseRate() const { return baseRate_; }
    bool IsSupervisor() const { return baseRate_ != 0; }
    const std::string& CstCenter() const { return cstCenter_; }
    const std::string& DptNo() const { return dptNo_; }
    const std::string& JobClass() const { return jobClass_; }
    const std::string& PayClass() const { return payClass_; }
    int32_t DefaultTemplate() const { return defaultTemplate_; }
    const std::string& DefaultPayCode() const { return defaultPayCode_; }
    int32_t DefaultZoneDiff() const { return defaultZoneDiff_; }

    // "Last, First", or the last name alone.
    std::string FullName() const;
    // Number right-aligned in 10, a blank, badge, a blank, "Last, First".
    std::string ListLine() const;
    // The employee line of the Kronos employee download.
    std::string KronosLine() const;
    // The automatic schedule of a weekday (1 Sunday to 7 Saturday) when its slot is in use, else -1.
    int32_t AutoScheduleFor(int weekDay) const;
    // Sets BaseRate to 1 or 0 and writes it into the employee's EMP_MASTER row (when found).
    void SetSupervisor(bool flag);

    std::array<TEmployeeBenefit, 5> Benefits;
    std::array<TEmployeeAuto, 7> Autos;

    // Hours of the current pay period in hundredths of an hour (low 16 bits of the sums).
    uint16_t RegHours = 0, OTHours = 0, MscHours = 0;
    // Benefit balances in tenths of an hour, one per benefit pay code of the download.
    std::array<int16_t, 5> Balances{};
    // The hand reader's user record: ID, template, authority, reject threshold, time zone.
    TRsiUserRecord ReaderRecord{};

private:
    std::string empNo_, badge_, fstName_, lstName_;
    bool active_ = false;
    bool found_ = false;
    float baseRate_ = 0;
    std::string cstCenter_, dptNo_, jobClass_, payClass_;
    int32_t defaultTemplate_ = 0;
    std::string defaultPayCode_;
    int32_t defaultZoneDiff_ = 0;
};

}  // namespace poller
