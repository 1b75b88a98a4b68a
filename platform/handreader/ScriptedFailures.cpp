/*
 * Reads the scripted-failure file and decides the outcome of one call. ParseRule turns a line into
 * a Rule. ConsumeScriptedOutcome finds the first rule that matches the call site and, for a
 * counted rule, writes it back through RuleText after counting it down. The file is state shared
 * between processes, read and rewritten under its file lock.
 */
#include "platform/handreader/ScriptedFailures.h"

#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/rtl/Exception.h"
#include "platform/win/AtomicFile.h"

namespace handreader {
namespace {

struct Rule {
    std::string entryPoint;
    std::string line;
    // -1 matches any reader, and an empty line matches any line.
    int reader = -1;
    long after = 0;   // matching calls that pass first
    // 0 marks a used-up rule, which is skipped from then on.
    long count = -1;  // -1: always
    bool drop = false;
    bool kill = false;
};

long Count(const std::string& text) {
    size_t used = 0;
    const long count = std::stol(text, &used);
    // stol raises invalid_argument or out_of_range for non-numbers. Both are logic_errors, which
    // the callers turn into the line's error. Trailing text and a negative count are refused the
    // same way.
    if (used != text.size() || count < 0) throw std::invalid_argument(text);
    return count;
}

Rule ParseRule(const std::string& text, const std::string& file, int number) {
    const auto bad = [&] { return rtl::Exception(file + ": line " + std::to_string(number) + " is not a rule"); };
    std::istringstream in(text);
    Rule rule;
    std::string word;
    if (!(in >> rule.entryPoint)) throw bad();
    // Qualifiers may come in any order, and a repeated one overrides the earlier one. The line
    // must end with drop, kill or fail; a line without one of them reaches the throw below.
    while (in >> word) {
        if (word == "line") {
            if (!(in >> rule.line)) throw bad();
        } else if (word == "reader") {
            if (!(in >> rule.reader) || rule.reader < 0) throw bad();
        } else if (word == "after") {
            std::string count;
            if (!(in >> count)) throw bad();
            try {
                rule.after = Count(count);
            } catch (const std::logic_error&) {
                throw bad();
            }
        } else if (word == "drop" || word == "kill") {
            std::string rest;
            if (in >> rest) throw bad();
            (word == "drop" ? rule.drop : rule.kill) = true;
            // drop and kill are one-shot rules.
            rule.count = 1;
            return rule;
        } else if (word == "fail") {
            std::string count, rest;
            if (!(in >> count) || (in >> rest)) throw bad();
            if (count == "always") return rule;
            try {
                rule.count = Count(count);
            } catch (const std::logic_error&) {
                throw bad();
            }
            return rule;
        } else {
            throw bad();
        }
    }
    throw bad();
}

std::string RuleText(const Rule& rule) {
    std::string text = rule.entryPoint;
    if (!rule.line.empty()) text += " line " + rule.line;
    if (rule.reader >= 0) text += " reader " + std::to_string(rule.reader);
    if (rule.after > 0) text += " after " + std::to_string(rule.after);
    // A used-up drop or kill is written as "fail 0", which parses back to a rule that no longer
    // matches.
    if (rule.drop || rule.kill) return text + (rule.count == 0 ? " fail 0" : rule.drop ? " drop" : " kill");
    return text + " fail " + (rule.count < 0 ? std::string("always") : std::to_string(rule.count));
}

}  // namespace

ScriptedOutcome ConsumeScriptedOutcome(const std::string& root, const CallSite& site) {
    const std::string file = root + "/script";
    // A missing script passes without taking the lock. The file is read again under the lock,
    // since another process may have changed or removed it in between.
    if (!win::ReadFileContents(file)) return ScriptedOutcome::Pass;
    win::FileLock lock(file);
    const auto text = win::ReadFileContents(file);
    if (!text) return ScriptedOutcome::Pass;
    std::istringstream in(*text);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto first = lines[i].find_first_not_of(" \t\r");
        if (first == std::string::npos || lines[i][first] == '#') continue;
        // Lines are parsed only up to the first match, so an unreadable line after it raises only
        // in a call that reaches it.
        Rule rule = ParseRule(lines[i], file, static_cast<int>(i + 1));
        if (rule.entryPoint != site.entryPoint || (!rule.line.empty() && rule.line != site.line) ||
            (rule.reader >= 0 && rule.reader != site.reader) || rule.count == 0)
            continue;
        ScriptedOutcome outcome = rule.drop   ? ScriptedOutcome::Drop
                                  : rule.kill ? ScriptedOutcome::Kill
                                              : ScriptedOutcome::Fail;
        // Example: "X after 1 fail 2" lets the first X call pass and becomes "X fail 2". The next
        // two calls fail, leaving "X fail 0", and later X calls pass.
        if (rule.after > 0) {
            --rule.after;
            outcome = ScriptedOutcome::Pass;
        } else if (rule.count < 0) {
            // An "always" rule with nothing left to wait for needs no count-down, so the file is
            // not rewritten.
            return outcome;
        } else {
            --rule.count;
        }
        // Only the matched line is rewritten, in RuleText's form. The other lines, comments
        // included, are kept as read, and each line ends in a line feed.
        lines[i] = RuleText(rule);
        std::string updated;
        for (const auto& l : lines) updated += l + "\n";
        win::WriteFileAtomic(file, updated);
        return outcome;
    }
    return ScriptedOutcome::Pass;
}

}  // namespace handreader
