/* seqscan: reading Vellumet documents, the C interface.
 *
 * The same reader as <seqscan/document.h>, for C (C99 or later) and for
 * any language that calls C: a parser made with seqscan_parser_new over
 * a set of callbacks, and seqscan_read_file, seqscan_read_fd and
 * seqscan_read_memory, which read one document from its first byte to its
 * end and hand what it holds to the callbacks, in document order:
 *
 *   - its text, in runs (seqscan_text): the document's own bytes, and the
 *     line ends, soft spaces, non-breaking spaces and soft line ends
 *     resolved into the blanks and line feeds they stand for;
 *   - each sequence, as one event (seqscan_sequence): its code, its name,
 *     its values, its byte offset and length, whether it opened or closed
 *     a block, and its description as the lister seqshow writes it;
 *   - each warning (seqscan_problem), and the fatal error that ends the
 *     read of a malformed or unreadable document.
 *
 * Each callback returns SEQSCAN_CONTINUE to go on or SEQSCAN_STOP to end
 * the read there; a stopped read returns SEQSCAN_STOPPED, the library
 * ready for the next read.  A callback left NULL is not called.  The
 * pointers in an event are valid until its callback returns.  One
 * document is read at a time in a process, and a callback must not start
 * another read.
 *
 * Binary compatibility: a library of the same major version and the same
 * or a later minor version runs a program built with this header (check
 * it with SEQSCAN_CHECK_VERSION()).  A later minor version may append
 * fields to the event structures, which the library fills, and callbacks
 * to the end of seqscan_callbacks, which is why seqscan_parser_new takes
 * its size. */
#ifndef SEQSCAN_SEQSCAN_H
#define SEQSCAN_SEQSCAN_H

#include <stddef.h>
#include <stdint.h>

/* The header's version, the same as <seqscan/document.h>'s. */
#define SEQSCAN_VERSION_MAJOR 1
#define SEQSCAN_VERSION_MINOR 1
#define SEQSCAN_VERSION_PATCH 0
/* MAJOR * 10000 + MINOR * 100 + PATCH: 10100 for 1.1.0. */
#define SEQSCAN_VERSION (SEQSCAN_VERSION_MAJOR * 10000 + SEQSCAN_VERSION_MINOR * 100 + SEQSCAN_VERSION_PATCH)

/* What the library exports (the same definition as <seqscan/document.h>'s):
 * on Windows a program that links the DLL defines SEQSCAN_SHARED. */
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

