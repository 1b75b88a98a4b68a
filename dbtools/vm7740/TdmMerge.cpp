/*
 * Merges archived table copies from the data directory's "merge" folder into the live tables, row
 * by row, through a database component named uniquely for each instance. A step opens the copy
 * read-only in its source index, looks up each row's key in the live table's index, deletes a
 * matching live row and appends the archived one, in transactions of kRowsPerTransaction rows. A
 * bookmark on each batch's first row lets a failure re-merge that batch's earlier rows before the
 * error goes on. The eight Merge methods only pick a MergeStep; CopiesToMerge reports which copies
 * exist.
 */
#include "dbtools/vm7740/TdmMerge.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "dbtools/vm7740/BtrUtil.h"
#include "dbtools/vm7740/CopyFields.h"
#include "platform/db/TableCloser.h"
#include "platform/db/TtbDatabase.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/win/Paths.h"

namespace vm7740 {
namespace {

const MergeStep kMergeEmpMaster{"EMP_MASTER", " 0 - EmpNo", " 0 - EmpNo", {"EmpNo"}, true};
const MergeStep kMergeDlyHour{"DLY_HOUR",
                              " 0 - EmpNo+CalcDate+ShiftMode+SerialNo",
                              " 0 - EmpNo+CalcDate+ShiftMode+SerialNo",
                              {"EmpNo", "CalcDate", "ShiftMode", "SerialNo"}};
const MergeStep kMergeDlyPunch{"DLY_PUNCH",
                               " 1 - EmpNo+CalcDate+ShiftMode+SerialNo",
                               " 0 - EmpNo+CalcDate+ActlDate+ActlTime",
                               {"EmpNo", "CalcDate", "ShiftMode", "SerialNo"}};
const MergeStep kMergeSchAdvance{"SCH_ADVANCE", " 0 - EmpNo+AdvDate", " 0 - EmpNo+AdvDate", {"EmpNo", "AdvDate"}};
const MergeStep kMergeDlyAdd{"DLY_ADD", "", "", {"EmpNo", "CalcDate", "ShiftMode", "SerialNo"}};
const MergeStep kMergeSchAuto{"SCH_AUTO", " 0 - AutoSchNo", "", {"AutoSchNo"}};
const MergeStep kMergeSchIndividual{"SCH_INDIVIDUAL", "", "", {"EmpNo", "SchDate", "ShiftMode"}};
const MergeStep kMergeSchTemplate{"SCH_TEMPLATE", " 0 - TempNo", " 0 - TempNo", {"TempNo"}};

// The order CopiesToMerge reports; EMP_MASTER, the only step with checkBadge set, comes first.
const MergeStep* const kMergeSteps[] = {&kMergeEmpMaster, &kMergeDlyHour, &kMergeDlyPunch,      &kMergeSchAdvance,
                                        &kMergeDlyAdd,    &kMergeSchAuto, &kMergeSchIndividual, &kMergeSchTemplate};

// The step's copy in the merge folder, when there is one.
std::optional<std::string> CopyOf(const MergeStep& step) {
    const std::string path =
        JoinFolder(JoinFolder(GetDataDirectory(), "merge"), LocationFileName(GetTableLocation(step.table)));
    std::error_code ignored;
    // The error_code overload keeps an unreadable path from throwing; an error or a non-regular
    // file counts as no copy.
    if (!std::filesystem::is_regular_file(win::MapPath(path), ignored)) return std::nullopt;
    return path;
}

}  // namespace

std::vector<TdmMerge::Copy> TdmMerge::CopiesToMerge() {
    std::vector<Copy> copies;
    for (const MergeStep* step : kMergeSteps)
        if (auto copy = CopyOf(*step)) copies.push_back({step->table, *copy});
    return copies;
}

TdmMerge::TdmMerge() : database_(std::make_unique<db::TtbDatabase>()) {
    // The object's address makes the component name unique per instance, so two modules never
    // share one.
    databaseName_ = "dmMerge " + std::to_string(reinterpret_cast<uintptr_t>(this));
    database_->SetDatabaseName(databaseName_);
    database_->SetAliasName(kDatabaseAlias);
}

TdmMerge::~TdmMerge() = default;

void TdmMerge::MergeTable(const MergeStep& step) {
    const std::optional<std::string> copy = CopyOf(step);
    if (!copy) return;
    const std::string& path = *copy;

    PaddingScope padding(true);
    db::TtbTable source, destination;
    for (db::TtbTable* t : {&source, &destination}) t->SetDatabaseName(databaseName_);
    source.SetTableName(path);
    source.SetIndexName(step.sourceIndex);
    source.SetReadOnly(true);
    destination.SetTableName(step.table);
    destination.SetIndexName(step.destinationIndex);
    destination.BeforePost = DestinationBeforePost;
    db::TableCloser closer{&source, &destination};
    try {
        source.Open();
        source.First();
        destination.Open();
        if (ItemBar) {
            ItemBar->SetItemRange(0, source.RecordCount());
            ItemBar->SetItemPosition(0);
        }
        const auto fields = FieldPairs(source, destination);
        std::vector<std::pair<db::TField*, db::TField*>> key;
        for (const std::string& name : step.keyFields)
            key.emplace_back(source.FieldByName(name), destination.FieldByName(name));

        // Bookmark of the first row of the open transaction; the replay after a failure restarts
        // here.
        db::TBookmark batchStart = source.GetBookmark();
        int inBatch = 0;
        // Merges the source's current row; a new employee whose badge the next employee carries is shown once.
        auto mergeRow = [&](bool showBoxes) {
            std::vector<db::Variant> values;
            for (const auto& [from, to] : key) values.push_back(from->Value());
            destination.FindNearest(values);
            ui::Application().ProcessMessages();
            bool same = !destination.Eof();
            // A match needs every key field equal; Eof or any difference makes the row an
            // addition.
            for (size_t i = 0; same && i < key.size(); ++i) same = key[i].second->Value().Value() == values[i].Value();
            if (same) {
                // Delete and the Append below share one transaction, so together they replace the
                // live row.
                destination.Delete();
            } else if (step.checkBadge && showBoxes && !destination.Eof() &&
                       destination.FieldByName("BagId")->AsString() == source.FieldByName("BagId")->AsString()) {
                // Reached only for EMP_MASTER on the first pass, when the nearest live row is
                // another employee with the same BagId: work so far is committed before the box so
                // no lock stands while it waits, the batch restarts after it, and the row is still
                // appended.
                database_->Commit();
                ui::ShowMessage("Error! Samge badge id!");
                database_->StartTransaction();
                batchStart = source.GetBookmark();
                inBatch = 0;
            }
            destination.Append();
            for (const auto& [from, to] : fields) to->SetValue(from->Value());
            destination.Post();
        };

        database_->StartTransaction();
        while (!source.Eof()) {
            try {
                mergeRow(true);
            } catch (...) {
                // Takes the live table out of insert state before the rollback.
                if (destination.State() == db::TDataSetState::dsInsert) destination.Cancel();
                // A failed commit (the badge box's) has ended the transaction already.
                if (database_->InTransaction()) database_->Rollback();
                // Re-merges the inBatch rows between batchStart and the failing row, without
                // boxes, and commits them while the failing row stays out; e.g. a failure on a
                // batch's 41st row re-merges rows 1 to 40. An error during this replay leaves the
                // handler for the outer one, which rolls back.
                if (inBatch > 0) {
                    database_->StartTransaction();
                    source.GotoBookmark(batchStart);
                    for (int i = 0; i < inBatch; ++i, source.Next()) mergeRow(false);
                    database_->Commit();
                }
                throw;
            }
            if (ItemBar) ItemBar->StepItem();
            source.Next();
            // batchStart is read after Next, so it marks the first row of the new batch.
            if (++inBatch >= kRowsPerTransaction) {
                database_->Commit();
                database_->StartTransaction();
                batchStart = source.GetBookmark();
                inBatch = 0;
            }
        }
        // Commits the last, partial batch.
        database_->Commit();
    } catch (...) {
        // Also covers errors before the loop, such as a failed Open, and errors thrown by the
        // replay.
        if (database_->InTransaction()) database_->Rollback();
        throw;
    }
}

void TdmMerge::MergeEmpMaster() { MergeTable(kMergeEmpMaster); }
void TdmMerge::MergeDlyHour() { MergeTable(kMergeDlyHour); }
void TdmMerge::MergeDlyPunch() { MergeTable(kMergeDlyPunch); }
void TdmMerge::MergeSchAdvance() { MergeTable(kMergeSchAdvance); }
void TdmMerge::MergeDlyAdd() { MergeTable(kMergeDlyAdd); }
void TdmMerge::MergeSchAuto() { MergeTable(kMergeSchAuto); }
void TdmMerge::MergeSchIndividual() { MergeTable(kMergeSchIndividual); }
void TdmMerge::MergeSchTemplate() { MergeTable(kMergeSchTemplate); }

}  // namespace vm7740
