// Fuzz driver for the filter language: a seeded mutation loop over a corpus of filter texts. Each input is
// parsed and read with a resolver that yields text fields, and its first bytes are also compiled as a
// pattern and searched for. Every input must end as a value, an expression error, an arithmetic error or a
// conversion error; anything else, a crash or a sanitizer report fails the run.
//
//   selfilt_fuzz [--seed N] [--runs N]
// With clang, SELFILT_LIBFUZZER builds a libFuzzer target of the same checks instead (selfilt_libfuzzer).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/MathErrors.h"
#include "selfilt/Parser.h"
#include "selfilt/Pattern.h"

namespace {

using namespace selfilt;

// Long enough for nesting and chains beyond the parser's bounds (kMaxNesting, kMaxDepth).
constexpr size_t kMaxInput = 24000;

const char* const kCorpus[] = {
    "1 + 2",
    "1 + 2.0",
    "7 / 2",
    "7 DIV 2",
    "-7 MOD 2",
    "'a' + 1",
    "'10' < '9'",
    "10 = '10'",
    "FALSE AND x",
    "TRUE OR x",
    "TRUE < FALSE",
    "-'abc'",
    "+'abc'",
    "NOT 5",
    "2 ^ 3",
    "ROUND(2.5)",
    "ROUND(3.5)",
    "TRUNC(-2.7)",
    "FRAC(-2.5)",
    "COPY('abcdef', 0, 2)",
    "COPY('abc', 5, 1)",
    "POS('', 'abc')",
    "LENGTH(5)",
    "SQRT('4')",
    "PI(1, 2)",
    "IF(1, 2, 3)",
    "IF(TRUE, 'a', 1)",
    "IF(FALSE, 'a', 1)",
    "",
    "   ",
    "1 2",
    "(1",
    "1 +",
    "* 2",
    "?",
    "F(1 2)",
    "F(1,",
    "1.2.3",
    "1E",
    "1E+2",
    "1e2.5",
    "1E-2",
    "5.",
    "'It''s'",
    "2 ^ 3 ^ 2",
    "1 + 2 * 3",
    "-2 ^ 2",
    "NOT a = b",
    "FIELD1 = 'A' AND FIELD2 = 'B'",
    "(FIELD1 = 'A') OR (FIELD2 <> 'B')",
    "if(true, 1, 2)",
    "andy",
    "ORDER",
    "$1F",
    "$",
    "$FFFFFFFF",
    "$80000000",
    "$100000000",
    "$000000001F",
    "1 DIV 0",
    "1 MOD 0",
    "1 / 0",
    "0 / 0",
    "LN(0)",
    "SQRT(-1)",
    "EXP(1000)",
    "(-2) ^ 2",
    "POWER(0, 2)",
    "ROUND(3E9)",
    "99999999999",
    "12345678901234567890123456789",
    "(-2147483647 - 1) DIV -1",
    "2147483647 + 1",
    "1 SHL 33",
    "SIN(1E19)",
    "STRING = 'x'",
    "STRING(FIELD3) + FLOAT(1)",
    "BOOLEAN(TRUE) XOR NO FALSE",
    "UPPER(LOWER('aB')) >= 'A'",
    "IF (ASINTEGER(FIELD2) > 5, TRUE, FALSE)",
    "ABS(-1) * ARCTAN(1) - COS(0) + EXP(1) / INT(2.5)",
    "POWER(2, 0.5) <= SQR(1.5E2)",
    "-2147483647 SHR 3 MOD 7 AND $FF OR 1 XOR 2",
    "[Dept] = 'A'",
    "^FILTER[0-9]*=",
    "\\[[\\:\\!\\@\\#\\$\\%\\^\\&\\*\\(\\)\\-\\+\\-\\_0-9 A-Z]*\\]",
    "a*b$",
    "[^a-z]x",
};

const char* const kTokens[] = {
    "(",          ")",       ",",      "'",     "''",    "$",  "$F",         "1",     "0",   "-",    "+",     "*",
    "/",          "^",       "=",      "<>",    "<=",    ">=", "<",          ">",     " ",   "NOT ", " AND ", " OR ",
    " XOR ",      " DIV ",   " MOD ",  " SHL ", " SHR ", "E",  "E-",         ".",     "IF(", "TRUE", "FALSE", "FIELD1",
    "ASINTEGER(", "STRING(", "ROUND(", "COPY(", "POS(",  "PI", "2147483647", "1E308", "[",   "]",    "\\",
};

// Text fields for every name; ASINTEGER as a conversion that may fail.
ExpressionPtr Resolver(const std::string& name, ParameterListPtr params) {
    if (name == "ASINTEGER" && params && params->Count() == 1) {
        const std::string text = params->Item(0).ReadString();
        return std::make_unique<TIntegerLiteral>(text.empty() ? 0 : rtl::StrToInt(text));
    }
    if (name == "NOPE") return nullptr;
    return std::make_unique<TStringLiteral>(name.size() > 5 ? name.substr(5) : name);
}

void ReadAll(const TExpression& root) {
    switch (root.Kind()) {
        case ValueKind::String:
            root.ReadString();
            break;
        case ValueKind::Float:
            root.ReadFloat();
            break;
        case ValueKind::Integer:
            root.ReadInteger();
            break;
        case ValueKind::Boolean:
            root.ReadBoolean();
            break;
    }
    // The other readings too: each ends as a value or one of the allowed errors.
    for (int reading = 0; reading < 4; ++reading) {
        try {
            if (reading == 0) root.ReadString();
            if (reading == 1) root.ReadFloat();
            if (reading == 2) root.ReadInteger();
            if (reading == 3) root.ReadBoolean();
        } catch (const EExpression&) {
        } catch (const rtl::EIntError&) {
        } catch (const rtl::EMathError&) {
        }
    }
}

struct Outcomes {
    long values = 0, expressionErrors = 0, arithmeticErrors = 0, conversionErrors = 0;
};

bool RunOne(const std::string& input, Outcomes& outcomes) {
    try {
        ExpressionPtr root = ParseExpression(input, Resolver);
        ReadAll(*root);
        ++outcomes.values;
    } catch (const EExpression&) {
        ++outcomes.expressionErrors;
    } catch (const rtl::EIntError&) {
        ++outcomes.arithmeticErrors;
    } catch (const rtl::EMathError&) {
        ++outcomes.arithmeticErrors;
    } catch (const rtl::EConvertError&) {
        ++outcomes.conversionErrors;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "unexpected error %s for input \"%s\"\n", e.what(), input.c_str());
        return false;
    }
    // The pattern matcher on short pieces of the input (few repetitions, so the backtracking stays cheap).
    const std::string code = MakePattern(input.substr(0, 12), 1);
    if (std::count(code.begin(), code.end(), '*') <= 3) {
        int length = 0;
        const int at =
            FindPattern(input.substr(0, 48), 1 + static_cast<int>(input.size() % 3), code, input.size() % 2, length);
        if (at < 0 || length < 0 || (at > 0 && at + length > 49)) {
            std::fprintf(stderr, "pattern match out of range for input \"%s\"\n", input.c_str());
            return false;
        }
    }
    return true;
}

