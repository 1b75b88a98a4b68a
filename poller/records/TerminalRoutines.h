// Terminal types of a location and the terminal-number range of each type.
#pragma once

namespace poller {

// BIO_SYS_CONFIG TERM_TYPE.
enum TTermType : int {
    ttRsiHandPunch = 0,
    ttVeriprint2000 = 1,
    ttKronos400 = 2,
    ttKronos4555 = 3,
    ttCmi1600 = 4,
    ttRsiHandPunch2000 = 5,
    ttRsiHandPunch3000 = 6,
    ttRsiHandPunch4000 = 7,
    ttRsiHandPunchPlus = 8,
};

// 1 for types 1, 2, 3 and 5, 0 for every other type.
int LowestTerminalNumber(int termType);
// 31 for every type.
int HighestTerminalNumber(int termType);
// 32 for CMI terminals, 31 for every other type.
int MaxTerminalsPerLocation(int termType);

}  // namespace poller
