/*
 * Gives the terminal-number range and the per-location terminal count for a TERM_TYPE value; types
 * not listed take the default branch.
 */
#include "poller/records/TerminalRoutines.h"

namespace poller {

int LowestTerminalNumber(int termType) {
    switch (termType) {
        case ttVeriprint2000:
        case ttKronos400:
        case ttKronos4555:
        case ttRsiHandPunch2000:
            return 1;
        default:
            return 0;
    }
}

int HighestTerminalNumber(int) { return 31; }

int MaxTerminalsPerLocation(int termType) { return termType == ttCmi1600 ? 32 : 31; }

}  // namespace poller
