// Inlining that the library asks for, and what it keeps out of line.
#pragma once

// What the compiler must inline wherever it is called, even into a function
// with a target attribute of its own: the reading rules, small and run per
// byte, each inlined into the read of the format that uses it, whose
// conversions are known when it is compiled; the kernels' shared steps.
// The rare ways (a sequence across a block edge, a description too long
// for the buffer) are kept out of line, off the path that runs.  The
// coverage build defines SEQSCAN_CALLED_RULES, so that each rule is one
// function there and its branches count once, not once per copy.
#if defined(__GNUC__) && defined(SEQSCAN_CALLED_RULES)
#define SEQSCAN_INLINE inline
#define SEQSCAN_OUTOFLINE [[gnu::noinline]]
#elif defined(__GNUC__)
#define SEQSCAN_INLINE [[gnu::always_inline]] inline
#define SEQSCAN_OUTOFLINE [[gnu::noinline]]
#else
#define SEQSCAN_INLINE inline
#define SEQSCAN_OUTOFLINE
#endif
