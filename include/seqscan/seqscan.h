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
#define SEQSCAN_VERSION_MINOR 3
#define SEQSCAN_VERSION_PATCH 0
/* MAJOR * 10000 + MINOR * 100 + PATCH: 10300 for 1.3.0. */
#define SEQSCAN_VERSION (SEQSCAN_VERSION_MAJOR * 10000 + SEQSCAN_VERSION_MINOR * 100 + SEQSCAN_VERSION_PATCH)

#include "export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What a callback returns: go on reading, or end the read here. */
enum { SEQSCAN_CONTINUE = 0, SEQSCAN_STOP = 1 };

/* clang-format off */
/* Every assigned code, by the name its messages carry (seqscan_sequence.code). */
enum {
    SEQSCAN_CODE_SOFTSPACE = 0x02,
    SEQSCAN_CODE_SOFTLINE = 0x03,
    SEQSCAN_CODE_ITALIC = 0x04,
    SEQSCAN_CODE_BOLD = 0x05,
    SEQSCAN_CODE_UNDERLINE = 0x06,
    SEQSCAN_CODE_DOUBLE = 0x07,
    SEQSCAN_CODE_SUB = 0x08,
    SEQSCAN_CODE_SUPER = 0x09,
    SEQSCAN_CODE_STRIKEOUT = 0x0A,
    SEQSCAN_CODE_MARKPAGE = 0x0B,
    SEQSCAN_CODE_REFER = 0x0C,
    SEQSCAN_CODE_PAUSE = 0x0E,
    SEQSCAN_CODE_NONBREAK = 0x10,
    SEQSCAN_CODE_OVERPRINT = 0x11,
    SEQSCAN_CODE_INDEX = 0x12,
    SEQSCAN_CODE_CENTER = 0x13,
    SEQSCAN_CODE_LINDENT = 0x14,
    SEQSCAN_CODE_BINDENT = 0x15,
    SEQSCAN_CODE_LUNDENT = 0x16,
    SEQSCAN_CODE_BUNDENT = 0x17,
    SEQSCAN_CODE_TFORMFEED = 0x18,
    SEQSCAN_CODE_FOOTNOTE = 0x1A,
    SEQSCAN_CODE_FONT = 0x1C,
    SEQSCAN_CODE_COLOR = 0x1D,
    SEQSCAN_CODE_SOFTHYPHEN = 0x1E,
    SEQSCAN_CODE_IHYPHEN = 0x1F,
    SEQSCAN_CODE_FILE_ID = 0x20,
    SEQSCAN_CODE_RELEASE = 0x21,
    SEQSCAN_CODE_HINDENT = 0x28,
    SEQSCAN_CODE_PINDENT = 0x29,
    SEQSCAN_CODE_CREATE = 0x2A,
    SEQSCAN_CODE_LAST_MOD = 0x2B,
    SEQSCAN_CODE_KEYSTROKES = 0x2C,
    SEQSCAN_CODE_TITLE = 0x2D,
    SEQSCAN_CODE_AUTHOR = 0x2E,
    SEQSCAN_CODE_OPERATOR = 0x2F,
    SEQSCAN_CODE_DISTRIBUTION = 0x30,
    SEQSCAN_CODE_KEYWORDS = 0x31,
    SEQSCAN_CODE_HCOMMENT = 0x32,
    SEQSCAN_CODE_HEADEVEN = 0x40,
    SEQSCAN_CODE_HEADODD = 0x41,
    SEQSCAN_CODE_HEADBOTH = 0x42,
    SEQSCAN_CODE_FOOTEVEN = 0x43,
    SEQSCAN_CODE_FOOTODD = 0x44,
    SEQSCAN_CODE_FOOTBOTH = 0x45,
    SEQSCAN_CODE_COMMENT = 0x46,
    SEQSCAN_CODE_HARDPAGE = 0x47,
    SEQSCAN_CODE_SOFTPAGE = 0x48,
    SEQSCAN_CODE_NEED = 0x49,
    SEQSCAN_CODE_PAGENUM = 0x4A,
    SEQSCAN_CODE_READV = 0x4B,
    SEQSCAN_CODE_DATAF = 0x4C,
    SEQSCAN_CODE_SETV = 0x4D,
    SEQSCAN_CODE_REPEAT = 0x4E,
    SEQSCAN_CODE_ASKV = 0x4F,
    SEQSCAN_CODE_DISP = 0x50,
    SEQSCAN_CODE_INSERTF = 0x51,
    SEQSCAN_CODE_CNDSHN = 0x52,
    SEQSCAN_CODE_OTHRWIS = 0x53,
    SEQSCAN_CODE_ENDCND = 0x54,
    SEQSCAN_CODE_NXTCPY = 0x55,
    SEQSCAN_CODE_PGNMFORM = 0x57,
    SEQSCAN_CODE_SOFTCOL = 0x58,
    SEQSCAN_CODE_HARDCOL = 0x59,
    SEQSCAN_CODE_NCOL = 0x5A,
    SEQSCAN_CODE_RULER = 0x5B,
    SEQSCAN_CODE_EVENPOFF = 0x5C,
    SEQSCAN_CODE_ODDPOFF = 0x5D,
    SEQSCAN_CODE_HEADOFF = 0x5E,
    SEQSCAN_CODE_FOOTOFF = 0x5F,
    SEQSCAN_CODE_COLUMNS = 0x60,
    SEQSCAN_CODE_LPERPAGE = 0x61,
    SEQSCAN_CODE_TJUSTIFY = 0x62,
    SEQSCAN_CODE_TSPELL = 0x63,
    SEQSCAN_CODE_THYPHEN = 0x65,
    SEQSCAN_CODE_TUNDGAPS = 0x66,
    SEQSCAN_CODE_TPAGEBREAK = 0x67,
    SEQSCAN_CODE_TNOTES = 0x68,
    SEQSCAN_CODE_HEIGHT = 0x69,
    SEQSCAN_CODE_TRAY = 0x6A,
    SEQSCAN_CODE_LEVEL1 = 0x6B,
    SEQSCAN_CODE_LEVEL2 = 0x6C,
    SEQSCAN_CODE_LEVEL3 = 0x6D,
    SEQSCAN_CODE_LEVEL4 = 0x6E,
    SEQSCAN_CODE_APPENDIX = 0x6F,
    SEQSCAN_CODE_CONTENTS = 0x70,
    SEQSCAN_CODE_FIGURE = 0x71,
    SEQSCAN_CODE_TABLE = 0x72,
    SEQSCAN_CODE_LEV1NUM = 0x74,
    SEQSCAN_CODE_HISTBOT = 0x75,
    SEQSCAN_CODE_TOP = 0x76
};

