"""seqconv --to jsonl: every line is a JSON object that docs/seqconv.schema.json
accepts (python3-jsonschema); a document object first and an end object
last; the events cover the document's bytes in order; each sequence has
the name its code carries in examples/sequences.h and the description
seqshow -t lists for it; the warnings and the fatal error are seqshow's."""

import json
import os
import re
import unittest

import html_pages
import support

BLOCK_NAMES = re.compile(r"HEAD(BOTH|EVEN|ODD)|FOOT(BOTH|EVEN|ODD)|FOOTNOTE|COMMENT|LEVEL[1-4]|APPENDIX|CONTENTS|FIGURE"
                         r"|TABLE")
BLOCK_ROLES = re.compile(r"(header|footer)_(both|even|odd)|footnote|comment|level[1-4]|appendix|contents|figure|table")
# The kinds of text the document's own bytes make; the others stand for
# the sequence just before them (a non-breaking space as U+00A0, as the
# converter writes it in every format).
OWN_BYTES = {"bytes": None, "line_end": "\n", "backspace": "\b"}
RESOLVED = {"soft_line": "\n", "soft_space": " ", "non_breaking": "\u00a0", "overprint": "\n"}

# Bytes of CP437 above ASCII, and the characters JSON must escape.
CHARSET_SOURCE = ("Caf\\x82 na\\x8Bve \\x9C5 \\xE1\\xE4\\xE3 \\xF1\\xF8 \\xC9\\xCD\\xBB \\xB0\\xB1\\xB2\\xDB \\xFE\n"
                  "\"quoted\" back\\\\slash\ttab \\xFF end\n")
# Lines as DOS wrote them, each ended by a carriage return and a line feed.
DOS_SOURCE = "line one\r\nline two\r\n"
# Bytes below the blank: written escaped, or as the characters CP437 draws for them.
CONTROLS_SOURCE = "\\x01\\x02\\x1B[31m\\x0C\\x0E\\x1F a\\x08_ b\\x00c\n"


def sequence_names():
    """The name of each assigned code, from examples/sequences.h."""
    path = os.path.join(support.programs.examples, "sequences.h")
    with open(path, encoding="utf-8") as header:
        return {int(code, 16): name for name, code in re.findall(r'\{"(\w+)", 0x([0-9A-Fa-f]{2}), Form::', header.read())}


def load_schema(case):
    path = support.programs.schema
    if not os.path.exists(path):
        case.fail(f"no schema at {path}: the converter's JSON Lines are described there")
    with open(path, encoding="utf-8") as f:
        return json.load(f)


