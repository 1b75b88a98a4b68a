// Fuzz target of the filter parser and evaluator: the input is a filter text over a small table of a text,
// an integer, a date, a float and a logical field (bracketed names and a name with a blank included), parsed
// with and without case, and evaluated on two records. A text the grammar refuses raises EDatabaseError,
// which is a normal outcome; anything else (a crash, another exception, a stack overflow) is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/btrieve/KeyTypes.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/FieldCodec.h"
#include "platform/db/FilterExpression.h"
#include "platform/db/TableDef.h"

namespace {

db::TableDef MakeTable() {
    db::TableDef def;
    def.name = "FUZZ";
    def.fields = {{1, "EmpNo", btrieve::kTypeString, 0, 10, 0},
                  {2, "Hours", btrieve::kTypeInteger, 10, 4, 0},
                  {3, "HireDate", btrieve::kTypeDate, 14, 4, 0},
                  {4, "Base Rate", btrieve::kTypeFloat, 18, 8, 0},
                  {5, "ActInact", btrieve::kTypeLogical, 26, 1, 0}};
    def.indexes = {{0, {{0, 0}}}};
    return def;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const db::TableDef def = MakeTable();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<uint8_t> blank(def.RecordLength(), 0), filled(def.RecordLength(), ' ');
    db::WriteText(def.fields[0], filled.data(), "00123\t", true);
    db::WriteInteger(def.fields[1], filled.data(), 8);
    for (bool caseInsensitive : {false, true}) {
        try {
            db::FilterExpression filter(text, def, caseInsensitive);
            filter.Evaluate(blank.data());
            filter.Evaluate(filled.data());
        } catch (const db::EDatabaseError&) {
        }
    }
    return 0;
}
