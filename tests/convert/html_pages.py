"""seqconv's HTML pages read by html5lib's conforming parser in strict
mode (a single parse error fails): the samples' element trees, hostile
documents that try to put markup, scripts or links into the page through
their history header and their text, and malformed ones."""

import os
import re
import unittest

import support

# The page as a whole holds what every page of the converter holds.
HEAD_METAS = {"author", "operator", "keywords", "distribution", "description", "created", "modified"}


def convert(path, *options):
    got = support.programs.convert(list(options) + [path])
    return got, support.parse_page(got.stdout, path)


def words(text):
    return re.findall(r"[^\s,;]+", text)


def without_soft_hyphens(text):
    # A soft hyphen may stand as U+00AD, which no reader sees unless the
    # line breaks there, or as nothing at all.
    return text.replace("\u00ad", "")


class PageChecks(unittest.TestCase):
    def assert_page(self, got, root, ok=True):
        """What holds of every page: the frame, the head, one <main>, only the converter's markup."""
        self.assertEqual(got.returncode, 0 if ok else 1, got.stderr)
        self.assertTrue(got.stdout.startswith(b"<!DOCTYPE html>"), got.stdout[:40])
        head = root.find("head")
        charsets = [m.get("charset") for m in head.iter("meta") if m.get("charset")]
        self.assertEqual([c.lower() for c in charsets], ["utf-8"])
        self.assertEqual(len(support.elements(head, "title")), 1)
        self.assertEqual(len(support.elements(head, "style")), 1)
        names = {m.get("name") for m in head.iter("meta") if m.get("name")}
        self.assertIn("viewport", names)
        self.assertLessEqual(names, HEAD_METAS | {"viewport"})
        body = root.find("body")
        # The title block, the body, the footers, the footnotes.
        children = " ".join(f"{e.tag}.{e.get('class')}" for e in body if support.is_element(e))
        self.assertRegex(children, r"^(header\.document )?main\.None( footer\.(both|even|odd))*"
                                   r"( section\.footnotes)?$")
        self.assertEqual(support.foreign_markup(root), [])
        ids = [e.get("id") for e in root.iter() if support.is_element(e) and e.get("id")]
        self.assertEqual(len(ids), len(set(ids)), ids)

    def metas(self, root):
        return {m.get("name"): m.get("content") for m in root.find("head").iter("meta")
                if m.get("name") and m.get("name") != "viewport"}


