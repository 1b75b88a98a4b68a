/*
 * Reads the hand-reader default passwords from the INI file's defaults section, each key falling
 * back to its built-in value. It returns them only when all differ and each is 1 to 10 digits;
 * otherwise it reports to stderr and returns the built-in set.
 */
#include "poller/rsi/HandPunchDefaults.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/win/PrivateProfile.h"

namespace poller {
namespace {

const TRsiPasswords kBuiltIn = {"1", "2", "3", "4", "5"};

bool Digits(const std::string& text) {
    return !text.empty() && text.size() <= 10 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

TRsiPasswords HandPunchDefaultPasswords() {
    TRsiPasswords passwords;
    for (size_t i = 0; i < passwords.size(); ++i)
        passwords[i] = win::GetPrivateProfileString(kHandPunchDefaultsSection, kHandPunchPasswordKeys[i], kBuiltIn[i],
                                                    260, "HORALIS.INI");
    // The set drops duplicates, so it is smaller than the array whenever two passwords match.
    const std::set<std::string> distinct(passwords.begin(), passwords.end());
    if (distinct.size() == passwords.size() && std::all_of(passwords.begin(), passwords.end(), Digits))
        return passwords;
    std::fprintf(stderr,
                 "HORALIS.INI [%s] does not hold five different passwords of 1 to 10 digits; the defaults are used\n",
                 kHandPunchDefaultsSection);
    return kBuiltIn;
}

}  // namespace poller
