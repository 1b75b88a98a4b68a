/*
 * Checks a program's parameters against its allowed command-line forms and words a refusal. Each
 * form text is parsed into Words (keywords, values, optional words), and the constructor gathers
 * the forms' distinct keywords. Check tries every form whose first word takes the first parameter
 * and keeps the match with the fewest problems. It then reports, in order, miscased keywords,
 * unread, repeated and missing parameters. LineRefusal withholds a launch-guard refusal for an
 * attended run when DisplayConfigured holds, and WriteRefusal prints a refusal to standard error.
 */
#include "platform/ui/CommandLine.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "platform/rtl/StringUtils.h"
#include "platform/ui/PlatformStart.h"

namespace ui {
namespace {

// Quotes each word and uses last between the final two. Example: a, b, c quoted with " and last "
// or " give "a", "b" or "c".
std::string Listed(const std::vector<std::string>& words, const char* quote, const char* last = ", ") {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? last : ", ") + (quote + words[i] + quote);
    return text;
}

// A keyword ending in '=' may stand anywhere inside the parameter, as "FROMDATE=" does in
// "FROMDATE=x"; any other keyword must equal the whole parameter.
bool Holds(const std::string& parameter, const std::string& keyword) {
    return !keyword.empty() && keyword.back() == '=' ? parameter.find(keyword) != std::string::npos
                                                     : parameter == keyword;
}

bool Blank(const std::string& text) { return rtl::Trim(text).empty(); }

}  // namespace

// True only when no keyword matches as written but one matches once both are upper-cased, as "p"
// does for "P".
bool MiscasedKeyword(const std::string& parameter, const std::vector<std::string>& keywords) {
    const bool exact = std::any_of(keywords.begin(), keywords.end(),
                                   [&](const std::string& keyword) { return Holds(parameter, keyword); });
    if (exact) return false;
    const std::string upper = rtl::UpperCase(parameter);
    return std::any_of(keywords.begin(), keywords.end(),
                       [&](const std::string& keyword) { return Holds(upper, rtl::UpperCase(keyword)); });
}

std::vector<std::string> MiscasedKeywords(const std::vector<std::string>& parameters,
                                          const std::vector<std::string>& keywords) {
    std::vector<std::string> miscased;
    for (const std::string& parameter : parameters)
        if (MiscasedKeyword(parameter, keywords)) miscased.push_back(parameter);
    return miscased;
}

std::string KeywordsNotRecognised(const std::vector<std::string>& miscased, const std::vector<std::string>& keywords) {
    return (miscased.size() == 1 ? "keyword " : "keywords ") + Listed(miscased, "\"") +
           " not recognised (keywords are case-sensitive: " + Listed(keywords, "") + "); nothing was run";
}

// One word of a form: a keyword ("P", or "FROMDATE=" standing inside a parameter) or a value ("<file>").
struct CommandLineForms::Word {
    std::string text;  // the keyword, or the value's placeholder with its brackets
    bool value = false;
    bool optional = false;
    // A value word takes any non-blank parameter; a keyword word takes parameters as Holds
    // decides.
    bool Takes(const std::string& parameter) const { return value ? !Blank(parameter) : Holds(parameter, text); }
};

struct CommandLineForms::Form {
    std::vector<Word> words;

    explicit Form(const std::string& text) {
        std::istringstream in(text);
        std::string token;
        while (in >> token) {
            // A placeholder may hold blanks ("<schedule name>"): read on to its closing bracket.
            while (token.find('<') != std::string::npos && token.find('>') == std::string::npos) {
                std::string more;
                if (!(in >> more)) break;
                token += " " + more;
            }
            Word word;
            if (token.size() > 1 && token.front() == '[' && token.back() == ']') {
                word.optional = true;
                token = token.substr(1, token.size() - 2);
            }
            // Only a token starting with '<' is a value; "X=<v>" stays a keyword.
            if (!token.empty() && token.front() == '<') {
                word.value = true;
            } else if (const size_t equals = token.find('='); equals != std::string::npos) {
                token.resize(equals + 1);  // "FROMDATE=<m/d/yyyy>": the keyword is "FROMDATE="
            }
            word.text = token;
            words.push_back(word);
        }
    }
};

namespace {

// How far a command line is from one form: the parameters it does not take, those repeating a keyword,
// and the words it lacks.
struct Match {
    std::vector<std::string> unread;
    std::vector<std::pair<std::string, std::string>> repeated;  // parameter, keyword
    std::vector<std::pair<std::string, std::string>> missing;   // word, the parameter it should follow
    size_t Problems() const { return unread.size() + repeated.size() + missing.size(); }
};

}  // namespace

CommandLineForms::CommandLineForms(std::string programName, std::vector<std::string> forms, bool launchGuard,
                                   std::string jobKeyword)
    : programName_(std::move(programName)),
      forms_(std::move(forms)),
      launchGuard_(launchGuard),
      jobKeyword_(std::move(jobKeyword)) {
    // Collects distinct keyword texts in order of first appearance; they drive the miscase test
    // and its message.
    for (const std::string& text : forms_)
        for (const Word& word : Form(text).words)
            if (!word.value && std::find(keywords_.begin(), keywords_.end(), word.text) == keywords_.end())
                keywords_.push_back(word.text);
}

