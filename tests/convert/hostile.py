"""Documents and names made to break out of seqconv's escaping, read by
the parsers their readers use: html5lib in strict mode, cmark for the
Markdown (its tree against the HTML page's), json and the schema for the
JSON Lines.  The hostile lines are written in character sets whose high
bytes become ASCII punctuation and control characters (ISIRI-3342,
ARMSCII-8); the names carry C1 controls, bidirectional controls and
noncharacters; and Markdown meets runs of leading blanks, a form feed
alone on a line and several documents in one run."""

import json
import os
import re
import subprocess
import unittest

import markdown_pages
import support

HOSTILE_LINES = [
    "<script>alert(1)</script>",
    "[link](javascript:alert(2)) ![image](x.png) <https://example.invalid/>",
    "<iframe src=\"x\"></iframe> *emphasis* `code` &amp; \\",
    "    indented as code",
    "1. a list",
    "2) a list",
    "- a list",
    "Setext",
    "---",
    "| a | table |",
]


def high_bytes(charset):
    """The bytes from 0x80 up that the set makes one ASCII character, by that character."""
    found = {}
    for b in range(0x80, 0x100):
        got = subprocess.run(["iconv", "-f", charset, "-t", "UTF-8"], input=bytes([b]), stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL)
        if got.returncode == 0 and len(got.stdout) == 1:
            found.setdefault(got.stdout.decode("ascii"), b)
    return found


def written_in(charset, lines, extra=b""):
    """The lines with every character the set has a high byte for written as that byte."""
    table = high_bytes(charset)
    out = bytearray()
    for line in lines:
        for c in line:
            out.append(table.get(c, ord(c)))
        out += b"\n"
    return bytes(out) + extra


def controls(charset):
    """Each control character the set makes of a high byte, between two letters."""
    table = high_bytes(charset)
    return b"".join(b"c" + bytes([table[c]]) + b"d" for c in sorted(table) if ord(c) < 0x20 or c == "\x7f")


# Characters no name may carry into a page or a JSON line.
UNWANTED = re.compile("[\u0080-\u009f\u202a-\u202e\u2066-\u2069\ufdd0-\ufdef\ufffe\uffff\U0010fffe\U0010ffff]")


class Hostile(unittest.TestCase):
    def setUp(self):
        self.folder = support.temp_folder(self)
        schema_path = support.programs.schema
        with open(schema_path, encoding="utf-8") as f:
            schema = json.load(f)
        import jsonschema
        self.validator = jsonschema.validators.validator_for(schema)(schema)

    def write(self, name, data):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def documents(self):
        docs = []
        for charset in ("ISIRI-3342", "ARMSCII-8"):
            data = written_in(charset, HOSTILE_LINES, controls(charset) + b"\n")
            docs.append((charset, self.write(charset, data)))
        return docs

    def assert_json_lines(self, stdout):
        text = stdout.decode("utf-8")
        self.assertTrue(text.endswith("\n"))
        events = []
        for number, line in enumerate(text[:-1].split("\n"), 1):
            event = json.loads(line)
            errors = [e.message for e in self.validator.iter_errors(event)]
            self.assertEqual(errors, [], f"line {number}: {line}")
            events.append(event)
        return events

    def test_pages_of_every_format_hold_no_markup_of_the_document(self):
        for charset, doc in self.documents():
            with self.subTest(charset=charset):
                page = support.programs.convert(["--from", charset, doc])
                self.assertEqual(page.returncode, 0, page.stderr)
                root = support.parse_page(page.stdout, doc)
                self.assertEqual(support.foreign_markup(root), [])
                main_text = "".join(support.one(root, "main").itertext())
                for line in HOSTILE_LINES:
                    self.assertIn(line.strip(), main_text)
                self.assertEqual([e.tag for e in support.one(root, "main") if support.is_element(e)], ["p"])

                md = support.programs.convert(["--to", "md", "--from", charset, doc])
                self.assertEqual(md.stderr, page.stderr)
                rendered = support.parse_fragment(markdown_pages.render(md.stdout), "cmark's rendering")
                self.assertEqual(support.foreign_markup(rendered), [])
                want = support.tree_tokens([e for e in support.one(root, "main") if support.is_element(e)])
                got = support.tree_tokens([e for e in rendered if support.is_element(e)])
                self.assertEqual(got, want, "\n--- markdown\n" + md.stdout.decode("utf-8"))

                text = support.programs.convert(["--to", "text", "--from", charset, doc])
                self.assertIsNone(re.search(rb"[\x00-\x08\x0b\x0d-\x1f\x7f]|\xc2[\x80-\x9f]", text.stdout), text.stdout)

                jsonl = support.programs.convert(["--to", "jsonl", "--from", charset, doc])
                events = self.assert_json_lines(jsonl.stdout)
                for event in events:
                    if event["type"] == "text" and event["kind"] == "bytes":
                        self.assertIsNone(re.search("[\x00-\x08\x0a-\x0b\x0e-\x1f\x7f-\x9f]", event["text"]), event)

    def test_a_name_of_unwanted_characters_titles_a_page_that_parses(self):
        name = "a\u0085b\u202ec\u2066d\ufdd0e\U0010ffffg\nh\ti"
        doc = self.write(name, b"Some text.\n")
        page = support.programs.convert([doc])
        root = support.parse_page(page.stdout, "the page of an awkward name")
        title = "".join(support.one(root, "title").itertext())
        self.assertIsNone(UNWANTED.search(title), ascii(title))
        self.assertIn("i", title)
        events = self.assert_json_lines(support.programs.convert(["--to", "jsonl", doc]).stdout)
        self.assertIsNone(UNWANTED.search(events[0]["name"]), ascii(events[0]["name"]))
        self.assertTrue(events[0]["name"].endswith("g\nh\ti"), ascii(events[0]["name"]))

    def test_markdown_lines_are_neither_code_nor_blank(self):
        cases = [
            ("blanks", b" " * 300 + b"code?\n"),
            ("tabs", b"\t" * 300 + b"code?\n"),
            ("form_feed", b"text\n\f\n\nnext\n"),
        ]
        for name, data in cases:
            with self.subTest(case=name):
                doc = self.write(name, data)
                page = support.parse_page(support.programs.convert([doc]).stdout)
                rendered = support.parse_fragment(
                    markdown_pages.render(support.programs.convert(["--to", "md", doc]).stdout))
                # (a tab's text is placed at its stop in the page, which Markdown cannot say)
                main = markdown_pages.as_markdown_says(support.one(page, "main"))
                want = support.tree_tokens([e for e in main if support.is_element(e)])
                got = support.tree_tokens([e for e in rendered if support.is_element(e)])
                self.assertEqual(got, want)
                self.assertNotIn("\\", "".join(rendered.itertext()))

    def test_a_markdown_document_ends_its_html_block_before_the_next(self):
        cut = self.write("cut", b"A bold word cut \x7f\x05")
        framed = self.write("framed", b"<iframe src=\"https://example.invalid/\">\n")
        md = support.programs.convert(["--to", "md", cut, framed])
        rendered = support.parse_fragment(markdown_pages.render(md.stdout))
        self.assertEqual(support.foreign_markup(rendered), [], md.stdout)
        self.assertIn("<iframe", "".join(rendered.itertext()))


if __name__ == "__main__":
    support.setup(modules=[("html5lib", "python3-html5lib"), ("jsonschema", "python3-jsonschema")],
                  commands=[("cmark", "cmark"), ("iconv", "libc-bin")])
    support.main()