#ifdef __cplusplus
extern "C" {
#endif

/* What a callback returns: go on reading, or end the read here. */
enum { SEQSCAN_CONTINUE = 0, SEQSCAN_STOP = 1 };

/* What a run of text stands for (seqscan_text.kind).  Every kind has
 * bytes, so that a program that only wants the text may join the runs. */
enum {
    SEQSCAN_TEXT_BYTES = 0,        /* the document's own bytes, in its own character set */
    SEQSCAN_TEXT_LINE_END = 1,     /* a line feed of the document: "\n" */
    SEQSCAN_TEXT_SOFT_LINE = 2,    /* a line end the editor made when it wrapped the line: "\n" */
    SEQSCAN_TEXT_SOFT_SPACE = 3,   /* a blank the editor made when it justified the line: " " */
    SEQSCAN_TEXT_NON_BREAKING = 4, /* a blank no line may be broken at: " " */
    SEQSCAN_TEXT_OVERPRINT = 5,    /* a line end after which the next line is printed over this one: "\n" */
    SEQSCAN_TEXT_BACKSPACE = 6     /* a backspace, which prints the next character over the one before: "\b" */
};

typedef struct seqscan_text {
    int kind;          /* SEQSCAN_TEXT_... */
    const char* bytes; /* not zero-terminated */
    size_t size;
    uint64_t offset; /* of the first byte in the document; of the sequence for a resolved one */
} seqscan_text;

/* One value of a sequence, as its description shows it (seqscan_value.kind). */
enum { SEQSCAN_VALUE_NUMBER = 0, SEQSCAN_VALUE_STRING = 1 };

typedef struct seqscan_value {
    int kind; /* SEQSCAN_VALUE_... */
    long number;
    const char* text; /* a string's bytes (not zero-terminated, at most 255); NULL for a number */
    size_t size;
} seqscan_value;

/* Whether a block sequence opened its block or closed it (seqscan_sequence.block). */
enum { SEQSCAN_BLOCK_NONE = 0, SEQSCAN_BLOCK_OPENED = 1, SEQSCAN_BLOCK_CLOSED = 2 };

/* Where the lister shows a description (seqscan_sequence.placement). */
enum { SEQSCAN_PLACEMENT_INLINE = 0, SEQSCAN_PLACEMENT_ALONE = 1 };

typedef struct seqscan_sequence {
    int code;                    /* 0 to 255 */
    const char* name;            /* zero-terminated: "BOLD", "FILE_ID"; "INVALID", "RESERVED" */
    uint64_t offset;             /* of its escape byte */
    uint64_t size;               /* its bytes, from the escape byte through the trailing escape */
    int block;                   /* SEQSCAN_BLOCK_... */
    int environment;             /* a block sequence's environment number, 0 to 15; -1 for any other */
    int placement;               /* SEQSCAN_PLACEMENT_... */
    const seqscan_value* values; /* in the order its description shows them */
    size_t value_count;
    const char* description; /* as the lister writes it, without the square brackets */
    size_t description_size;
    const char* listing; /* every byte `seqshow -t` writes for it, line ends CR LF */
    size_t listing_size;
} seqscan_sequence;

/* A warning, or the fatal error that ends the read. */
typedef struct seqscan_problem {
    uint64_t offset;     /* of the sequence at fault, or where the stream stood */
    const char* message; /* zero-terminated: "Nested environments", "Missing Trailing Escape : BOLD" */
    const char* report;  /* exactly as the programs write it on standard error */
    size_t report_size;
} seqscan_problem;

/* The callbacks of a parser, each given `user` first.  The return of
 * `fatal`, the last call of a failed read, changes nothing. */
typedef struct seqscan_callbacks {
    void* user;
    int (*text)(void* user, const seqscan_text* text);
    int (*sequence)(void* user, const seqscan_sequence* sequence);
    int (*warning)(void* user, const seqscan_problem* problem);
    int (*fatal)(void* user, const seqscan_problem* problem);
} seqscan_callbacks;

/* How a read ended (seqscan_result.status). */
enum {
    SEQSCAN_OK = 0,      /* the whole document was read */
    SEQSCAN_STOPPED = 1, /* a callback returned SEQSCAN_STOP */
    SEQSCAN_FAILED = 2   /* see seqscan_result.error */
};

/* Why a read failed (seqscan_result.error). */
typedef enum seqscan_error {
    SEQSCAN_ERROR_NONE = 0, /* the read did not fail */
    SEQSCAN_ERROR_DOCUMENT =
        1, /* a file that cannot be opened or read, or a malformed document: the fatal callback said which */
    SEQSCAN_ERROR_ARGUMENT = 2, /* a NULL parser, path or name, or NULL data of a size other than 0 */
    SEQSCAN_ERROR_BUSY = 3,     /* the parser is reading already: a callback started a read with it */
    SEQSCAN_ERROR_MEMORY = 4,   /* no memory was left */
    SEQSCAN_ERROR_INTERNAL = 5  /* anything else the library did not expect */
} seqscan_error;

typedef struct seqscan_result {
    int status;    /* SEQSCAN_OK, SEQSCAN_STOPPED, SEQSCAN_FAILED */
    int error;     /* a seqscan_error; SEQSCAN_ERROR_NONE unless failed */
    uint64_t size; /* the bytes read: through the event that stopped a stopped read */
} seqscan_result;

typedef struct seqscan_parser seqscan_parser;

/* A parser over a copy of CALLBACKS, whose size SIZE is: pass
 * sizeof(seqscan_callbacks).  NULL when CALLBACKS is NULL, SIZE is not a
 * size this header or an earlier one gave, or no memory is left. */
SEQSCAN_API seqscan_parser* seqscan_parser_new(const seqscan_callbacks* callbacks, size_t size);
/* Frees PARSER (NULL does nothing); not while it reads. */
SEQSCAN_API void seqscan_parser_free(seqscan_parser* parser);

/* A document from a file, from a descriptor left open (NAME is the one
 * messages carry), or from SIZE bytes at DATA (NAME likewise). */
SEQSCAN_API seqscan_result seqscan_read_file(seqscan_parser* parser, const char* path);
SEQSCAN_API seqscan_result seqscan_read_fd(seqscan_parser* parser, int fd, const char* name);
SEQSCAN_API seqscan_result seqscan_read_memory(seqscan_parser* parser, const void* data, size_t size, const char* name);

/* What ERROR means, in a few words: "a malformed or unreadable document". */
SEQSCAN_API const char* seqscan_error_string(int error);

/* The library's version: "1.1.0", and 10100 as SEQSCAN_VERSION counts it. */
SEQSCAN_API const char* seqscan_version(void);
SEQSCAN_API int seqscan_version_number(void);
/* 1 when the library runs a program built with the header of version
 * MAJOR.MINOR: the same major version, and a minor version as late or
 * later; 0 otherwise. */
SEQSCAN_API int seqscan_check_version(int major, int minor);
#define SEQSCAN_CHECK_VERSION() seqscan_check_version(SEQSCAN_VERSION_MAJOR, SEQSCAN_VERSION_MINOR)

#ifdef __cplusplus
}
#endif

#endif