class Samples(PageChecks):
    def test_every_sample_parses_strictly_as_a_page_of_the_converter(self):
        for name in support.SAMPLES:
            with self.subTest(sample=name):
                got, root = convert(support.programs.sample(name))
                self.assert_page(got, root)
                self.assertEqual(got.stderr, b"")

    def test_the_letter_has_its_history_in_the_head(self):
        got, root = convert(support.programs.sample("letter"))
        self.assertEqual(support.text_of(support.one(root, "title")), "Order of March 9")
        metas = self.metas(root)
        self.assertEqual(set(metas), HEAD_METAS)
        self.assertEqual(metas["author"], "Ruth Kessler")
        self.assertEqual(metas["operator"], "R. Kessler")
        self.assertEqual(metas["description"], "Second draft, checked by accounts")
        self.assertEqual(words(metas["keywords"]), ["order", "delivery", "invoice", "paper", "envelopes"])
        self.assertEqual(words(metas["distribution"]), ["Sales", "Accounts", "Warehouse", "File", "Archive"])
        # The dates as the editor stored them (1987 3 9, 1987 3 12), as ISO dates.
        self.assertEqual(metas["created"], "1987-03-09")
        self.assertEqual(metas["modified"], "1987-03-12")

    def test_the_letter_has_its_paragraphs_line_breaks_and_marks(self):
        got, root = convert(support.programs.sample("letter"))
        main = support.one(root, "main")
        paragraphs = [(e.tag, e.get("class"), without_soft_hyphens(support.text_of(e)), len(e.findall(".//br")))
                      for e in main if support.is_element(e)]
        self.assertEqual(paragraphs, [
            ("p", "center", "HARTLEY PAPER SUPPLIES", 0),
            ("p", "center", "14 Mill Lane, Dunmore", 0),
            ("p", None, "March 12, 1987", 0),
            ("p", None, "Mr.\u00a0Thomas Avery Avery & Sons, Printers 22 Harbour Road Kelso", 3),
            ("p", None, "Dear Mr.\u00a0Avery,", 0),
            ("p", None, "Thank you for your order of March 9. We are glad to confirm the delivery of forty reams "
             "of bond paper and twelve boxes of envelopes by the end of the month. The invoice will follow "
             "under separate cover; our terms remain thirty days net.", 0),
            ("p", None, "Should you need the paper sooner, please call our warehouse and we shall do what we can.", 0),
            ("p", None, "Yours sincerely,", 0),
            ("p", None, "Ruth Kessler Sales Office", 1),
        ])
        self.assertEqual([support.text_of(e) for e in root.iter("strong")], ["HARTLEY PAPER SUPPLIES", "forty"])
        self.assertEqual([(support.text_of(e), e.get("class")) for e in root.iter("u")], [("twelve", None)])
        for tag in ("em", "sub", "sup", "s"):
            self.assertEqual(support.elements(main, tag), [], tag)

    def test_the_letter_shows_its_history_as_a_title_block(self):
        got, root = convert(support.programs.sample("letter"))
        block = support.one(root, "header", "document")
        self.assertEqual(support.text_of(support.one(block, "p", "title")), "Order of March 9")
        facts, history = [e for e in block if support.is_element(e) and e.tag in ("dl", "details")]

        def pairs(dl):
            return [(support.text_of(dt), support.text_of(dd)) for dt, dd in zip(dl.iter("dt"), dl.iter("dd"))]
        self.assertEqual(pairs(facts), [("Author", "Ruth Kessler"), ("Operator", "R. Kessler"),
                                        ("Created", "1987-03-09"), ("Last modified", "1987-03-12")])
        self.assertEqual(support.text_of(support.one(history, "summary")), "History")
        self.assertEqual(pairs(support.one(history, "dl")), [
            ("File id", "LETTER.VEL, LASER.PDF"), ("Release", "3.10"),
            ("Keystrokes", "5210 in all, 1184 in the last session"),
            ("Distribution", "Sales, Accounts, Warehouse, File, Archive"),
            ("Keywords", "order, delivery, invoice, paper, envelopes"),
            ("Comment", "Second draft, checked by accounts")])

    def test_the_report_breaks_its_printed_page_where_the_document_does(self):
        got, root = convert(support.programs.sample("report"))
        main = support.one(root, "main")
        children = [e for e in main if support.is_element(e)]
        breaks = [k for k, e in enumerate(children) if e.tag == "hr"]
        # One hard page break; the soft one after the comment breaks nothing.
        self.assertEqual([children[k].get("class") for k in breaks], ["page-break"])
        self.assertIn("provisional", support.text_of(children[breaks[0] - 1]))
        self.assertEqual(support.text_of(children[breaks[0] + 1]), "2. Outlook")
        style = support.text_of(support.one(root, "style"))
        self.assertRegex(style, r"@media print \{ hr\.page-break \{ break-before: page;")
        # 66 lines a page at six an inch; even and odd pages' offsets of 10 and 12 columns.
        self.assertIn("@page { size: 8.5in 11in; }", style)
        self.assertIn("@page :left { margin-left: 10ch; }", style)
        self.assertIn("@page :right { margin-left: 12ch; }", style)
        self.assertNotIn("main { columns", style)
        headings = [(e.tag, e.get("id")) for e in main if support.is_element(e) and e.tag in ("h1", "h2")]
        self.assertEqual(headings, [("h1", "h-1"), ("h2", "h-2"), ("h1", "h-3")])

    def test_the_letter_escapes_its_ampersand(self):
        got, root = convert(support.programs.sample("letter"))
        self.assertIn(b"Avery &amp; Sons", got.stdout)
        self.assertIn("Avery & Sons, Printers", support.text_of(support.one(root, "main")))

    def test_the_report_has_its_headings_headers_footers_and_comment(self):
        got, root = convert(support.programs.sample("report"))
        main = support.one(root, "main")
        self.assertEqual([support.text_of(e) for e in main.iter("h1")], ["1. Summary", "2. Outlook"])
        self.assertEqual([support.text_of(e) for e in main.iter("h2")], ["1.1 Sales by product"])
        self.assertEqual(support.elements(main, "h3") + support.elements(main, "h4"), [])
        def labelled(e):
            """A block's label and its text, the label its first child."""
            first = [c for c in e if support.is_element(c)][0]
            self.assertEqual((first.tag, first.get("class")), ("p", "block-label"))
            return (e.get("class"), support.text_of(first),
                    support.text_of(e)[len(support.text_of(first)):].strip())
        self.assertEqual([labelled(e) for e in main.iter("header")],
                         [("even", "Header, even pages", "Quarterly Report"),
                          ("odd", "Header, odd pages", "January to March 1987")])
        # The footer stands after the body, where a printed page has it.
        self.assertEqual(support.elements(main, "footer"), [])
        self.assertEqual([labelled(e) for e in root.find("body").iter("footer")],
                         [("both", "Footer, every page", "Hartley Paper Supplies, 14 Mill Lane, Dunmore")])
        self.assertEqual([labelled(e) for e in support.elements(main, "aside", "comment")],
                         [("comment", "Comment", "Check the date with the mill before this goes out.")])
        self.assertEqual([support.text_of(e) for e in support.elements(main, "p", "center")],
                         ["QUARTERLY REPORT", "January to March 1987"])
        self.assertEqual([support.text_of(e) for e in main.iter("strong")], ["QUARTERLY REPORT", "$48,200"])
        self.assertEqual([support.text_of(e) for e in main.iter("em")], ["Linen"])
        # No TITLE in its history: the page is titled by the file's base name.
        self.assertEqual(support.text_of(support.one(root, "title")), "report")
        self.assertEqual(self.metas(root), {})

    def test_the_report_has_its_table_row_by_row_and_cell_by_cell(self):
        got, root = convert(support.programs.sample("report"))
        table = support.one(root, "table")
        rows = [[support.text_of(td) for td in tr.iter("td")] for tr in table.iter("tr")]
        # Each cell in the column of its tab stop (one every 8 columns):
        # the head's two tabs leave the second column empty, and so do the
        # rows, whose first cells reach past its stop.
        self.assertEqual(rows, [["Product", "", "Units", "Change"], ["Bond paper", "", "1,240", "+12%"],
                                ["Envelopes", "", "860", "+8%"], ["Stationery", "", "310", "-3%"]])

    def test_the_rulers_price_list_stands_at_its_ruler_stops(self):
        # Each tab's text is placed at the stop of the ruler in force
        # (columns from its left margin): the prices' columns line up.
        got, root = convert(support.programs.sample("rulers"))
        rows = {}
        for span in support.elements(root, "span", "tab-stop"):
            text = support.text_of(span).strip()
            if text:
                rows[text] = span.get("style")
        self.assertEqual(rows["Item"], "left:3ch")
        self.assertEqual([v for k, v in rows.items() if k.startswith("Per ream")], ["left:29ch"])
        for price in ("4.20", "4.60", "6.90", "--"):
            self.assertEqual(rows[price], "left:29ch", price)
        for price in ("38.00", "41.50", "62.00", "9.80"):
            self.assertEqual(rows[price], "left:37ch", price)
        for price in ("71.50", "78.00", "118.00", "88.00"):
            self.assertEqual(rows[price], "left:45ch", price)

    def test_the_reports_footnote_references_and_bodies_match_one_to_one(self):
        got, root = convert(support.programs.sample("report"))
        parent = {child: e for e in root.iter() for child in e}
        refs = support.elements(root, "sup", "footnote-ref")
        found = []
        for ref in refs:
            links = [e for e in ref if support.is_element(e)]
            self.assertEqual([e.tag for e in links], ["a"])
            found.append((links[0].get("href"), links[0].get("id"), support.text_of(links[0]),
                          support.text_of(parent[ref])))
        self.assertEqual([f[:3] for f in found], [("#fn-1", "fnref-1", "1"), ("#fn-2", "fnref-2", "2")])
        self.assertIn("since the shop opened.", found[0][3])
        self.assertIn("The figures for March are provisional.", found[1][3])
        # The bodies at the page's end, after <main>, in its one list.
        section = support.one(root, "section", "footnotes")
        self.assertIs(parent[section], root.find("body"))
        items = support.one(section, "ol").findall("li")
        bodies = []
        for li in items:
            back = [a for a in li.iter("a")]
            for a in back:
                self.assertEqual(a.get("href"), "#fnref-" + li.get("value"))
            text = support.squeeze(" ".join(support.words_of(li, drop=lambda e: e in back)))
            bodies.append((li.get("id"), li.get("value"), text))
        self.assertEqual(bodies, [("fn-1", "1", "All figures are before tax and returns."),
                                  ("fn-2", "2", "The stocktaking of March 31 is not yet closed.")])
        self.assertEqual(sorted(f[0] for f in found), sorted("#" + b[0] for b in bodies))
        main = support.one(root, "main")
        self.assertNotIn("All figures", support.text_of(main))