/* What a sequence is (seqscan_sequence.kind), as seqscan::Kind says. */
enum {
    SEQSCAN_KIND_ATTRIBUTE = 0,
    SEQSCAN_KIND_MARK = 1,
    SEQSCAN_KIND_BLOCK = 2,
    SEQSCAN_KIND_BREAK = 3,
    SEQSCAN_KIND_LAYOUT = 4,
    SEQSCAN_KIND_TOGGLE = 5,
    SEQSCAN_KIND_MERGE = 6,
    SEQSCAN_KIND_PAGE_MARK = 7,
    SEQSCAN_KIND_PAGE_REFERENCE = 8,
    SEQSCAN_KIND_INDEX_ENTRY = 9,
    SEQSCAN_KIND_HISTORY = 10,
    SEQSCAN_KIND_RULER = 11,
    SEQSCAN_KIND_UNASSIGNED = 12,
    SEQSCAN_KIND_RESERVED = 13
};

/* Which one of its kind (seqscan_sequence.role, seqscan_text.block_role), as seqscan::Role says. */
enum {
    SEQSCAN_ROLE_ITALIC = 0,
    SEQSCAN_ROLE_BOLD = 1,
    SEQSCAN_ROLE_UNDERLINE = 2,
    SEQSCAN_ROLE_DOUBLE = 3,
    SEQSCAN_ROLE_SUBSCRIPT = 4,
    SEQSCAN_ROLE_SUPERSCRIPT = 5,
    SEQSCAN_ROLE_STRIKEOUT = 6,
    SEQSCAN_ROLE_SOFT_SPACE = 7,
    SEQSCAN_ROLE_SOFT_LINE = 8,
    SEQSCAN_ROLE_NON_BREAKING = 9,
    SEQSCAN_ROLE_OVERPRINT = 10,
    SEQSCAN_ROLE_SOFT_HYPHEN = 11,
    SEQSCAN_ROLE_HYPHEN = 12,
    SEQSCAN_ROLE_CENTER = 13,
    SEQSCAN_ROLE_LEFT_INDENT = 14,
    SEQSCAN_ROLE_BOTH_INDENT = 15,
    SEQSCAN_ROLE_LEFT_UNDENT = 16,
    SEQSCAN_ROLE_BOTH_UNDENT = 17,
    SEQSCAN_ROLE_HANGING_INDENT = 18,
    SEQSCAN_ROLE_PARAGRAPH_INDENT = 19,
    SEQSCAN_ROLE_HEADER_EVEN = 20,
    SEQSCAN_ROLE_HEADER_ODD = 21,
    SEQSCAN_ROLE_HEADER_BOTH = 22,
    SEQSCAN_ROLE_FOOTER_EVEN = 23,
    SEQSCAN_ROLE_FOOTER_ODD = 24,
    SEQSCAN_ROLE_FOOTER_BOTH = 25,
    SEQSCAN_ROLE_FOOTNOTE = 26,
    SEQSCAN_ROLE_COMMENT = 27,
    SEQSCAN_ROLE_LEVEL1 = 28,
    SEQSCAN_ROLE_LEVEL2 = 29,
    SEQSCAN_ROLE_LEVEL3 = 30,
    SEQSCAN_ROLE_LEVEL4 = 31,
    SEQSCAN_ROLE_APPENDIX = 32,
    SEQSCAN_ROLE_CONTENTS = 33,
    SEQSCAN_ROLE_FIGURE = 34,
    SEQSCAN_ROLE_TABLE = 35,
    SEQSCAN_ROLE_HARD_PAGE = 36,
    SEQSCAN_ROLE_SOFT_PAGE = 37,
    SEQSCAN_ROLE_HARD_COLUMN = 38,
    SEQSCAN_ROLE_SOFT_COLUMN = 39,
    SEQSCAN_ROLE_FONT = 40,
    SEQSCAN_ROLE_COLOR = 41,
    SEQSCAN_ROLE_KEEP_TOGETHER = 42,
    SEQSCAN_ROLE_PAGE_NUMBER = 43,
    SEQSCAN_ROLE_PAGE_NUMBER_STYLE = 44,
    SEQSCAN_ROLE_COLUMN_LAYOUT = 45,
    SEQSCAN_ROLE_INITIAL_COLUMNS = 46,
    SEQSCAN_ROLE_EVEN_PAGE_OFFSET = 47,
    SEQSCAN_ROLE_ODD_PAGE_OFFSET = 48,
    SEQSCAN_ROLE_HEADER_OFFSET = 49,
    SEQSCAN_ROLE_FOOTER_OFFSET = 50,
    SEQSCAN_ROLE_LINES_PER_PAGE = 51,
    SEQSCAN_ROLE_HEIGHT = 52,
    SEQSCAN_ROLE_TRAY = 53,
    SEQSCAN_ROLE_LEVEL1_NUMBER = 54,
    SEQSCAN_ROLE_FORM_FEEDS_OFF = 55,
    SEQSCAN_ROLE_JUSTIFY = 56,
    SEQSCAN_ROLE_SPELL_CHECK = 57,
    SEQSCAN_ROLE_HYPHENATION = 58,
    SEQSCAN_ROLE_UNDERLINE_GAPS = 59,
    SEQSCAN_ROLE_PAGE_BREAK_DISPLAY = 60,
    SEQSCAN_ROLE_FOOTNOTE_PLACEMENT = 61,
    SEQSCAN_ROLE_DATA_FILE = 62,
    SEQSCAN_ROLE_LOAD_VARIABLES = 63,
    SEQSCAN_ROLE_SET_VARIABLE = 64,
    SEQSCAN_ROLE_REPEAT = 65,
    SEQSCAN_ROLE_ASK_VARIABLE = 66,
    SEQSCAN_ROLE_MESSAGE = 67,
    SEQSCAN_ROLE_INSERT_DOCUMENT = 68,
    SEQSCAN_ROLE_CONDITION = 69,
    SEQSCAN_ROLE_OTHERWISE = 70,
    SEQSCAN_ROLE_END_CONDITION = 71,
    SEQSCAN_ROLE_PAUSE = 72,
    SEQSCAN_ROLE_NEXT_COPY = 73,
    SEQSCAN_ROLE_PAGE_MARK = 74,
    SEQSCAN_ROLE_PAGE_REFERENCE = 75,
    SEQSCAN_ROLE_INDEX_ENTRY = 76,
    SEQSCAN_ROLE_FILE_ID = 77,
    SEQSCAN_ROLE_RELEASE = 78,
    SEQSCAN_ROLE_CREATED = 79,
    SEQSCAN_ROLE_LAST_MODIFIED = 80,
    SEQSCAN_ROLE_KEYSTROKES = 81,
    SEQSCAN_ROLE_TITLE = 82,
    SEQSCAN_ROLE_AUTHOR = 83,
    SEQSCAN_ROLE_OPERATOR = 84,
    SEQSCAN_ROLE_DISTRIBUTION = 85,
    SEQSCAN_ROLE_KEYWORDS = 86,
    SEQSCAN_ROLE_HISTORY_COMMENT = 87,
    SEQSCAN_ROLE_HISTORY_END = 88,
    SEQSCAN_ROLE_TOP = 89,
    SEQSCAN_ROLE_RULER_LINE = 90,
    SEQSCAN_ROLE_UNASSIGNED = 91,
    SEQSCAN_ROLE_RESERVED = 92
};

