/*
 * Parses a picture mask once into a tree of nodes and matches texts against that tree. Parser
 * reads the mask left to right with one shared position and builds a Sequence root whose children
 * are elements; brackets, braces and '*' parse further elements recursively. Walker then computes,
 * for a node and a start position, the set of text positions where a match can end, following
 * every branch at once instead of backtracking. Match takes the ends of the root from position 0:
 * the text's length among them means a complete match; otherwise the open flag, raised whenever a
 * leaf reaches the end of the text, tells a prefix from an invalid text.
 */
#include "platform/db/PictureMatcher.h"

#include <cctype>
#include <set>
#include <vector>

#include "platform/rtl/Exception.h"

namespace db {

// A parsed mask: a sequence of elements; an element is one character class, an optional sequence,
// a choice between sequences, or a repeated element.
struct PictureMatcher::Node {
    // Sequence, Optional, Choice and Repeat hold children (Optional and Repeat exactly one); the
    // others are leaves, and only Literal uses literal.
    enum class Kind { Sequence, Digit, Letter, Any, Literal, Optional, Choice, Repeat };
    Kind kind = Kind::Sequence;
    char literal = 0;
    std::vector<std::unique_ptr<Node>> children;
};

namespace {

using Node = PictureMatcher::Node;

// Recursive descent in which every call shares pos_: each call consumes what it parsed and leaves
// pos_ on the next unread character.
class Parser {
public:
    explicit Parser(const std::string& mask) : mask_(mask) {}

    std::unique_ptr<Node> Run() {
        // The root has no stop characters, so it reads to the end of the mask, and a stray ']' or
        // '}' reaches Element and fails there.
        auto root = Sequence("");
        if (pos_ != mask_.size()) Fail();
        return root;
    }

private:
    [[noreturn]] void Fail() const { throw rtl::Exception("Invalid picture mask: " + mask_); }

    // Elements up to one of the stop characters (not consumed) or the end.
    std::unique_ptr<Node> Sequence(const char* stops) {
        auto node = std::make_unique<Node>();
        const std::string stop(stops);
        while (pos_ < mask_.size() && stop.find(mask_[pos_]) == std::string::npos) node->children.push_back(Element());
        return node;
    }

    std::unique_ptr<Node> Element() {
        // Only a '*' at the very end of the mask calls in here with nothing left to read.
        if (pos_ >= mask_.size()) Fail();
        const char c = mask_[pos_++];
        auto node = std::make_unique<Node>();
        switch (c) {
            case '#':
                node->kind = Node::Kind::Digit;
                break;
            case '?':
                node->kind = Node::Kind::Letter;
                break;
            case '@':
                node->kind = Node::Kind::Any;
                break;
            // '*' wraps exactly the next element, so "*#" repeats one digit and "*{a,b}" repeats a
            // whole choice.
            case '*':
                node->kind = Node::Kind::Repeat;
                node->children.push_back(Element());
                break;
            // The body stops at the first ']' at this level. A missing one leaves pos_ at the end
            // and fails; otherwise the ']' is skipped.
            case '[':
                node->kind = Node::Kind::Optional;
                node->children.push_back(Sequence("]"));
                if (pos_ >= mask_.size()) Fail();
                ++pos_;
                break;
            // Each alternative is a sequence that ends at ',' or '}'. The separator is consumed,
            // and '}' closes the choice: "{a,b}" gives two alternatives, "{}" one empty
            // alternative.
            case '{':
                node->kind = Node::Kind::Choice;
                while (true) {
                    node->children.push_back(Sequence(",}"));
                    if (pos_ >= mask_.size()) Fail();
                    if (mask_[pos_++] == '}') break;
                }
                break;
            // A closing bracket or brace that gets here has no opener at this level. Fail never
            // returns, so control cannot fall into the ';' case.
            case ']':
            case '}':
                Fail();
            // The escaped character becomes a literal even when it is special: ";#" matches only
            // '#'.
            case ';':
                if (pos_ >= mask_.size()) Fail();
                node->kind = Node::Kind::Literal;
                node->literal = mask_[pos_++];
                break;
            default:
                node->kind = Node::Kind::Literal;
                node->literal = c;
                break;
        }
        return node;
    }

