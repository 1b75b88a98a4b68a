// The merge data module: merges the tables of an archive unpacked into the folder "merge" of the data
// directory back into the live tables; every archived row replaces the live row of the same key or is added.
//
// The module works through a database component of its own on "Time & Attendance". A row's delete and
// append commit together, in transactions of a bounded number of rows; when a row fails, its transaction is
// rolled back and the rows of that transaction before it are merged again and committed, so every row before
// the failing one stays merged and the failing row's live row stays in place. "Error! Samge badge id!" is shown
// with no transaction open, so nobody waits on this module's locks while the box stands.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace db {
class TtbDatabase;
class TtbTable;
}  // namespace db

namespace vm7740 {

// The item bar of the progress dialog, as the merge moves it.
class TItemBar {
public:
    virtual ~TItemBar() = default;
    virtual void SetItemRange(int minimum, int maximum) = 0;
    virtual void SetItemPosition(int position) = 0;
    virtual void StepItem() = 0;
};

// One merge step: the table, the index the live row is found by (empty: the first), the index the copy is
// read in (empty: the first), the key's fields, and whether new employees are checked for a shared badge.
struct MergeStep {
    const char* table;
    const char* destinationIndex;
    const char* sourceIndex;
    std::vector<std::string> keyFields;
    bool checkBadge = false;
};

class TdmMerge {
public:
    TdmMerge();
    ~TdmMerge();
    TdmMerge(const TdmMerge&) = delete;
    TdmMerge& operator=(const TdmMerge&) = delete;

    // Moved by every step; may be null.
    TItemBar* ItemBar = nullptr;
    // Bound to the live table's BeforePost in every step (a seam for tests that refuse a post).
    std::function<void(db::TtbTable&)> DestinationBeforePost;

    void MergeEmpMaster();
    void MergeDlyHour();
    void MergeDlyPunch();
    void MergeSchAdvance();
    void MergeDlyAdd();
    void MergeSchAuto();
    void MergeSchIndividual();
    void MergeSchTemplate();

    // The one merge step the eight named ones run. A missing copy does nothing.
    void MergeTable(const MergeStep& step);

    // A copy a step takes: the live table it is merged into and its path in the merge folder (Windows path).
    struct Copy {
        std::string table;
        std::string path;
    };
    // The copies in the merge folder that the eight steps take, in their order; a step whose copy is missing
    // has none.
    static std::vector<Copy> CopiesToMerge();

    // Rows per transaction of a merge step.
    static constexpr int kRowsPerTransaction = 250;

private:
    std::unique_ptr<db::TtbDatabase> database_;
    std::string databaseName_;
};

}  // namespace vm7740
