// Tokens of report definitions and of their expressions. A definition is read line by line: each
// line is one statement, "#" starts a comment outside quotes, texts are in double quotes with ""
// for a quote and no other escapes (so that Windows paths stand as written).
#pragma once

#include <string>
#include <vector>

namespace report {

struct Token {
    enum class Type { Word, Number, Text, Symbol, End };
    Type type = Type::End;
    std::string text;  // the word, the digits, the text without quotes, or the symbol
    double number = 0;
    int column = 0;  // 1-based
};

// The tokens of one line, ending with an End token. Raises std::invalid_argument with the reason
// for an unterminated text or a character that is no token.
std::vector<Token> Tokenize(const std::string& line);

// Walks the tokens of one line.
class TokenStream {
public:
    explicit TokenStream(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    const Token& Peek(int ahead = 0) const;
    const Token& Next();
    bool AtEnd() const { return Peek().type == Token::Type::End; }
    // True (and consumed) when the next token is that symbol, or that word without regard to case.
    bool AcceptSymbol(const std::string& symbol);
    bool AcceptWord(const std::string& word);
    bool IsWord(const std::string& word, int ahead = 0) const;

private:
    std::vector<Token> tokens_;
    size_t pos_ = 0;
};

}  // namespace report
