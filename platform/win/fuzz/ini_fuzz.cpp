// Fuzz target of the INI reader and writer: the input is an INI text. Its section names, key names and
// values must read the same from the document's own text and from a fresh document into which every value
// was written again (values only quotes could hold are left out of the second comparison: one pair of
// quotes is removed on reading, by design). A difference or a crash is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/IniDocument.h"

namespace {

// A value that only quotes could have given: it opens or ends with a blank, a tab, a CR or a quote. Written
// again without its quotes it reads back otherwise, by design.
bool Unwritable(const std::string& value) {
    if (value.empty()) return false;
    for (const char c : {value.front(), value.back()})
        if (c == ' ' || c == '\t' || c == '\r' || c == '"' || c == '\'') return true;
    return false;
}

bool SameContent(const win::IniDocument& a, const win::IniDocument& b, bool quotedValues) {
    for (const std::string& section : a.Sections()) {
        if (a.Keys(section) != b.Keys(section)) return false;
        for (const std::string& key : a.Keys(section)) {
            const auto value = a.Value(section, key);
            if (!quotedValues && value && Unwritable(*value)) continue;
            if (value != b.Value(section, key)) return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const win::IniDocument read(std::string(reinterpret_cast<const char*>(data), size));
    const win::IniDocument again(read.Text());
    if (again.Sections() != read.Sections() || !SameContent(read, again, true)) __builtin_trap();

    win::IniDocument rewritten;
    for (const std::string& section : read.Sections())
        for (const std::string& key : read.Keys(section)) rewritten.SetValue(section, key, *read.Value(section, key));
    if (!SameContent(read, win::IniDocument(rewritten.Text()), false)) __builtin_trap();
    return 0;
}