/* A field's type (seqscan_field.type), as seqscan::FieldType says. */
enum {
    SEQSCAN_FIELD_NUMBER = 0,
    SEQSCAN_FIELD_TEXT = 1,
    SEQSCAN_FIELD_FLAG = 2,
    SEQSCAN_FIELD_DATE = 3,
    SEQSCAN_FIELD_LIST = 4
};

/* What went wrong (seqscan_problem.kind), as seqscan::ProblemKind says. */
enum {
    SEQSCAN_PROBLEM_NESTED_ENVIRONMENTS = 0,
    SEQSCAN_PROBLEM_SEQUENCE_IN_BODY = 1,
    SEQSCAN_PROBLEM_CANNOT_OPEN = 2,
    SEQSCAN_PROBLEM_CANNOT_READ = 3,
    SEQSCAN_PROBLEM_MISSING_ESCAPE = 4,
    SEQSCAN_PROBLEM_SYMMETRICAL = 5,
    SEQSCAN_PROBLEM_TOO_LONG = 6,
    SEQSCAN_PROBLEM_BUSY = 7,
    SEQSCAN_PROBLEM_OTHER = 8
};
/* clang-format on */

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
    /* Since 1.2: where it stands.  1 in the history header (from FILE_ID
     * to TOP), 0 in the body; the innermost open block by its environment
     * number (-1 outside every block) and its role (SEQSCAN_ROLE_UNASSIGNED
     * outside); every open block, bit n for environment n. */
    int in_history;
    int block;
    int block_role;
    unsigned open_blocks;
} seqscan_text;