std::string Mutate(std::mt19937& random, const std::vector<std::string>& pool) {
    std::string text = pool[random() % pool.size()];
    const unsigned roll = random() % 10;
    const int steps = roll < 6 ? 1 : roll < 9 ? 2 : 3;
    for (int step = 0; step < steps; ++step) {
        const size_t at = text.empty() ? 0 : random() % (text.size() + 1);
        switch (random() % 6) {
            case 0:
                text.insert(at, kTokens[random() % std::size(kTokens)]);
                break;
            case 1:
                if (!text.empty()) text.erase(random() % text.size(), 1 + random() % 3);
                break;
            case 2:
                if (!text.empty()) text[random() % text.size()] = static_cast<char>(random() % 256);
                break;
            case 3: {
                const std::string& other = pool[random() % pool.size()];
                if (!other.empty()) text.insert(at, other.substr(random() % other.size()));
                break;
            }
            case 4:
                text.insert(at, 1, static_cast<char>(32 + random() % 95));
                break;
            default:
                text.insert(at, std::string(1 + random() % 6, "(('-N$"[random() % 6]));
                break;
        }
    }
    // Now and then a run of one token: brackets, signs or operators nested or chained past the parser's bounds.
    if (random() % 64 == 0) {
        static const char* const kRuns[] = {"(", "NOT ", "-", "ABS(", "1 + ", "TRUE OR ", ")"};
        const std::string unit = kRuns[random() % std::size(kRuns)];
        const size_t at = text.empty() ? 0 : random() % (text.size() + 1);
        std::string run;
        for (unsigned n = 1 + random() % 12000; n > 0 && run.size() < kMaxInput; --n) run += unit;
        text.insert(at, run);
    }
    if (text.size() > kMaxInput) text.resize(kMaxInput);
    return text;
}

}  // namespace

#ifdef SELFILT_LIBFUZZER
// Built with clang's -fsanitize=fuzzer: libFuzzer drives the inputs (the corpus above is a good seed).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Outcomes outcomes;
    std::string input(reinterpret_cast<const char*>(data), std::min(size, kMaxInput));
    if (!RunOne(input, outcomes)) std::abort();
    return 0;
}
#else
int main(int argc, char** argv) {
    unsigned seed = 1;
    long runs = 10000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seed") == 0) seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::strtol(argv[i + 1], nullptr, 10);
    }
    std::mt19937 random(seed);
    std::vector<std::string> pool(std::begin(kCorpus), std::end(kCorpus));
    Outcomes outcomes;
    for (const std::string& input : pool)
        if (!RunOne(input, outcomes)) return 1;
    for (long run = 0; run < runs; ++run) {
        std::string input = Mutate(random, pool);
        const long valuesBefore = outcomes.values;
        if (!RunOne(input, outcomes)) return 1;
        // Inputs that gave a value join the pool, so that mutations build on texts that parse.
        if (pool.size() < 4000 && outcomes.values > valuesBefore) pool.push_back(std::move(input));
    }
    std::printf("%ld inputs: %ld values, %ld expression errors, %ld arithmetic errors, %ld conversion errors\n",
                runs + static_cast<long>(std::size(kCorpus)), outcomes.values, outcomes.expressionErrors,
                outcomes.arithmeticErrors, outcomes.conversionErrors);
    return 0;
}
#endif
