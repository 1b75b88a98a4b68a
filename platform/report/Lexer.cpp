/*
 * Splits one line of a report definition into tokens and walks them. Tokenize picks each token's
 * kind from its first character and ends the list with an End token. TokenStream reads that list
 * with a single cursor: Peek looks ahead without moving, and Next and the Accept methods consume.
 */
#include "platform/report/Lexer.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include "platform/rtl/StringUtils.h"

namespace report {

std::vector<Token> Tokenize(const std::string& line) {
    std::vector<Token> tokens;
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A # inside a text is consumed by the quote branch below and never reaches here, so only
        // one outside quotes ends the line.
        if (c == '#') break;
        Token token;
        token.column = static_cast<int>(i) + 1;
        // A word starts with a letter or underscore and may then also take digits, so "x1" is one
        // word while "1x" is a number followed by a word.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t j = i;
            while (j < n && (std::isalnum(static_cast<unsigned char>(line[j])) || line[j] == '_')) ++j;
            token.type = Token::Type::Word;
            token.text = line.substr(i, j - i);
            i = j;
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(line[i + 1])))) {
            size_t j = i;
            while (j < n && (std::isdigit(static_cast<unsigned char>(line[j])) || line[j] == '.')) ++j;
            token.type = Token::Type::Number;
            token.text = line.substr(i, j - i);
            // Digits and dots are taken greedily and strtod must consume all of them, so 1.5 gives
            // 1.5 but 1.2.3 raises "bad number 1.2.3".
            char* end = nullptr;
            token.number = std::strtod(token.text.c_str(), &end);
            if (*end != '\0') throw std::invalid_argument("bad number " + token.text);
            i = j;
        } else if (c == '"') {
            std::string text;
            size_t j = i + 1;
            bool closed = false;
            while (j < n) {
                if (line[j] == '"') {
                    // A doubled quote inside a text stands for one quote: the text "a""b" gives
                    // a"b.
                    if (j + 1 < n && line[j + 1] == '"') {
                        text += '"';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                text += line[j++];
            }
            if (!closed) throw std::invalid_argument("text without its closing quote");
            token.type = Token::Type::Text;
            token.text = text;
            i = j;
        } else {
            // The two-character operators are tried before single characters, so <= becomes one
            // symbol rather than < followed by =.
            static const char* const kTwo[] = {"<=", ">=", "<>"};
            token.type = Token::Type::Symbol;
            bool two = false;
            for (const char* s : kTwo)
                if (line.compare(i, 2, s) == 0) {
                    token.text = s;
                    i += 2;
                    two = true;
                    break;
                }
            if (!two) {
                if (std::string("+-*/&=<>(),.?@").find(c) == std::string::npos)
                    throw std::invalid_argument(std::string("unexpected character '") + c + "'");
                token.text = std::string(1, c);
                ++i;
            }
        }
        tokens.push_back(std::move(token));
    }
    // The End token sits one column past the line's last character.
    Token end;
    end.column = static_cast<int>(n) + 1;
    tokens.push_back(end);
    return tokens;
}

const Token& TokenStream::Peek(int ahead) const {
    size_t at = pos_ + ahead;
    return at < tokens_.size() ? tokens_[at] : tokens_.back();
}

const Token& TokenStream::Next() {
    const Token& token = Peek();
    // The cursor never moves past the last token, so once at the end, Next keeps returning the End
    // token.
    if (pos_ + 1 < tokens_.size()) ++pos_;
    return token;
}

bool TokenStream::AcceptSymbol(const std::string& symbol) {
    if (Peek().type == Token::Type::Symbol && Peek().text == symbol) {
        Next();
        return true;
    }
    return false;
}

bool TokenStream::IsWord(const std::string& word, int ahead) const {
    return Peek(ahead).type == Token::Type::Word && rtl::SameText(Peek(ahead).text, word);
}

bool TokenStream::AcceptWord(const std::string& word) {
    if (IsWord(word)) {
        Next();
        return true;
    }
    return false;
}

}  // namespace report
