// The scan state, and its start values.
#include "seqscan/state.h"

namespace seqscan::core {

// These globals are shared by the whole library. scan_reset sets the same start values again by
// hand, so a changed start value has to be changed in both places.
int16_t INBODY = 0;
int16_t NOTE = 0;
int16_t ENV[16] = {};
char SEQ[256] = {};
int16_t I1 = 0, I2 = 0, I3 = 0, I4 = 0, I5 = 0, I6 = 0, I7 = 0, I8 = 0, I9 = 0;
int16_t SHOWSEQS = counter_build ? 0 : 1;
int16_t SHOWTEXT = counter_build ? 0 : 1;

#if SEQSCAN_COUNTER
int16_t FORMATTE = 0;
int16_t ISWHITE = 0;
int64_t CHARS = 0;
int64_t WORDS = 0;
int64_t LINES = 0;
#endif

void scan_reset() {
    INBODY = 0;
    NOTE = 0;
    for (auto& e : ENV) e = 0;
    // Ending the string at its first byte empties it; the bytes after it keep their old contents.
    SEQ[0] = 0;
    I1 = I2 = I3 = I4 = I5 = I6 = I7 = I8 = I9 = 0;
    SHOWSEQS = counter_build ? 0 : 1;
    SHOWTEXT = counter_build ? 0 : 1;
    if constexpr (counter_build) {
        FORMATTE = 0;
        ISWHITE = 0;
        CHARS = WORDS = LINES = 0;
    }
}

}  // namespace seqscan::core
