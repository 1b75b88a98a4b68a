// TAccrualDataModule: the accrual manager's one data module. It holds the table components through which
// every part of the program reads and writes the accrual and suite tables, their data sources and links,
// the blank-padding events, and the record rules that run whenever a policy, pay code or rule is posted.
// Components are public: the main window, the library, the engines and the dialogs work on them directly.
// None is open when the module is created; each user opens a component it finds closed.
#pragma once

#include <memory>
#include <string>

#include "platform/db/TDataSource.h"
#include "platform/db/TtbTable.h"

namespace accruals {

class AccrualFrame;
class AcrlLogWriter;

class TAccrualDataModule {
public:
    TAccrualDataModule();
    ~TAccrualDataModule();
    TAccrualDataModule(const TAccrualDataModule&) = delete;
    TAccrualDataModule& operator=(const TAccrualDataModule&) = delete;

    // What the record rules reach outside the module: the main window's recalculation commands and the
    // log. Either may be absent (nothing is then disabled or logged).
    void SetFrame(AccrualFrame* frame) { frame_ = frame; }
    void SetLog(AcrlLogWriter* log) { log_ = log; }
    AcrlLogWriter* Log() const { return log_; }

    db::TtbTable tblAcrlPol, tblAcrlAppl, tblPayCode, tblAcrlHoursReq, tblAllEmpMaster, tblAcrlDet, tblAcrlHist,
        tblAcrlRules, tblAcrlInterval, tblEmpPolicy, tblEmpPolicyAll, tblDailyHours, tblAcrlPayCode, tblAcrlPrev,
        tblNonWorkedPayCode, tbAcrlOptions, tblMyAcrlDet, tblMyAcrlRules, tblHoursToAward, tblRuleRepeat,
        tbIinactiveEmpl, tblNewFeatures, tblAccessFields, tblUsrDefinedFields, tblEmpMaster, tblNoIntervalHrs,
        tbDailyAdd, tblSchedule, tbAutoLauch;

    db::TDataSource dsAcrlPol, dsAcrlAppl, dsPayCode, dsAcrlHoursReq, dsAllEmpMaster, dsAcrlDet, dsAcrlHist,
        dsAcrlRules, dsAcrlInterval, dsEmpPolicy, dsEmpPolicyAll, dsDailyHours, dsAcrlPayCode, dsAcrlPrev,
        dsNonWorkedPayCode, dsAcrlOptions, dtsMyAcrlDet, dsMyAcrlRules, dsHoursToAward, dsRuleRepeat, dsInactiveEmpl,
        dsNewFeatures, dsAccessFields, dtsUsrDefinedFields, dsEmpMaster, dsNoIntervalHrs, dsDailyAdd, dsSchedule,
        dsAutoLauch;

    // Event handlers, each taking the data set that raised the event.
    void AccrualDataModuleCreate() {}
    void StringPaddedSpacesTrue(db::TtbTable& dataSet);
    void StringPaddedSpacesFalse(db::TtbTable& dataSet);
    // Sets the padding from the padding list by the data set's table name (exact; the last match decides)
    // and returns it; an unlisted name beeps, warns and sets padding on.
    bool SetStringPaddedSpaces(db::TtbTable& dataSet);
    void tblAllEmpMasterFilterRecord(db::TtbTable& dataSet, bool& accept);
    void tblAcrlRulesBeforePost(db::TtbTable& dataSet);
    void tblAcrlRulesAfterInsert(db::TtbTable& dataSet);
    void tblAcrlPolAfterEdit(db::TtbTable& dataSet);
    void tblAcrlPolBeforePost(db::TtbTable& dataSet);
    void tblAcrlPayCodeBeforePost(db::TtbTable& dataSet);
    // A moved start (AcrlStartChanges.h) forgets the last calculation of the employees it moves.
    void tblEmpPolicyBeforePost(db::TtbTable& dataSet);

private:
    void Bind(db::TtbTable& table, db::TDataSource& source, const char* tableName, const char* indexName,
              unsigned paddingEvents);
    void EnableRecalculate(bool enabled);
    void LastCalculationsForgotten();

    AccrualFrame* frame_ = nullptr;
    AcrlLogWriter* log_ = nullptr;
};

}  // namespace accruals
