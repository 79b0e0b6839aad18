/* events_c: the program of tests/install/consumer in C, through the C
 * interface <seqscan/seqscan.h>: it reads each document named on its
 * command line with the installed shared library and writes every event
 * as one line of JSON, byte for byte as the C++ program does (see its
 * main.cpp for the lines).  With -s N as its first arguments it asks to
 * stop at the Nth event of each document, and writes the end of each
 * read as one more line: {"type":"end","status":S,"size":Z}.
 *
 * It defines some of the library's inner names for itself, as the C++
 * program does: the library exports none of them.  Exit status 0 when
 * every document was read whole (or stopped as asked), 1 when any was
 * not, 2 without a document to read or with a library of another
 * version. */
#include <seqscan/seqscan.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int in_pos = 0;
char SEQ[4] = {0};
int ERROR = 0;
void BOLD(void) {}

struct output {
    int ok;       /* every write succeeded */
    long stop_at; /* the event to stop at, 1 for the first; 0 for none */
    long events;  /* the events of this document so far */
};

static void put(struct output* out, const char* s, size_t n) {
    if (fwrite(s, 1, n, stdout) != n) out->ok = 0;
}

static void put_text(struct output* out, const char* s) { put(out, s, strlen(s)); }

/* A JSON string: the quote and the backslash escaped, control bytes and
 * the bytes from 0x80 up (Latin-1) as \u00XX. */
static void put_string(struct output* out, const char* p, size_t n) {
    size_t k;
    put(out, "\"", 1);
    for (k = 0; k < n; ++k) {
        unsigned char c = (unsigned char)p[k];
        char u[8];
        if (c == '"' || c == '\\') {
            u[0] = '\\';
            u[1] = (char)c;
            put(out, u, 2);
        } else if (c < 0x20 || c >= 0x7F) {
            snprintf(u, sizeof u, "\\u%04x", c);
            put(out, u, 6);
        } else {
            put(out, (const char*)&c, 1);
        }
    }
    put(out, "\"", 1);
}

static void put_number(struct output* out, long long n) {
    char text[32];
    snprintf(text, sizeof text, "%lld", n);
    put_text(out, text);
}

static const char* kind_name(int kind) {
    switch (kind) {
        case SEQSCAN_TEXT_LINE_END: return "line_end";
        case SEQSCAN_TEXT_SOFT_LINE: return "soft_line";
        case SEQSCAN_TEXT_SOFT_SPACE: return "soft_space";
        case SEQSCAN_TEXT_NON_BREAKING: return "non_breaking";
        case SEQSCAN_TEXT_OVERPRINT: return "overprint";
        case SEQSCAN_TEXT_BACKSPACE: return "backspace";
        default: return "bytes";
    }
}

static const char* block_name(int block) {
    switch (block) {
        case SEQSCAN_BLOCK_OPENED: return "opened";
        case SEQSCAN_BLOCK_CLOSED: return "closed";
        default: return "none";
    }
}

static int next(struct output* out) {
    out->events += 1;
    return out->stop_at != 0 && out->events >= out->stop_at ? SEQSCAN_STOP : SEQSCAN_CONTINUE;
}

static int on_text(void* user, const seqscan_text* t) {
    struct output* out = user;
    put_text(out, "{\"type\":\"text\",\"kind\":");
    put_string(out, kind_name(t->kind), strlen(kind_name(t->kind)));
    put_text(out, ",\"offset\":");
    put_number(out, (long long)t->offset);
    put_text(out, ",\"text\":");
    if (t->kind == SEQSCAN_TEXT_NON_BREAKING)
        put_text(out, "\"\\u00a0\"");
    else
        put_string(out, t->bytes, t->size);
    put_text(out, ",\"in_history\":");
    put_text(out, t->in_history ? "true" : "false");
    put_text(out, ",\"block\":");
    put_number(out, t->block);
    put_text(out, "}\n");
    return next(out);
}

static void put_field(struct output* out, const seqscan_field* f) {
    size_t k;
    switch (f->type) {
        case SEQSCAN_FIELD_TEXT: put_string(out, f->text, f->size); break;
        case SEQSCAN_FIELD_FLAG: put_text(out, f->number ? "true" : "false"); break;
        case SEQSCAN_FIELD_DATE:
            put_text(out, "{\"year\":");
            put_number(out, f->year);
            put_text(out, ",\"month\":");
            put_number(out, f->month);
            put_text(out, ",\"day\":");
            put_number(out, f->day);
            put_text(out, "}");
            break;
        case SEQSCAN_FIELD_LIST:
            put_text(out, "[");
            for (k = 0; k < f->item_count; ++k) {
                if (k > 0) put_text(out, ",");
                put_string(out, f->items[k].text, f->items[k].size);
            }
            put_text(out, "]");
            break;
        default: put_number(out, f->number); break;
    }
}

