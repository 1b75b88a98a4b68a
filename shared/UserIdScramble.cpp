/*
 * Reads, caches and applies the four scramble constants. ParseScrambleConstants checks the comma
 * list. ReadScrambleConstants falls back to the struct's defaults when the INI text is empty.
 * ScrambleSetting keeps the first result in a function-local static, so the one-argument ToAngou
 * and UnscrambleUserId see an INI change only in a new process.
 */
#include "shared/UserIdScramble.h"

#include <charconv>
#include <vector>

#include "platform/rtl/Exception.h"
#include "platform/win/PrivateProfile.h"

namespace shared {
namespace {

int Offset(size_t i, const ScrambleConstants& c) {
    const int position = static_cast<int>(i);
    // Integer division truncates. With the defaults (2, 3, 2, 1), position 0 moves by -1 and
    // position 4 by 2 * 1 + 2 - 1 = 3.
    return c.multiple * (position / c.divisor1) + position / c.divisor2 - c.amount;
}

char Move(char ch, int by) {
    // The mask wraps the sum into 0..255, so code 0 moved by -1 becomes 255.
    return static_cast<char>(static_cast<unsigned char>((static_cast<unsigned char>(ch) + by) & 0xFF));
}

}  // namespace

ScrambleConstants ParseScrambleConstants(std::string_view text) {
    const auto invalid = [&] {
        return rtl::Exception("'" + std::string(text) +
                              "' is not a valid user id scramble setting (multiple,divisor1,divisor2,amount)");
    };
    std::vector<int> values;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        std::string_view item = text.substr(start, comma == std::string_view::npos ? comma : comma - start);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        int value = 0;
        auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
        // An empty item (as from ",," or a trailing comma), trailing characters such as "3x", and
        // out-of-range numbers are all refused.
        if (item.empty() || ec != std::errc() || ptr != item.data() + item.size()) throw invalid();
        values.push_back(value);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // Divisors of at least 1 keep Offset from dividing by zero; multiple and amount may be any
    // int.
    if (values.size() != 4 || values[1] < 1 || values[2] < 1) throw invalid();
    return {values[0], values[1], values[2], values[3]};
}

ScrambleConstants ReadScrambleConstants() {
    const std::string text = win::GetPrivateProfileString("User Id Scramble", "Constants", "", 2048, "HORALIS.INI");
    return text.empty() ? ScrambleConstants{} : ParseScrambleConstants(text);
}

const ScrambleConstants& ScrambleSetting() {
    // If parsing throws, the static stays uninitialised and the next call reads the INI file
    // again.
    static const ScrambleConstants constants = ReadScrambleConstants();
    return constants;
}

std::string ToAngou(std::string_view userId, const ScrambleConstants& constants) {
    std::string out;
    // Characters after the first code 0 are dropped; UnscrambleUserId below has no such stop.
    for (size_t i = 0; i < userId.size() && userId[i] != '\0'; ++i) out += Move(userId[i], Offset(i, constants));
    return out;
}

std::string ToAngou(std::string_view userId) { return ToAngou(userId, ScrambleSetting()); }

std::string UnscrambleUserId(std::string_view scrambled, const ScrambleConstants& constants) {
    std::string out(scrambled);
    // The negated offset undoes Move, since both wrap modulo 256.
    for (size_t i = 0; i < out.size(); ++i) out[i] = Move(out[i], -Offset(i, constants));
    return out;
}

std::string UnscrambleUserId(std::string_view scrambled) { return UnscrambleUserId(scrambled, ScrambleSetting()); }

}  // namespace shared