/* One value of a sequence, as its description shows it (seqscan_value.kind). */
enum { SEQSCAN_VALUE_NUMBER = 0, SEQSCAN_VALUE_STRING = 1 };

typedef struct seqscan_value {
    int kind; /* SEQSCAN_VALUE_... */
    long number;
    const char* text; /* a string's bytes (not zero-terminated, at most 255); NULL for a number */
    size_t size;
} seqscan_value;

/* A sequence's field, named and typed (since 1.2): a number, a text (its
 * stored blanks turned back), a flag (number 1 or 0), a date (the year as
 * the document holds it), a list of texts (its items). */
typedef struct seqscan_field {
    const char* name; /* zero-terminated: "from", "title", "date" */
    int type;         /* SEQSCAN_FIELD_... */
    long number;
    const char* text; /* not zero-terminated, at most 255 bytes */
    size_t size;
    int year, month, day;
    const struct seqscan_field* items;
    size_t item_count;
} seqscan_field;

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
    /* Since 1.2: what it is, whether it ends a word as seqcount counts
     * words, and its fields. */
    int kind; /* SEQSCAN_KIND_... */
    int role; /* SEQSCAN_ROLE_... */
    int ends_word;
    const seqscan_field* fields;
    size_t field_count;
} seqscan_sequence;

