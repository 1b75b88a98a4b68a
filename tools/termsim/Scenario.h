// The simulators' scenario files (docs/terminal-simulators.md): lines of blank-separated words, "#" comments,
// and sections opened by a bracketed header ("[clock 5]", "[terminal 3]", "[number 5551234]"). Lines before
// the first header belong to the unnamed global section. Control characters are written in angle brackets as
// the serial trace writes them (<RS>, <US>, <1A>).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Exception.h"

namespace termsim {

// A scenario that cannot be read; the text names the file and the line.
class EScenarioError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

struct ScenarioLine {
    int number = 0;                  // line number in the file, from 1
    std::vector<std::string> words;  // the first is the keyword
    std::string rest;                // the text after the keyword and one blank, as written
    // The words after the keyword, from `index` (1 = first after the keyword) on, joined by single blanks.
    std::string From(size_t index) const;
};

struct ScenarioSection {
    std::string kind;  // "" for the global section
    std::string name;
    int line = 0;  // line number of the header
    std::vector<ScenarioLine> lines;
};

class Scenario {
public:
    // Parses scenario text; `origin` names it in error messages (a file name).
    static Scenario Parse(std::string_view text, const std::string& origin = "scenario");
    // Reads and parses a file. Raises EScenarioError when it cannot be read.
    static Scenario Load(const std::string& path);

    const std::vector<ScenarioSection>& Sections() const { return sections_; }
    const std::string& Origin() const { return origin_; }
    // Raises EScenarioError naming the origin and the line.
    [[noreturn]] void Fail(const ScenarioLine& line, const std::string& what) const;
    // A whole number, or Fail.
    int Number(const ScenarioLine& line, size_t index) const;
    // Raises unless the section is the global one or of `kind`; entries in the global section raise unless
    // the simulator takes global settings.
    void CheckSection(const ScenarioSection& section, const std::string& kind, bool globalSettings) const;
    // The section's name as a number ("[clock 5]" gives 5); raises naming the header's line.
    int SectionNumber(const ScenarioSection& section) const;

private:
    std::string origin_;
    std::vector<ScenarioSection> sections_;
};

// Text with <NAME> and <xx> escapes turned into their bytes ("<RS>" is 0x1E, "<3C>" is "<").
std::string Unescape(std::string_view text);

}  // namespace termsim