# Documents that try to bring markup, scripts and links into the page:
# each string of the history header, the text, and the blocks.  mkdoc's
# notation: "~" a blank stored in a string, "\{" a brace; KEYWORDS and
# DISTRIBUTION hold five strings each.
HOSTILE = {
    "TITLE": "</title><script>alert(1)</script><title>",
    "AUTHOR": "\"><script>alert(2)</script><meta~http-equiv=\"refresh\"~content=\"0;url=https://example.invalid/\">",
    "OPERATOR": "'~onerror='alert(3)'~x='",
    "KEYWORDS": "<img~src=x~onerror=alert(4)> javascript:alert(5) <a~href=\"https://example.invalid/\">x</a> "
                "\"~autofocus~onfocus=\"alert(15) ok",
    "DISTRIBUTION": "<style>*\\{display:none\\}</style> &amp; <b>bold</b> </head><body> x",
    "HCOMMENT": "--><script>alert(6)</script><!--",
}
HOSTILE_TEXT = [
    "<script>alert(7)</script> and <img src=x onerror=alert(8)> & <a href=\"javascript:alert(9)\">link</a>",
    "<p onclick=\"alert(10)\">&lt;not an entity&gt; &amp;amp; <base href=\"https://example.invalid/\">",
    "<iframe src=\"https://example.invalid/\"></iframe> ]]> <![CDATA[ x ]]> <!-- left open",
]
HOSTILE_BLOCKS = [
    ("{HEADBOTH 1 0 0 0 0}", "<script>alert(11)</script>"),
    ("{LEVEL1 1 0 0 0 0}", "</h1><h1 onclick=\"alert(12)\">"),
    ("{COMMENT 0 0 0 0 0}", "</aside><link rel=\"stylesheet\" href=\"https://example.invalid/x.css\">"),
]