/* A warning, or the fatal error that ends the read. */
typedef struct seqscan_problem {
    uint64_t offset;     /* of the sequence at fault, or where the stream stood */
    const char* message; /* zero-terminated: "Nested environments", "Missing Trailing Escape : BOLD" */
    const char* report;  /* exactly as the programs write it on standard error */
    size_t report_size;
    /* Since 1.2: its kind, and the system's errno where a call failed (else 0). */
    int kind; /* SEQSCAN_PROBLEM_... */
    int error_number;
} seqscan_problem;

/* The callbacks of a parser, each given `user` first.  The return of
 * `fatal`, the last call of a failed read, changes nothing. */
/* The end of a document read whole (since 1.2): its size, and the blocks
 * still open there, by environment number and by the name of the
 * sequence that opened them. */
typedef struct seqscan_end {
    uint64_t size;
    size_t open_count;
    int open_environment[16];
    const char* open_name[16];
} seqscan_end;

typedef struct seqscan_callbacks {
    void* user;
    int (*text)(void* user, const seqscan_text* text);
    int (*sequence)(void* user, const seqscan_sequence* sequence);
    int (*warning)(void* user, const seqscan_problem* problem);
    int (*fatal)(void* user, const seqscan_problem* problem);
    /* Since 1.2: the start of the document, with the name its messages
     * carry, and its end, the last call of a read that reads it whole
     * (its return changes nothing). */
    int (*start)(void* user, const char* name);
    int (*end)(void* user, const seqscan_end* end);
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
    uint64_t size; /* the bytes read: through the event that stopped a stopped read; where a failed read stopped */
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

/* Since 1.2: the problem that ended PARSER's last read, if it failed
 * (SEQSCAN_PROBLEM_...; -1 when it did not), and the system's errno
 * where a call failed (else 0).  A result stays as 1.1 returns it, so
 * that a program built with that header still runs. */
SEQSCAN_API int seqscan_last_problem(const seqscan_parser* parser, int* error_number);

/* What every sequence of CODE is, before any is read (since 1.2): its
 * name, kind and role, and its fields as "name:type" words. */
SEQSCAN_API void seqscan_code_info(int code, const char** name, int* kind, int* role, const char** fields);

/* A role's and a kind's name, in lower case with underscores: "bold",
 * "header_even", "page_reference" (since 1.2). */
SEQSCAN_API const char* seqscan_role_name(int role);
SEQSCAN_API const char* seqscan_kind_name(int kind);

/* What ERROR means, in a few words: "a malformed or unreadable document". */
SEQSCAN_API const char* seqscan_error_string(int error);

/* The library's version: "1.3.0", and 10300 as SEQSCAN_VERSION counts it. */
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
