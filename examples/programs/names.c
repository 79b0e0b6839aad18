/*
 * Lists the sequences a parser reports from one file, with offset, name and description, and sends
 * fatal messages to standard error.
 */
#include <seqscan/seqscan.h>

#include <stdio.h>

static int sequence(void* user, const seqscan_sequence* s) {
    (void)user;
    /* The precision bounds the read, so the description needs no terminating zero. */
    printf("%6llu %-10s [%.*s]\n", (unsigned long long)s->offset, s->name, (int)s->description_size, s->description);
    return SEQSCAN_CONTINUE;
}

static int fatal(void* user, const seqscan_problem* p) {
    (void)user;
    fprintf(stderr, "%s\n", p->message);
    return SEQSCAN_CONTINUE;
}

int main(int argc, char** argv) {
    seqscan_callbacks callbacks = {0};
    seqscan_parser* parser;
    seqscan_result result;
    /* Status 2 means that no file was read, 1 that the read ended without SEQSCAN_OK. */
    if (argc != 2 || !SEQSCAN_CHECK_VERSION()) return 2;
    callbacks.sequence = sequence;
    callbacks.fatal = fatal;
    parser = seqscan_parser_new(&callbacks, sizeof callbacks);
    if (!parser) return 2;
    result = seqscan_read_file(parser, argv[1]);
    seqscan_parser_free(parser);
    return result.status == SEQSCAN_OK ? 0 : 1;
}