static int on_sequence(void* user, const seqscan_sequence* s) {
    struct output* out = user;
    size_t k;
    put_text(out, "{\"type\":\"sequence\",\"code\":");
    put_number(out, s->code);
    put_text(out, ",\"name\":");
    put_string(out, s->name, strlen(s->name));
    put_text(out, ",\"offset\":");
    put_number(out, (long long)s->offset);
    put_text(out, ",\"size\":");
    put_number(out, (long long)s->size);
    put_text(out, ",\"block\":");
    put_string(out, block_name(s->block), strlen(block_name(s->block)));
    put_text(out, ",\"environment\":");
    put_number(out, s->environment);
    put_text(out, ",\"placement\":");
    put_text(out, s->placement == SEQSCAN_PLACEMENT_ALONE ? "\"alone\"" : "\"inline\"");
    put_text(out, ",\"values\":[");
    for (k = 0; k < s->value_count; ++k) {
        const seqscan_value* v = &s->values[k];
        if (k > 0) put_text(out, ",");
        if (v->kind == SEQSCAN_VALUE_NUMBER)
            put_number(out, v->number);
        else
            put_string(out, v->text, v->size);
    }
    put_text(out, "],\"description\":");
    put_string(out, s->description, s->description_size);
    put_text(out, ",\"role\":");
    put_string(out, seqscan_role_name(s->role), strlen(seqscan_role_name(s->role)));
    put_text(out, ",\"fields\":{");
    for (k = 0; k < s->field_count; ++k) {
        if (k > 0) put_text(out, ",");
        put_string(out, s->fields[k].name, strlen(s->fields[k].name));
        put_text(out, ":");
        put_field(out, &s->fields[k]);
    }
    put_text(out, "}}\n");
    return next(out);
}

static void problem(struct output* out, const char* type, const seqscan_problem* p) {
    put_text(out, "{\"type\":\"");
    put_text(out, type);
    put_text(out, "\",\"offset\":");
    put_number(out, (long long)p->offset);
    put_text(out, ",\"message\":");
    put_string(out, p->message, strlen(p->message));
    put_text(out, "}\n");
}

static int on_warning(void* user, const seqscan_problem* p) {
    problem(user, "warning", p);
    return next(user);
}

static int on_fatal(void* user, const seqscan_problem* p) {
    problem(user, "fatal", p);
    return SEQSCAN_CONTINUE;
}

int main(int argc, char** argv) {
    struct output out = {1, 0, 0};
    seqscan_callbacks callbacks;
    seqscan_parser* parser;
    int first = 1, all_read = 1, k;
    if (argc > 2 && strcmp(argv[1], "-s") == 0) {
        out.stop_at = atol(argv[2]);
        first = 3;
    }
    if (first >= argc) {
        fprintf(stderr, "usage: %s [-s N] FILE...\n", argv[0]);
        return 2;
    }
    if (!SEQSCAN_CHECK_VERSION()) {
        fprintf(stderr, "%s: built for the library %d.%d, found %s\n", argv[0], SEQSCAN_VERSION_MAJOR,
                SEQSCAN_VERSION_MINOR, seqscan_version());
        return 2;
    }
    memset(&callbacks, 0, sizeof callbacks);
    callbacks.user = &out;
    callbacks.text = on_text;
    callbacks.sequence = on_sequence;
    callbacks.warning = on_warning;
    callbacks.fatal = on_fatal;
    parser = seqscan_parser_new(&callbacks, sizeof callbacks);
    if (!parser) {
        fprintf(stderr, "%s: no parser\n", argv[0]);
        return 2;
    }
    for (k = first; k < argc; ++k) {
        seqscan_result r;
        out.events = 0;
        r = seqscan_read_file(parser, argv[k]);
        if (out.stop_at != 0) {
            put_text(&out, "{\"type\":\"end\",\"status\":");
            put_number(&out, r.status);
            put_text(&out, ",\"size\":");
            put_number(&out, (long long)r.size);
            put_text(&out, "}\n");
        }
        if (r.status == SEQSCAN_FAILED) all_read = 0;
    }
    seqscan_parser_free(parser);
    if (fflush(stdout) != 0 || !out.ok) {
        fprintf(stderr, "%s: can't write\n", argv[0]);
        return 1;
    }
    return all_read ? 0 : 1;
}
