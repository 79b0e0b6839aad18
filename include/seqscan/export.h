/* What the library exports: the names of its two public headers,
 * <seqscan/document.h> (C++) and <seqscan/seqscan.h> (C), and nothing
 * else.  The library is built with every other name hidden, so that a
 * program's own names never meet the library's inner ones, in the static
 * library or the shared one.  On Windows a program that links the DLL
 * defines SEQSCAN_SHARED (the CMake package's seqscan::shared does), so
 * that the names are imported.  C as well as C++. */
#ifndef SEQSCAN_EXPORT_H
#define SEQSCAN_EXPORT_H

#ifndef SEQSCAN_API
#if defined(_WIN32) || defined(__CYGWIN__)
#if defined(SEQSCAN_BUILDING)
#define SEQSCAN_API __declspec(dllexport)
#elif defined(SEQSCAN_SHARED)
#define SEQSCAN_API __declspec(dllimport)
#else
#define SEQSCAN_API
#endif
#elif defined(__GNUC__)
#define SEQSCAN_API __attribute__((visibility("default")))
#else
#define SEQSCAN_API
#endif
#endif

#endif
