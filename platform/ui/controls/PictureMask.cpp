/*
 * Parses a picture into one Place per displayed character, then does every text operation place by
 * place on those kinds. Accept decides what an editable place stores, the conversions map between
 * the displayed text and the value, and the EditState operations do overwrite editing, all without
 * touching widgets.
 */
#include "platform/ui/controls/PictureMask.h"

#include <algorithm>

namespace ui {

PictureMask::PictureMask(const QString& picture) : picture_(picture) {
    for (int i = 0; i < picture.size(); ++i) {
        const QChar c = picture[i];
        // A backslash makes the next character a literal, so the picture \(99\) yields 4 places
        // from 6 characters; a trailing backslash stays a literal backslash.
        if (c == '\\' && i + 1 < picture.size()) {
            places_.push_back({Kind::Literal, picture[++i]});
            continue;
        }
        switch (c.unicode()) {
            case '9':
            case 'h':
            case 'H':
            case 'm':
            case 'M':
            case 'd':
            case 'D':
            case 'y':
            case 'Y':
            case 's':
            case 'S':
                places_.push_back({Kind::Digit, ' '});
                break;
            case 'a':
                places_.push_back({Kind::Letter, ' '});
                break;
            case 'A':
                places_.push_back({Kind::UpperLetter, ' '});
                break;
            case 'X':
                places_.push_back({Kind::Any, ' '});
                break;
            case '!':
                places_.push_back({Kind::UpperAny, ' '});
                break;
            default:
                places_.push_back({Kind::Literal, c});
                break;
        }
    }
}

bool PictureMask::IsEditable(int pos) const { return pos >= 0 && pos < Length() && places_[pos].kind != Kind::Literal; }

std::optional<QChar> PictureMask::Accept(int pos, QChar ch) const {
    if (!IsEditable(pos)) return std::nullopt;
    switch (places_[pos].kind) {
        case Kind::Digit:
            // isDigit also takes digits of other scripts; the ASCII test keeps only 0 to 9.
            return ch.isDigit() && ch.unicode() < 128 ? std::optional<QChar>(ch) : std::nullopt;
        case Kind::Letter:
            return ch.isLetter() ? std::optional<QChar>(ch) : std::nullopt;
        case Kind::UpperLetter:
            return ch.isLetter() ? std::optional<QChar>(ch.toUpper()) : std::nullopt;
        case Kind::Any:
            return ch.isPrint() ? std::optional<QChar>(ch) : std::nullopt;
        case Kind::UpperAny:
            return ch.isPrint() ? std::optional<QChar>(ch.toUpper()) : std::nullopt;
        case Kind::Literal:
            break;
    }
    return std::nullopt;
}

QString PictureMask::EmptyText() const {
    QString text;
    for (const Place& p : places_) text += p.kind == Kind::Literal ? p.literal : QChar(' ');
    return text;
}

QString PictureMask::DisplayFromValue(const QString& value) const {
    QString text = EmptyText();
    int next = 0;
    for (int pos = 0; pos < Length(); ++pos) {
        if (!IsEditable(pos)) continue;
        // Value characters are used one per editable place, in order: "0830" in "hh:mm" gives
        // "08:30", "08" gives "08:  ", and extra characters are dropped; a refused character still
        // uses up its place.
        if (next < value.size()) {
            const QChar ch = value[next++];
            if (ch != ' ') text[pos] = Accept(pos, ch).value_or(QChar(' '));
        }
    }
    return text;
}

QString PictureMask::ValueFromDisplay(const QString& display) const {
    QString value;
    for (int pos = 0; pos < Length(); ++pos)
        if (IsEditable(pos)) value += pos < display.size() ? display[pos] : QChar(' ');
    return value;
}

QString PictureMask::Normalize(const QString& display) const {
    QString text = EmptyText();
    for (int pos = 0; pos < Length() && pos < display.size(); ++pos)
        if (IsEditable(pos) && display[pos] != ' ') text[pos] = Accept(pos, display[pos]).value_or(QChar(' '));
    return text;
}

int PictureMask::NextEditable(int pos) const {
    for (int p = std::max(pos, 0); p < Length(); ++p)
        if (IsEditable(p)) return p;
    return Length();
}

int PictureMask::PrevEditable(int pos) const {
    // Starting below pos finds the place left of a cursor: in "hh:mm" with the cursor at 3, it
    // skips ':' and returns 1.
    for (int p = std::min(pos, Length()) - 1; p >= 0; --p)
        if (IsEditable(p)) return p;
    return -1;
}

bool PictureMask::Type(EditState& state, QChar ch) const {
    const int pos = NextEditable(state.cursor);
    const auto accepted = pos < Length() ? Accept(pos, ch) : std::nullopt;
    // Typing "8:30" into an empty "hh:mm": '8' fills place 0 and the cursor goes to 1; place 1
    // refuses ':', which matches the literal at 2 and moves the cursor to 3; "30" fills places 3
    // and 4, giving "8 :30".
    if (!accepted) {
        // A typed separator jumps past the next literal when it is that literal.
        int literal = state.cursor;
        while (literal < Length() && IsEditable(literal)) ++literal;
        if (literal >= Length() || places_[literal].literal != ch) return false;
        state.cursor = NextEditable(literal + 1);
        return true;
    }
    state.text[pos] = *accepted;
    // The cursor skips literals, so after the second digit of "hh" it lands at 3, past ':'.
    state.cursor = NextEditable(pos + 1);
    return true;
}

void PictureMask::Backspace(EditState& state) const {
    const int pos = PrevEditable(state.cursor);
    if (pos < 0) return;
    state.text[pos] = ' ';
    state.cursor = pos;
}

void PictureMask::Delete(EditState& state) const {
    const int pos = NextEditable(state.cursor);
    // Unlike Backspace, the cursor stays where it was.
    if (pos < Length()) state.text[pos] = ' ';
}

void PictureMask::Erase(EditState& state, int start, int end) const {
    for (int pos = std::max(start, 0); pos < std::min(end, Length()); ++pos)
        if (IsEditable(pos)) state.text[pos] = ' ';
    state.cursor = std::clamp(start, 0, Length());
}

}  // namespace ui