    // A reference, so the parser must not outlive the mask it was given. It is used only for the
    // one Run call in the PictureMatcher constructor.
    const std::string& mask_;
    size_t pos_ = 0;
};

// The positions of the text where a match of the node begun at `start` can end. `open` is set when
// the node could take a character at the end of the text: typing on may still complete a match.
class Walker {
public:
    explicit Walker(const std::string& text) : text_(text) {}

    std::set<size_t> Ends(const Node& node, size_t start) {
        switch (node.kind) {
            case Node::Kind::Sequence: {
                // Every position that some prefix of the children can reach is carried forward.
                // For "#[#]" on "12", the digit gives {1} and the optional gives {1,2}, so 2, the
                // text's length, is an end.
                std::set<size_t> positions{start};
                for (const auto& child : node.children) {
                    std::set<size_t> next;
                    for (size_t p : positions)
                        for (size_t e : Ends(*child, p)) next.insert(e);
                    positions = std::move(next);
                    // If no path gets through a child, none gets through the rest. Stopping here
                    // also leaves the later leaves unvisited, so they cannot raise open.
                    if (positions.empty()) break;
                }
                return positions;
            }
            case Node::Kind::Optional: {
                std::set<size_t> positions = Ends(*node.children[0], start);
                // Skipping the body is always allowed, so the start itself is an end.
                positions.insert(start);
                return positions;
            }
            case Node::Kind::Choice: {
                std::set<size_t> positions;
                for (const auto& child : node.children)
                    for (size_t e : Ends(*child, start)) positions.insert(e);
                return positions;
            }
            case Node::Kind::Repeat: {
                // Zero repetitions end at start, and each newly found end is explored again from
                // the frontier. Only ends beyond p are kept, so a body that can match empty text
                // adds nothing, and the loop stops once no new position appears.
                std::set<size_t> positions{start};
                std::vector<size_t> frontier{start};
                while (!frontier.empty()) {
                    const size_t p = frontier.back();
                    frontier.pop_back();
                    for (size_t e : Ends(*node.children[0], p))
                        if (e > p && positions.insert(e).second) frontier.push_back(e);
                }
                return positions;
            }
            default:
                // A leaf at the end of the text could still take a typed character. For "##" on
                // "1", the second digit stops here at position 1 and raises open, and Match
                // reports Prefix.
                if (start >= text_.size()) {
                    open = true;
                    return {};
                }
                // The cast keeps bytes above 127 valid arguments for std::isdigit and
                // std::isalpha.
                if (!Takes(node, static_cast<unsigned char>(text_[start]))) return {};
                return {start + 1};
        }
    }

    // Raised by any path that reaches the end of the text while a leaf still wants a character; it
    // stays raised for the rest of this Walker's use.
    bool open = false;

private:
    static bool Takes(const Node& node, unsigned char c) {
        switch (node.kind) {
            case Node::Kind::Digit:
                return std::isdigit(c) != 0;
            case Node::Kind::Letter:
                return std::isalpha(c) != 0;
            case Node::Kind::Any:
                return true;
            default:
                // Literals compare byte for byte, so letter case matters.
                return c == static_cast<unsigned char>(node.literal);
        }
    }

    const std::string& text_;
};

}  // namespace

// Parsing happens at construction, so an invalid mask raises before any match.
PictureMatcher::PictureMatcher(const std::string& mask) : mask_(mask), root_(Parser(mask).Run()) {}

// Defaulted here, where Node is a complete type, which std::unique_ptr<Node> needs in order to
// delete it.
PictureMatcher::~PictureMatcher() = default;

TPictureMatch PictureMatcher::Match(const std::string& text) const {
    Walker walker(text);
    const std::set<size_t> ends = walker.Ends(*root_, 0);
    // A complete match wins even when open is also raised: for "#[#]" on "1" the optional digit
    // reaches the end, yet 1 is an end.
    if (ends.count(text.size())) return TPictureMatch::Complete;
    return walker.open ? TPictureMatch::Prefix : TPictureMatch::Invalid;
}

bool PictureMatcher::Accepts(const std::string& text) const {
    return text.empty() || Match(text) == TPictureMatch::Complete;
}

TPictureMatch MatchPictureMask(const std::string& mask, const std::string& text) {
    // Builds and discards a matcher on each call, so an invalid mask raises here too.
    return PictureMatcher(mask).Match(text);
}

}  // namespace db