def hostile_source():
    header = "{FILE_ID EVIL.VEL LASER.PDF 1}\\\n{RELEASE 3.10 }\\\n"
    for name, value in HOSTILE.items():
        header += "{%s %s }\\\n" % (name, value)
    header += "{HISTBOT}\\\n{TOP}\\\n"
    body = "\n\n".join(HOSTILE_TEXT) + "\n\n"
    for sequence, text in HOSTILE_BLOCKS:
        body += sequence + text + sequence + "\n"
    body += ("A note{FOOTNOTE 0 0 0 0 0}<a href=\"#fn-1\" onmouseover=\"alert(13)\">x</a>{FOOTNOTE 0 0 0 0 0}\n"
             "{TABLE 3 0 0 0 0}<td>cell</td>\t</table><script>alert(14)</script>\n{TABLE 3 0 0 0 0}\n")
    return header + body


def stored(value):
    """A string of the header as the document holds it and the page must show it."""
    return value.replace("~", " ").replace("\\{", "{").replace("\\}", "}")


class Hostile(PageChecks):
    def setUp(self):
        self.folder = support.temp_folder(self)

    def test_nothing_of_a_document_becomes_markup_of_the_page(self):
        doc = support.programs.build_document(self.folder, "hostile", hostile_source())
        self.assertEqual(support.programs.show_messages(doc), ([], 0))
        got, root = convert(doc)
        self.assert_page(got, root)
        self.assertEqual(support.elements(root, "script"), [])
        # Each string shows as it stands, as text, not as markup.
        self.assertEqual("".join(support.one(root, "title").itertext()), stored(HOSTILE["TITLE"]))
        metas = self.metas(root)
        self.assertEqual(metas["author"], stored(HOSTILE["AUTHOR"]))
        self.assertEqual(metas["operator"], stored(HOSTILE["OPERATOR"]))
        self.assertEqual(metas["description"], stored(HOSTILE["HCOMMENT"]))
        for keyword in HOSTILE["KEYWORDS"].split():
            self.assertIn(stored(keyword), metas["keywords"])
        main_text = "".join(support.one(root, "main").itertext())
        for text in HOSTILE_TEXT + [text for _, text in HOSTILE_BLOCKS]:
            self.assertIn(text, main_text)
        self.assertIn("<td>cell</td>", main_text)
        notes = "".join(support.one(root, "section", "footnotes").itertext())
        self.assertIn("<a href=\"#fn-1\" onmouseover=\"alert(13)\">x</a>", notes)

    def test_a_file_name_that_titles_the_page_stays_text(self):
        name = "\"><script>alert(1)<!-- & x"
        doc = support.programs.build_document(self.folder, name, "Some text.\n")
        got, root = convert(doc)
        self.assert_page(got, root)
        self.assertIn(name, "".join(support.one(root, "title").itertext()))


