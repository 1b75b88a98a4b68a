/*
 * Converts between a field's value and the text shown in a picture-masked edit. For fields other
 * than date and time, the mask normalises the field's string. For date and time fields, the
 * picture's runs of place letters (y/m/d or h/m/s, either case) are found by displayed position
 * and filled with zero-padded parts of the value, written over the mask's empty text. Storing
 * reads the same runs back from the text: it clears the field when all of them are blank, and
 * throws EConvertError when only some are blank or the parts don't form a valid date or time.
 */
#include "platform/ui/dbcontrols/FieldEditText.h"

#include <optional>
#include <vector>

#include "platform/db/TField.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/controls/PictureMask.h"

namespace ui {

namespace {

enum class Part { Year, Month, Day, Hour, Minute, Second };

// A run of equal place letters in a picture: where it stands and what it holds.
struct Run {
    Part part;
    int start;
    int length;
};

bool IsDate(const db::TField& field) { return field.DataType() == db::TFieldType::ftDate; }
bool IsTime(const db::TField& field) { return field.DataType() == db::TFieldType::ftTime; }

// Runs by displayed position (an escaped "\c" is one place).
std::vector<Run> RunsOf(const QString& picture, bool date) {
    std::vector<Run> runs;
    int pos = 0;
    QChar last;
    for (int i = 0; i < picture.size(); ++i, ++pos) {
        QChar c = picture[i];
        if (c == '\\') {
            ++i;
            last = QChar();
            continue;
        }
        const QChar l = c.toLower();
        std::optional<Part> part;
        if (date) {
            if (l == 'y') part = Part::Year;
            if (l == 'm') part = Part::Month;
            if (l == 'd') part = Part::Day;
        } else {
            if (l == 'h') part = Part::Hour;
            if (l == 'm') part = Part::Minute;
            if (l == 's') part = Part::Second;
        }
        if (!part) {
            last = QChar();
            continue;
        }
        if (l == last && !runs.empty() && runs.back().start + runs.back().length == pos)
            ++runs.back().length;
        else
            runs.push_back({*part, pos, 1});
        last = l;
    }
    return runs;
}

int PartValue(Part part, rtl::TDateTime value) {
    rtl::Word y, m, d, h, n, s, ms;
    rtl::DecodeDate(value, y, m, d);
    rtl::DecodeTime(value, h, n, s, ms);
    switch (part) {
        case Part::Year:
            return y;
        case Part::Month:
            return m;
        case Part::Day:
            return d;
        case Part::Hour:
            return h;
        case Part::Minute:
            return n;
        case Part::Second:
            return s;
    }
    return 0;
}

}  // namespace

QString FieldDisplayText(const db::TField& field, const QString& picture) {
    const QString text = QString::fromStdString(field.AsString());
    if (picture.isEmpty()) return text;
    const PictureMask mask(picture);
    if (!IsDate(field) && !IsTime(field)) return mask.Normalize(text);
    if (IsDate(field) && field.IsNull()) return mask.EmptyText();
    QString shown = mask.EmptyText();
    const rtl::TDateTime value = field.AsDateTime();
    for (const Run& run : RunsOf(picture, IsDate(field))) {
        // The value is padded to the run's length and then cut to its rightmost digits: day 5 in
        // "dd" shows "05", year 2024 in "yy" shows "24".
        QString digits = QString::number(PartValue(run.part, value)).rightJustified(run.length, '0');
        digits = digits.right(run.length);
        // Writing stops at the end of the empty text, should a run reach past it.
        for (int i = 0; i < run.length && run.start + i < shown.size(); ++i) shown[run.start + i] = digits[i];
    }
    return shown;
}

void StoreFieldText(db::TField& field, const QString& text, const QString& picture) {
    if (picture.isEmpty() || (!IsDate(field) && !IsTime(field))) {
        field.SetAsString(text.toStdString());
        return;
    }
    const bool date = IsDate(field);
    const std::vector<Run> runs = RunsOf(picture, date);
    bool allBlank = true;
    bool anyBlank = false;
    // Indexed by Part's order; -1 marks a part the picture lacks.
    int values[6] = {-1, -1, -1, -1, -1, -1};
    for (const Run& run : runs) {
        const QString digits = text.mid(run.start, run.length).trimmed();
        if (digits.isEmpty()) {
            anyBlank = true;
            continue;
        }
        allBlank = false;
        bool ok = false;
        const int v = digits.toInt(&ok);
        // A run that isn't a number counts as blank, so partly filled text throws below instead of
        // being stored.
        if (!ok) anyBlank = true;
        values[static_cast<int>(run.part)] = v;
        // Two-digit years pivot at 50: "49" becomes 2049 and "50" becomes 1950.
        if (run.part == Part::Year && run.length <= 2 && ok) values[0] = v < 50 ? 2000 + v : 1900 + v;
    }
    const std::string shown = text.toStdString();
    if (allBlank) {
        field.Clear();
        return;
    }
    if (anyBlank) throw rtl::EConvertError("'" + shown + "' is not a valid " + (date ? "date" : "time"));
    if (date) {
        // A picture without a year keeps the field's year (this year for an empty field).
        int year = values[static_cast<int>(Part::Year)];
        if (year < 0) year = PartValue(Part::Year, field.IsNull() ? rtl::Date() : field.AsDateTime());
        // A missing month or day becomes 1; a missing hour, minute or second below becomes 0.
        const int month = std::max(values[static_cast<int>(Part::Month)], 1);
        const int day = std::max(values[static_cast<int>(Part::Day)], 1);
        rtl::TDateTime result = 0;
        if (!rtl::TryEncodeDate(year, month, day, result))
            throw rtl::EConvertError("'" + shown + "' is not a valid date");
        field.SetAsDateTime(result);
    } else {
        rtl::TDateTime result = 0;
        const int hour = std::max(values[static_cast<int>(Part::Hour)], 0);
        const int minute = std::max(values[static_cast<int>(Part::Minute)], 0);
        const int second = std::max(values[static_cast<int>(Part::Second)], 0);
        if (!rtl::TryEncodeTime(hour, minute, second, 0, result))
            throw rtl::EConvertError("'" + shown + "' is not a valid time");
        field.SetAsDateTime(result);
    }
}

}  // namespace ui
