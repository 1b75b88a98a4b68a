// The picture language of the masked edits and the conversions between a field's displayed text
// and its value. A picture is a row of places, one per displayed character:
//   9                  a digit
//   h H m M d D y Y s S  a digit (hours, minutes, months, days, years, seconds: "hh:mm", "mm/dd/yyyy")
//   a                  a letter;  A  a letter, shown upper-cased
//   X                  any character;  !  any character, shown upper-cased
//   \c                 the character c itself, as a literal
//   anything else      a literal, shown as it stands and never typed over
// The displayed text always has the picture's length; an unfilled place shows a blank, so an empty
// "hh:mm" field reads "  :  ". The value is the editable places alone, blanks included ("08:30"
// holds "0830"). Plain logic, no widgets.
#pragma once

#include <QChar>
#include <QString>
#include <optional>
#include <vector>

namespace ui {

class PictureMask {
public:
    PictureMask() = default;
    explicit PictureMask(const QString& picture);

    const QString& Picture() const { return picture_; }
    int Length() const { return static_cast<int>(places_.size()); }
    bool IsEditable(int pos) const;
    // The character a place stores for a typed character (case-converted), or nothing when the place refuses it.
    std::optional<QChar> Accept(int pos, QChar ch) const;

    QString EmptyText() const;
    // "0830" -> "08:30"; a short value leaves blanks, a character its place refuses becomes a blank.
    QString DisplayFromValue(const QString& value) const;
    // "08:30" -> "0830", "  :  " -> "    "; places missing from a short text count as blanks.
    QString ValueFromDisplay(const QString& display) const;
    // A displayed text made to fit the picture: literals in their places, refused characters blanked.
    QString Normalize(const QString& display) const;

    // First editable place at or after pos (Length() when none), last editable place before pos (-1 when none).
    int NextEditable(int pos) const;
    int PrevEditable(int pos) const;

    // Editing in overwrite mode on a displayed text and a cursor position between characters.
    struct EditState {
        QString text;
        int cursor = 0;
    };
    // Types one character; false when it is refused. Typing the next literal moves past it.
    bool Type(EditState& state, QChar ch) const;
    void Backspace(EditState& state) const;
    void Delete(EditState& state) const;
    // Blanks the editable places in [start, end) and puts the cursor at start.
    void Erase(EditState& state, int start, int end) const;

private:
    enum class Kind { Literal, Digit, Letter, UpperLetter, Any, UpperAny };
    struct Place {
        Kind kind;
        QChar literal;
    };
    QString picture_;
    std::vector<Place> places_;
};

}  // namespace ui