class JsonLines(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        import jsonschema
        cls.jsonschema = jsonschema
        cls.names = sequence_names()

    def setUp(self):
        self.folder = support.temp_folder(self)

    def events(self, doc, *options):
        got = support.programs.convert(["--to", "jsonl"] + list(options) + [doc])
        text = got.stdout.decode("utf-8")
        self.assertTrue(text.endswith("\n"), text[-80:])
        return got, [json.loads(line) for line in text[:-1].split("\n")]

    def valid_documents(self):
        build = support.programs.build_document
        docs = [(name, support.programs.sample(name)) for name in support.SAMPLES]
        docs.append(("hostile", build(self.folder, "hostile", html_pages.hostile_source())))
        docs.append(("charset", build(self.folder, "charset", CHARSET_SOURCE)))
        docs.append(("controls", build(self.folder, "controls", CONTROLS_SOURCE)))
        return docs

    def malformed_documents(self):
        return [(name, support.programs.build_document(self.folder, name, source))
                for name, source in html_pages.MALFORMED]

    def test_the_schema_is_a_schema(self):
        schema = load_schema(self)
        self.jsonschema.validators.validator_for(schema).check_schema(schema)

    def test_every_line_is_an_object_the_schema_accepts(self):
        schema = load_schema(self)
        validator = self.jsonschema.validators.validator_for(schema)(schema)
        for name, doc in self.valid_documents() + self.malformed_documents():
            with self.subTest(document=name):
                got, events = self.events(doc)
                for number, event in enumerate(events, 1):
                    errors = [e.message for e in validator.iter_errors(event)]
                    self.assertEqual(errors, [], f"line {number}: {event}")

    def test_a_document_object_first_an_end_object_last(self):
        for name, doc in self.valid_documents() + self.malformed_documents():
            with self.subTest(document=name):
                got, events = self.events(doc)
                ok = got.returncode == 0
                self.assertEqual(events[0], {"type": "document", "name": doc, "charset": "CP437"})
                fatal = [i for i, e in enumerate(events) if e["type"] == "fatal"]
                self.assertEqual(fatal, [] if ok else [len(events) - 2])
                # A failed read stopped at the sequence at fault.
                size = os.path.getsize(doc) if ok else events[fatal[0]]["offset"]
                self.assertEqual(events[-1], {"type": "end", "ok": ok, "size": size})
                self.assertEqual([e["type"] for e in events].count("document"), 1)

    def test_the_events_cover_the_bytes_of_the_document_in_order(self):
        for name, doc in self.valid_documents() + self.malformed_documents():
            with self.subTest(document=name):
                got, events = self.events(doc)
                with open(doc, "rb") as f:
                    data = f.read()
                at = 0
                last = None
                for event in events[1:-1]:
                    if event["type"] == "sequence":
                        self.assertEqual(event["offset"], at, event)
                        self.assertEqual(data[at:at + 1], b"\x7f", event)
                        at += event["size"]
                        last = event
                    elif event["type"] == "text" and event["kind"] in RESOLVED:
                        self.assertEqual(event["text"], RESOLVED[event["kind"]], event)
                        self.assertEqual(event["offset"], last["offset"], event)
                    elif event["type"] == "text":
                        self.assertEqual(event["offset"], at, event)
                        want = OWN_BYTES[event["kind"]]
                        if want is not None:
                            self.assertEqual(event["text"], want, event)
                        # One character of the text for each byte of the document (CP437).
                        at += len(event["text"])
                    elif event["type"] == "fatal":
                        self.assertGreaterEqual(event["offset"], at if last is None else last["offset"], event)
                    else:
                        self.assertEqual(event["type"], "warning", event)
                if got.returncode == 0:
                    self.assertEqual(at, len(data))

    def test_the_text_is_the_documents_bytes_in_cp437(self):
        docs = dict(self.valid_documents())
        for name in ("letter", "charset"):
            with self.subTest(document=name):
                got, events = self.events(docs[name])
                with open(docs[name], "rb") as f:
                    data = f.read()
                for event in events:
                    if event["type"] == "text" and event["kind"] == "bytes":
                        start = event["offset"]
                        self.assertEqual(event["text"], data[start:start + len(event["text"])].decode("cp437"))
        got, events = self.events(docs["charset"])
        text = "".join(e["text"] for e in events if e["type"] == "text")
        self.assertEqual(text, "Café naïve £5 ßΣπ ±° ╔═╗ ░▒▓█ ■\n\"quoted\" back\\slash\ttab \u00a0 end\n")

    def test_the_carriage_returns_of_dos_lines_are_text(self):
        # CP437 has the carriage return (0x0D) as a character, and a
        # document written on DOS holds one before every line feed.
        doc = support.programs.build_document(self.folder, "dos", DOS_SOURCE)
        got, events = self.events(doc)
        self.assertEqual(got.stderr, b"")
        self.assertEqual([e for e in events if e["type"] == "warning"], [])
        self.assertEqual("".join(e["text"] for e in events if e["type"] == "text"), "line one\r\nline two\r\n")

    def test_names_and_descriptions_are_seqshows(self):
        for name, doc in self.valid_documents():
            with self.subTest(document=name):
                got, events = self.events(doc)
                listing = support.programs.listing(doc, "-t")
                at = 0
                left = []

                def take(needle):
                    nonlocal at
                    found = listing.find(needle, at)
                    self.assertGreaterEqual(found, 0, f"{needle!r} not in seqshow -t's listing after byte {at}")
                    left.append(listing[at:found])
                    at = found + len(needle)

                for event in events:
                    if event["type"] == "text" and event["kind"] == "backspace":
                        take("[O]")  # seqshow lists a backspace as an overstrike
                    if event["type"] != "sequence":
                        continue
                    self.assertEqual(event["name"], self.names.get(event["code"], "INVALID"), event)
                    description = event["description"].replace("\r\n", "\n")
                    take(f"[{description}]")
                    if event["name"] == "RULER":
                        # The ruler's listing: its two images between two copies of its description.
                        for image in event["values"]:
                            take(image)
                        take(f"[{description}]")
                    is_block = BLOCK_NAMES.fullmatch(event["name"]) is not None
                    self.assertEqual(event["block"] != "none", is_block, event)
                    self.assertEqual(event["environment"] >= 0, is_block, event)
                left.append(listing[at:])
                self.assertEqual("".join(left).split(), ["[-----", "END", "OF", "FILE", "-----]"])

    def test_the_letters_history_values_as_stored(self):
        got, events = self.events(support.programs.sample("letter"))
        values = {e["name"]: e["values"] for e in events if e["type"] == "sequence"}
        self.assertEqual(values["TITLE"], ["Order of March 9"])
        self.assertEqual(values["AUTHOR"], ["Ruth Kessler"])
        self.assertEqual(values["KEYWORDS"], ["order", "delivery", "invoice", "paper", "envelopes"])

    def test_the_letters_history_fields_typed(self):
        got, events = self.events(support.programs.sample("letter"))
        fields = {e["name"]: (e["role"], e["fields"]) for e in events if e["type"] == "sequence"}
        self.assertEqual(fields["TITLE"], ("title", {"title": "Order of March 9"}))
        self.assertEqual(fields["CREATE"], ("created", {"date": {"year": 1987, "month": 3, "day": 9}}))
        self.assertEqual(fields["LAST_MOD"], ("last_modified", {"date": {"year": 1987, "month": 3, "day": 12}}))
        self.assertEqual(fields["KEYWORDS"],
                         ("keywords", {"keywords": ["order", "delivery", "invoice", "paper", "envelopes"]}))
        self.assertEqual(fields["KEYSTROKES"], ("keystrokes", {"total": 5210, "last_session": 1184}))

    def test_a_code_has_one_role_and_a_block_a_blocks_role(self):
        roles = {}
        for name, doc in self.valid_documents():
            got, events = self.events(doc)
            for event in (e for e in events if e["type"] == "sequence"):
                roles.setdefault(event["code"], set()).add(event["role"])
                if event["block"] != "none":
                    self.assertRegex(event["role"], BLOCK_ROLES, event)
        self.assertEqual({code: r for code, r in roles.items() if len(r) != 1}, {})
        self.assertEqual(len({r for (r,) in roles.values()}), len(roles))

    def test_warnings_and_the_fatal_error_are_seqshows(self):
        nested = support.programs.build_document(
            self.folder, "nested", "{HEADBOTH 1 0 0 0 0}a{COMMENT 0 0 0 0 0}b{COMMENT 0 0 0 0 0}{HEADBOTH 1 0 0 0 0}\n")
        for name, doc in self.malformed_documents() + [("nested", nested)]:
            with self.subTest(document=name):
                messages, status = support.programs.show_messages(doc)
                got, events = self.events(doc)
                self.assertEqual(got.returncode, status)
                said = [(e["type"], e["message"]) for e in events if e["type"] in ("warning", "fatal")]
                want = [("warning", m) for m in messages[:-1]] + [("fatal" if status else "warning", messages[-1])]
                self.assertEqual(said, want)
                self.assertEqual([m for _, _, m in support.diagnostics(got.stderr)], messages)


if __name__ == "__main__":
    support.setup(modules=[("jsonschema", "python3-jsonschema")])
    support.main()