# Malformed documents: what stood before the fault is in the page, every
# element opened is closed, and a last paragraph says where it stopped.
MALFORMED = [
    ("inside_bold", "A {BOLD}bold word and then \\x7F\\x05"),
    ("inside_footnote", "Text{FOOTNOTE 0 0 0 0 0}a note cut off\\x7F\\x1A0 0"),
    ("inside_table", "{TABLE 3 0 0 0 0}a\tb\nc\td\\x7F\\x72"),
    ("inside_header", "{HEADBOTH 1 0 0 0 0}a {ITALIC}head\\x7F\\x41 1 0"),
]


class Malformed(PageChecks):
    def setUp(self):
        self.folder = support.temp_folder(self)

    def test_a_malformed_document_ends_its_page_with_where_it_stopped(self):
        for name, source in MALFORMED:
            with self.subTest(document=name):
                doc = support.programs.build_document(self.folder, name, source)
                messages, status = support.programs.show_messages(doc)
                self.assertEqual(status, 1)
                got, root = convert(doc)
                self.assert_page(got, root, ok=False)
                said = support.diagnostics(got.stderr)
                self.assertEqual([(n, m) for n, _, m in said], [(doc, m) for m in messages])
                offset = said[-1][1]
                self.assertLessEqual(offset, os.path.getsize(doc))
                main = support.one(root, "main")
                last = [e for e in main.iter() if support.is_element(e)][-1]
                self.assertEqual((last.tag, last.get("class")), ("p", "seqconv-stopped"))
                self.assertEqual(support.text_of(last),
                                 f"The conversion stopped here: {messages[-1]} (byte {offset}).")

    def test_the_fault_of_a_cut_mark_is_at_its_escape_byte(self):
        doc = support.programs.build_document(self.folder, "cut", MALFORMED[0][1])
        got, root = convert(doc)
        self.assertEqual(support.diagnostics(got.stderr),
                         [(doc, os.path.getsize(doc) - 2, "Missing Trailing Escape : BOLD")])
        self.assertEqual([support.text_of(e) for e in root.iter("strong")], ["bold word and then"])

    def test_blocks_nested_in_a_header_warn_and_stay_well_nested(self):
        source = ("{HEADBOTH 1 0 0 0 0}Head{FOOTNOTE 0 0 0 0 0}a note{FOOTNOTE 0 0 0 0 0} "
                  "line{HEADBOTH 1 0 0 0 0}\nBody text.\n")
        doc = support.programs.build_document(self.folder, "nested", source)
        messages, status = support.programs.show_messages(doc)
        self.assertEqual(status, 0)
        self.assertIn("Nested environments", messages)
        got, root = convert(doc)
        self.assert_page(got, root)
        said = support.diagnostics(got.stderr)
        self.assertEqual([(n, m) for n, _, m in said], [(doc, m) for m in messages])
        with open(doc, "rb") as f:
            data = f.read()
        footnotes = {m.start() for m in re.finditer(b"\x7f\x1a", data)}
        self.assertLessEqual({offset for _, offset, _ in said}, footnotes)
        self.assertIn("Body text.", support.text_of(support.one(root, "main")))


if __name__ == "__main__":
    support.setup(modules=[("html5lib", "python3-html5lib")])
    support.main()