// An empty form shows as "empty". Forms P and "A <schedule name>" give "P, or A <schedule name>";
// three one-word forms give "X, Y or Z".
std::string CommandLineForms::Usage() const {
    std::vector<std::string> shown;
    bool multiWord = false;
    for (const std::string& form : forms_) {
        shown.push_back(form.empty() ? "empty" : form);
        multiWord = multiWord || form.find(' ') != std::string::npos;
    }
    // "P, or A <schedule name>": a comma keeps two forms of several words apart.
    return Listed(shown, "", shown.size() == 2 && multiWord ? ", or " : " or ");
}

bool CommandLineForms::Unattended(const std::vector<std::string>& parameters) const {
    // The job keyword must be a whole parameter; an empty job keyword never marks a run
    // unattended.
    return !jobKeyword_.empty() && std::find(parameters.begin(), parameters.end(), jobKeyword_) != parameters.end();
}

CommandLineVerdict CommandLineForms::Check(const std::vector<std::string>& parameters) const {
    const std::string usage = " (the command line is " + Usage() + "); nothing was run";
    std::vector<std::string> firsts;  // the words a command line may start with
    for (const std::string& text : forms_) {
        const Form form(text);
        if (!form.words.empty() && std::find(firsts.begin(), firsts.end(), form.words[0].text) == firsts.end())
            firsts.push_back(form.words[0].text);
    }
    // The refusal is flagged as a launch guard so that LineRefusal can withhold it.
    const auto guard = [&](const std::string& first) {
        return CommandLineVerdict{"Access Denied: " + first + ", not " + Listed(firsts, "", " or ") +
                                      " (you must execute this program under the Horalis Menu); nothing was run",
                                  true};
    };

    if (parameters.empty()) {
        // No parameters pass only when some form is the empty text.
        if (std::find(forms_.begin(), forms_.end(), std::string()) != forms_.end()) return {};
        if (launchGuard_) return guard("no parameter");
        return {"no parameter" + usage};
    }

    bool candidate = false;
    Match best;
    for (const std::string& text : forms_) {
        const Form form(text);
        if (form.words.empty() || !form.words[0].Takes(parameters[0])) continue;
        // Words after the form's last value may come in any order; those before it stand in their place.
        size_t free = form.words.size();
        while (free > 1 && !form.words[free - 1].value) --free;
        std::vector<bool> used(form.words.size(), false);
        used[0] = true;
        size_t next = 1;  // the next word in its place
        Match match;
        for (size_t i = 1; i < parameters.size(); ++i) {
            const std::string& parameter = parameters[i];
            bool read = false;
            // A parameter is tried on the free words first; taking a word already used counts as a
            // repeat.
            for (size_t w = free; w < form.words.size() && !read; ++w) {
                if (!form.words[w].Takes(parameter)) continue;
                if (used[w]) match.repeated.emplace_back(parameter, form.words[w].text);
                used[w] = read = true;
            }
            // In-place words: a value takes anything, an optional keyword that does not match is
            // stepped over for good, and a required keyword that does not match leaves the
            // parameter unread.
            while (!read && next < free) {
                const Word& word = form.words[next];
                if (word.value || word.Takes(parameter)) {
                    // A blank value is recorded as missing after the parameter before it.
                    if (word.value && Blank(parameter)) match.missing.emplace_back(word.text, parameters[i - 1]);
                    used[next++] = read = true;
                } else if (word.optional) {
                    ++next;
                } else {
                    break;
                }
            }
            if (!read) match.unread.push_back(parameter);
        }
        for (size_t w = 1; w < form.words.size(); ++w)
            if (!used[w] && !form.words[w].optional) match.missing.emplace_back(form.words[w].text, parameters.back());
        // On a tie the earlier form's match is kept.
        if (!candidate || match.Problems() < best.Problems()) best = match;
        candidate = true;
    }

    // With no form starting right, a miscased keyword is reported first, then the launch guard;
    // otherwise every parameter counts as unread.
    if (!candidate) {
        if (const std::vector<std::string> miscased = MiscasedKeywords(parameters, keywords_); !miscased.empty())
            return {KeywordsNotRecognised(miscased, keywords_)};
        if (launchGuard_) return guard("the first parameter is \"" + parameters[0] + "\"");
        best.unread = parameters;
    }
    // Problems are reported in a fixed order, and only the first repeat or missing word is named.
    if (const std::vector<std::string> miscased = MiscasedKeywords(best.unread, keywords_); !miscased.empty())
        return {KeywordsNotRecognised(miscased, keywords_)};
    if (!best.unread.empty())
        return {(best.unread.size() == 1 ? "parameter " : "parameters ") + Listed(best.unread, "\"") +
                " not recognised" + usage};
    if (!best.repeated.empty())
        return {"parameter \"" + best.repeated[0].first + "\" repeats " + best.repeated[0].second + usage};
    if (!best.missing.empty())
        return {"parameter " + best.missing[0].first + " missing after \"" + best.missing[0].second + "\"" + usage};
    return {};
}

std::string CommandLineForms::LineRefusal(const std::vector<std::string>& parameters) const {
    const CommandLineVerdict verdict = Check(parameters);
    // A launch-guard refusal is dropped only for an attended run with DisplayConfigured true;
    // every other refusal, or none, passes through.
    if (verdict.launchGuard && !Unattended(parameters) && DisplayConfigured()) return {};
    return verdict.refusal;
}

void WriteRefusal(const std::string& programName, const std::string& text) {
    // Writes "name: text" as one line and flushes it so that it appears at once.
    std::fprintf(stderr, "%s: %s\n", programName.c_str(), text.c_str());
    std::fflush(stderr);
}

}  // namespace ui
