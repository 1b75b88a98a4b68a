/*
 * Reads scenario text into sections of lines. Parse works line by line: it drops comments and line
 * ends, opens a new section at each bracketed header, and otherwise splits the line into words
 * while keeping the text after the keyword as written. Lines before any header go to a global
 * section, which is always first. Load reads a whole file and hands it to Parse. Number,
 * CheckSection and SectionNumber validate what engines read, and every failure goes through Fail,
 * which throws with the origin and the line number.
 */
#include "tools/termsim/Scenario.h"

#include <fstream>
#include <sstream>

#include "platform/comm/TraceLog.h"

namespace termsim {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Blanks, tabs and CRs go from both ends. A text made only of them gives "".
std::string Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return "";
    const size_t last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

// Example: for the words {fault, silent-on, 100#}, From(2) is "100#". An index past the last word
// gives "".
std::string ScenarioLine::From(size_t index) const {
    std::string text;
    for (size_t i = index; i < words.size(); ++i) text += (text.empty() ? "" : " ") + words[i];
    return text;
}

// A '<' with a later '>' is tried first as a control-character name for codes 0 to 31, then as two
// hex digits. If neither fits, the '<' is kept as a plain character and scanning goes on after it,
// so "a<b>" stays as written. Example: "<41>" gives "A".
std::string Unescape(std::string_view text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t close = text[i] == '<' ? text.find('>', i) : std::string_view::npos;
        if (close != std::string_view::npos) {
            const std::string_view name = text.substr(i + 1, close - i - 1);
            int code = -1;
            for (int c = 0; c < 32; ++c)
                if (name == comm::TTraceLog::ControlName(static_cast<unsigned char>(c))) code = c;
            if (code < 0 && name.size() == 2 && HexDigit(name[0]) >= 0 && HexDigit(name[1]) >= 0)
                code = HexDigit(name[0]) * 16 + HexDigit(name[1]);
            if (code >= 0) {
                bytes += static_cast<char>(code);
                i = close;
                continue;
            }
        }
        bytes += text[i];
    }
    return bytes;
}

Scenario Scenario::Parse(std::string_view text, const std::string& origin) {
    Scenario scenario;
    scenario.origin_ = origin;
    // The global section is pushed first, so sections_.back() always exists and lines before any
    // header land in it.
    scenario.sections_.push_back(ScenarioSection{});
    std::istringstream in{std::string(text)};
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        const size_t hash = raw.find('#');
        // "#" starts a comment only at the start of a line or after a blank: command texts hold "#".
        std::string line = raw;
        if (hash == 0 || (hash != std::string::npos && Trim(raw.substr(0, hash)).empty())) line.clear();
        // Texts keep their trailing blanks (a transaction line may end in one); only the line end goes.
        while (!line.empty() && line.back() == '\r') line.pop_back();
        line.erase(0, line.find_first_not_of(" \t"));
        if (Trim(line).empty()) continue;
        if (line.front() == '[') {
            line = Trim(line);
            // Fail throws, so one malformed header ends the parse.
            if (line.back() != ']') scenario.Fail(ScenarioLine{number, {line}, ""}, "a section header ends with ]");
            std::istringstream header(line.substr(1, line.size() - 2));
            ScenarioSection section;
            section.line = number;
            // The first word is the kind and the rest is the name. Example: "[number 555 1234]"
            // gives kind "number" and name "555 1234".
            header >> section.kind;
            std::getline(header >> std::ws, section.name);
            scenario.sections_.push_back(section);
            continue;
        }
        ScenarioLine entry;
        entry.number = number;
        std::istringstream words(line);
        for (std::string word; words >> word;) entry.words.push_back(word);
        const size_t blank = line.find(' ');
        // rest begins after the first blank. Example: "line  AB" gives words {line, AB} but rest "
        // AB", keeping the second blank.
        entry.rest = blank == std::string::npos ? "" : line.substr(blank + 1);
        scenario.sections_.back().lines.push_back(entry);
    }
    return scenario;
}

Scenario Scenario::Load(const std::string& path) {
    // The file is read in binary mode, so CRs reach Parse, which removes them from line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EScenarioError("Unable to read the scenario " + path);
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

void Scenario::Fail(const ScenarioLine& line, const std::string& what) const {
    throw EScenarioError(origin_ + ", line " + std::to_string(line.number) + ": " + what);
}

// A missing word fails and names the keyword. The whole word must be used as the number, so "12x"
// fails, and stoi's out-of-range exception is caught and reported the same way.
int Scenario::Number(const ScenarioLine& line, size_t index) const {
    if (index >= line.words.size()) Fail(line, "a number is missing after " + line.words[0]);
    try {
        size_t used = 0;
        const int value = std::stoi(line.words[index], &used);
        if (used == line.words[index].size()) return value;
    } catch (const std::exception&) {
    }
    Fail(line, "\"" + line.words[index] + "\" is not a number");
}

void Scenario::CheckSection(const ScenarioSection& section, const std::string& kind, bool globalSettings) const {
    // The header is rebuilt as a line so that an unknown kind is reported at the header's line
    // number.
    const ScenarioLine header{section.line, {"[" + section.kind + "]"}, ""};
    if (section.kind.empty()) {
        if (!globalSettings && !section.lines.empty())
            Fail(section.lines.front(), "entries belong to a [" + kind + " …] section");
    } else if (section.kind != kind) {
        Fail(header, "unknown section [" + section.kind + "]");
    }
}

int Scenario::SectionNumber(const ScenarioSection& section) const {
    // The name is placed as word 1 of a line built on the header, so a bad name such as "[clock
    // five]" fails with the header's line number.
    return Number(ScenarioLine{section.line, {"[" + section.kind + "]", section.name}, section.name}, 1);
}

}  // namespace termsim
