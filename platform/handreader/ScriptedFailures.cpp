#include "platform/handreader/ScriptedFailures.h"

#include <sstream>
#include <vector>

#include "platform/rtl/Exception.h"
#include "platform/win/AtomicFile.h"

namespace handreader {
namespace {

struct Rule {
    std::string entryPoint;
    std::string line;
    int reader = -1;
    long count = -1;  // -1: always
};

Rule ParseRule(const std::string& text, const std::string& file, int number) {
    const auto bad = [&] { return rtl::Exception(file + ": line " + std::to_string(number) + " is not a rule"); };
    std::istringstream in(text);
    Rule rule;
    std::string word;
    if (!(in >> rule.entryPoint)) throw bad();
    while (in >> word) {
        if (word == "line") {
            if (!(in >> rule.line)) throw bad();
        } else if (word == "reader") {
            if (!(in >> rule.reader) || rule.reader < 0) throw bad();
        } else if (word == "fail") {
            std::string count, rest;
            if (!(in >> count) || (in >> rest)) throw bad();
            if (count == "always") return rule;
            try {
                size_t used = 0;
                rule.count = std::stol(count, &used);
                if (used != count.size() || rule.count < 0) throw bad();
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
    return text + " fail " + (rule.count < 0 ? std::string("always") : std::to_string(rule.count));
}

}  // namespace

bool ConsumeScriptedFailure(const std::string& root, const CallSite& site) {
    const std::string file = root + "/script";
    if (!win::ReadFileContents(file)) return false;
    win::FileLock lock(file);
    const auto text = win::ReadFileContents(file);
    if (!text) return false;
    std::istringstream in(*text);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto first = lines[i].find_first_not_of(" \t\r");
        if (first == std::string::npos || lines[i][first] == '#') continue;
        Rule rule = ParseRule(lines[i], file, static_cast<int>(i + 1));
        if (rule.entryPoint != site.entryPoint || (!rule.line.empty() && rule.line != site.line) ||
            (rule.reader >= 0 && rule.reader != site.reader) || rule.count == 0)
            continue;
        if (rule.count < 0) return true;
        --rule.count;
        lines[i] = RuleText(rule);
        std::string updated;
        for (const auto& l : lines) updated += l + "\n";
        win::WriteFileAtomic(file, updated);
        return true;
    }
    return false;
}

}  // namespace handreader
