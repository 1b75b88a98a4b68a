// The picture-mask language of the data-aware tables: "#" a digit, "?" a letter, "@" any character,
// "*" repeats the element after it any number of times (none included), "[ ... ]" is optional,
// "{a,b,...}" takes one of its alternatives, ";" makes the next character literal; every other
// character stands for itself. "{?,#}*@" is a letter or digit followed by anything; "#[#]" one or two
// digits.
#pragma once

#include <memory>
#include <string>

namespace db {

enum class TPictureMatch {
    Invalid,   // no text that begins with this one matches
    Prefix,    // not a match yet, but typing on can make one
    Complete,  // the whole text matches
};

class PictureMatcher {
public:
    // Parses the mask; raises rtl::Exception "Invalid picture mask: <mask>" for unbalanced brackets or
    // braces, or a "*" or ";" with nothing after it.
    explicit PictureMatcher(const std::string& mask);
    ~PictureMatcher();
    PictureMatcher(const PictureMatcher&) = delete;
    PictureMatcher& operator=(const PictureMatcher&) = delete;

    TPictureMatch Match(const std::string& text) const;
    // An empty text or a complete match: what a field may be left holding.
    bool Accepts(const std::string& text) const;
    // A text that typing on can still turn into a match.
    bool CanComplete(const std::string& text) const { return Match(text) != TPictureMatch::Invalid; }

    struct Node;

private:
    std::string mask_;
    std::unique_ptr<Node> root_;
};

// Match of one text against one mask text (parsed anew).
TPictureMatch MatchPictureMask(const std::string& mask, const std::string& text);

}  // namespace db
