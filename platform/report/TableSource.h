// One table of a report during a run: opened read-only through the data-access layer, its rows read
// into records of the fields the report uses, and the three ways the data pass reads it:
//   - selected rows (driving and single-row tables): equality terms of the selection that fix the
//     leading fields of the table's index become a range on that index; the whole selection is then
//     tested row by row;
//   - rows matching link values (lookups and summaries) through an index whose leading fields are the
//     link fields, or, when the table has none, from a copy of the selected rows read once.
// Texts compare trimmed, also where they key a range: a text field's range is walked once for each count of
// blanks it may hold in front of the text (" 30" for "30"), in the index's order.
// The engine never builds SQL nor sets a filter text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/db/TtbTable.h"
#include "platform/report/LinkKeyTable.h"
#include "platform/report/RecordBlock.h"
#include "platform/report/ReportDefinition.h"

namespace report {

class TableSource {
public:
    // `folder`: the table's Path (ending with a separator), or "" to open it by dictionary name.
    // `poll` is called for every row read; it raises to stop the run.
    TableSource(const TableSpec& spec, std::string folder, const RunValues& run, std::function<void()> poll);
    ~TableSource();
    TableSource(const TableSource&) = delete;
    TableSource& operator=(const TableSource&) = delete;

    // Opens the table and checks that it has every field the report reads. Raises ECrpeError (ceTable).
    void Open();
    void Close();
    // The file as the run names it: Path + Name, or the dictionary name.
    const std::string& ShownName() const { return shown_; }

    // The selected rows in the index's order; `fixed` gives values for link fields (a subreport's
    // driving table), empty for none.
    std::vector<RecordPtr> SelectedRows(const std::vector<Value>& fixed = {});
    // The selected rows whose link fields equal `values` (in link order); `first` stops at the first.
    std::vector<RecordPtr> Matching(const std::vector<Value>& values, bool first);
    // The first of them, or null.
    RecordPtr FirstMatch(const std::vector<Value>& values);
    // True when the matches come through an index (else from the copy read once).
    bool IndexedMatches() const { return linkIndex_; }
    // Told how many lookups a run will make: when they come near the table's row count, one walk
    // into a copy is cheaper than a key search per lookup, and the copy is used instead.
    void ExpectLookups(int count);

private:
    void MakeCopy();
    // The copy's first row whose link key is that of `values`, or -1.
    int CopyFirst(const std::vector<Value>& values);
    Record ReadRecord();
    bool Selected(const Record& record) const;
    // Chooses the index for a selection with these link values; the keys of its fixed leading fields, whose
    // ranges the selection walks in turn (none: the whole table).
    std::vector<std::vector<db::Variant>> PrepareRange(const std::vector<Value>& fixed);
    [[noreturn]] void Raise(const std::string& what, const std::exception& error) const;

    const TableSpec& spec_;
    std::string folder_;
    std::string shown_;
    const RunValues& run_;
    std::function<void()> poll_;
    db::TtbTable table_;
    std::vector<db::TField*> fields_;
    // Equality terms of the selection with a constant side: raw slot -> expression.
    std::vector<std::pair<int, const Expr*>> constants_;
    int rank_ = -1;                // index in use
    std::vector<int> rangeSlots_;  // raw slots of the leading fields the range fixes
    bool linkIndex_ = false;       // lookups: an index leads with the link fields
    std::vector<int> linkOrder_;   // link positions in the index's segment order
    // The copy may be read in physical order: the link index holds the link fields alone, so that the rows
    // of one stored link key follow each other in the order they were written as in a physical walk, and the
    // selection fixes none of the index's fields, so that the index walk would read every row as well.
    bool physicalCopy_ = false;
    bool copied_ = false;
    // The copy: the selected rows in the index's order (or the physical order), and per link key (its texts
    // trimmed) the first of its rows, each row leading to the next of the same key (-1 after the last).
    std::vector<RecordPtr> copyRows_;
    std::vector<int> copyNext_;
    std::vector<int> copyLead_;  // per first row of a link key: the row a lookup takes, first in the index's order
    LinkKeyTable copyFirst_;
    std::string key_;   // the link key being looked up (its buffer is reused)
    RecordBlock kept_;  // the selected rows and the lookups' matches
};

// Sets `key` to the key under which link values are matched (their texts, trimmed), reusing its buffer.
void SetLinkKey(std::string& key, const std::vector<Value>& values);

}  // namespace report
