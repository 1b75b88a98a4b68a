#include "platform/ui/LineWrap.h"

namespace ui {

std::vector<QString> WrapLine(const QString& line, double width, const std::function<double(const QString&)>& advance,
                              const QString& indent) {
    if (advance(line) <= width) return {line};
    std::vector<QString> pieces;
    const qsizetype n = line.size();
    for (qsizetype at = 0; at < n;) {
        const QString lead = pieces.empty() ? QString() : indent;
        // The longest piece that fits, found by halving: the advance grows with the characters.
        qsizetype low = 1, high = n - at;
        while (low < high) {
            const qsizetype mid = (low + high + 1) / 2;
            if (advance(lead + line.mid(at, mid)) <= width)
                low = mid;
            else
                high = mid - 1;
        }
        qsizetype length = low;
        if (at + length < n) {
            // Whole words where a blank allows; a character of two code units stays together.
            const qsizetype blank = line.mid(at, length).lastIndexOf(QLatin1Char(' '));
            if (blank >= length / 2 && blank > 0)
                length = blank + 1;
            else if (length > 1 && line.at(at + length - 1).isHighSurrogate())
                --length;
        }
        pieces.push_back(lead + line.mid(at, length));
        at += length;
    }
    return pieces;
}

}  // namespace ui
