"""seqconv --to md rendered by cmark-gfm in its default safe mode, which
drops raw HTML, with GitHub's tables, strikethrough and footnotes, gives
the tree of the HTML page's <main> and footnotes as far as Markdown can
say it: the same words, paragraphs, headings, emphasis, strikeouts,
tables, footnotes and links.  What Markdown has nothing for (the blocks
of headers, footers and comments, centring, underline, subscript and
superscript) is raw HTML around Markdown text: its tags are dropped and
its text kept.  Text that Markdown would read as markup of its own
(headings, lists, links, emphasis, code, tables, HTML) stays text."""

import re
import subprocess
import unittest

import html_pages
import support

# Lines that Markdown reads as markup when they stand as they are, each
# a line of one paragraph and each a paragraph of its own; text with
# emphasis, links, images, code and entities in it.
MARKDOWN_LINES = [
    "# not a heading",
    "    not code",
    "* not a list",
    "1. not a list",
    "> not a quote",
    "---",
    "Setext?",
    "===",
    "~~~",
    "| not | a | table |",
    "<div onclick=\"alert(1)\">not html</div>",
    "[not a link](javascript:alert(2)) ![not an image](x.png) <https://example.invalid/> [x]: /y",
    "*not emphasis* _nor this_ **nor** `not code` \\*kept\\* &copy; &amp; &#65; trailing backslash\\",
    "+ not a list either",
    "2) nor this",
    "<!-- not a comment -->",
    "12. nor a list, 3.5 and Mr. Thomas",
    "- not an item",
    "= not a heading's underline",
    "~~not struck~~ and snake_case_name",
    "Issue #",
]

# Emphasis, strikeout and the marks Markdown has no construct for, where
# their delimiters open and close inside words, before punctuation and
# around blanks.
EMPHASIS = ("{BOLD}Bold{BOLD} at the start, in{ITALIC}side{ITALIC} a word, "
            "{ITALIC}\"quoted\"{ITALIC}, wo{BOLD}rd{BOLD}s, {BOLD} spaced {BOLD} and {BOLD}{ITALIC}both{ITALIC}{BOLD}; "
            "{STRIKEOUT}struck{STRIKEOUT}, {UNDERLINE}under{UNDERLINE}, H{SUB}2{SUB}O, "
            "x{SUPER}2{SUPER}, {BOLD}*stars*{BOLD} {ITALIC}[x]{ITALIC}\n")

# A table whose cells hold bars and marks, a later row with more cells
# than the first; footnotes of two paragraphs and of a line break.
TABLE = ("{TABLE 3 0 0 0 0}\ta | b\tc\n1\t{BOLD}2{BOLD}\n3\t4\t5\t6\n{TABLE 3 0 0 0 0}\n"
         "Noted.{FOOTNOTE 0 0 0 0 0}First part.\n\nSecond part.{FOOTNOTE 0 0 0 0 0}"
         " Again.{FOOTNOTE 0 0 0 0 0}One\n\\# two{FOOTNOTE 0 0 0 0 0}\n")


def markdown_source():
    lines = "\n".join(support.mkdoc_text(line) for line in MARKDOWN_LINES)
    paragraphs = "\n\n".join(support.mkdoc_text(line) for line in MARKDOWN_LINES)
    return (lines + "\n\n" + paragraphs + "\n\n{LEVEL1 1 0 0 0 0}*a* heading [x](y){LEVEL1 1 0 0 0 0}\n"
            "{BOLD}**bold** _in_ bold{BOLD} and {ITALIC}<em>{ITALIC}\n\n" + EMPHASIS + "\n" + TABLE)


# What Markdown cannot say, in the HTML page: these elements give way to
# what they hold (the page's frame, <main>, and the history's <details>
# among them: Markdown has no element for either).
NO_MARKDOWN = {"main", "header", "footer", "aside", "nav", "figure", "div", "u", "sub", "span", "details"}


def unwrap(parent, child):
    """child taken out of parent, its text, children and tail kept where it stood."""
    at = list(parent).index(child)
    head = child.text or ""
    if at == 0:
        parent.text = (parent.text or "") + head
    else:
        parent[at - 1].tail = (parent[at - 1].tail or "") + head
    for k, grandchild in enumerate(list(child)):
        parent.insert(at + k, grandchild)
    last = at + len(child) - 1
    tail = child.tail or ""
    if last >= at:
        parent[last].tail = (parent[last].tail or "") + tail
    elif at == 0:
        parent.text = (parent.text or "") + tail
    else:
        parent[at - 1].tail = (parent[at - 1].tail or "") + tail
    parent.remove(child)


def rewrite(root, step):
    """step(parent, child) for every element under root, the deepest first."""
    for parent in list(root.iter()):
        if support.is_element(parent):
            for child in list(parent):
                if support.is_element(child):
                    rewrite(child, step)
                    step(parent, child)
    return root


def history_list(dl):
    """A list of terms and their values as Markdown says it: an item a
    term, "Term: value" (Markdown has no list of definitions)."""
    children = [c for c in dl if support.is_element(c)]
    items = []
    for term, value in zip(children[::2], children[1::2]):
        item = dl.makeelement("li", {})
        item.text = support.text_of(term) + ": " + support.text_of(value)
        items.append(item)
    for child in children:
        dl.remove(child)
    dl.text = ""
    dl.tag = "ul"
    dl.extend(items)


def table_columns(table):
    """A table as a pipe table says it: its columns the first row's, a
    later row's further cells joined into its last with a blank."""
    rows = [r for r in table.iter("tr")]
    if not rows:
        return
    columns = len([c for c in rows[0] if support.is_element(c)])
    for row in rows[1:]:
        cells = [c for c in row if support.is_element(c)]
        if columns == 0 or len(cells) <= columns:
            continue
        last = cells[columns - 1]
        last.text = " ".join(support.text_of(c) for c in cells[columns - 1:])
        for child in list(last):
            last.remove(child)
        for extra in cells[columns:]:
            row.remove(extra)


def as_markdown_says(root):
    """The HTML page's tree as Markdown can say it."""
    def step(parent, e):
        cls = e.get("class", "")
        if e.tag == "p" and cls == "footnote-back":
            return parent.remove(e)  # the renderer links a footnote back by itself
        if e.tag == "p" and cls == "block-label":
            # a block's label: a paragraph of bold text (Markdown has no classes)
            label = e.makeelement("strong", {})
            label.text, e.text = e.text, ""
            e.append(label)
            del e.attrib["class"]
        if e.tag == "hr" and cls == "page-break":
            del e.attrib["class"]  # a thematic break has no class
        if e.tag == "dl":
            return history_list(e)
        if e.tag == "table":
            table_columns(e)
        if e.tag == "summary":
            e.tag = "p"  # the history's name, a paragraph before its list
        if e.tag == "p" and cls == "title":
            del e.attrib["class"]  # the title, a paragraph of its own
        if (e.tag in NO_MARKDOWN or e.tag == "section" and cls != "footnotes"
                or e.tag == "sup" and cls != "footnote-ref" or e.tag == "a" and e.get("href") is None):
            return unwrap(parent, e)
        if e.tag == "br" and parent.tag in ("h1", "h2", "h3", "h4"):
            e.tail = " " + (e.tail or "")
            return unwrap(parent, e)
        if e.tag == "s":
            e.tag = "del"
        if e.tag in ("thead", "tbody"):
            return unwrap(parent, e)
        if e.tag == "p" and cls in ("center", "seqconv-stopped"):
            del e.attrib["class"]
    return rewrite(root, step)


def as_rendered(root):
    """cmark-gfm's tree without what it adds of its own: a table's head and
    body, the links back from footnotes, its data- and aria- attributes."""
    def step(parent, e):
        if (e.tag == "p" and not (e.text or "").strip() and len(e) and e[0].tag == "strong"
                and e[0].text in ("If", "Otherwise")):
            return parent.remove(e)  # a condition's label, which is_note finds in the page
        for name in [n for n in e.attrib if n.startswith(("data-", "aria-"))]:
            del e.attrib[name]
        if e.tag == "a" and e.get("class") == "footnote-backref":
            return parent.remove(e)
        if e.tag in ("thead", "tbody"):
            return unwrap(parent, e)
        if e.tag == "th":
            e.tag = "td"
    return rewrite(root, step)


INLINE = {"strong", "em", "del"}


def hugged(tokens):
    """Tokens with the blanks at an emphasis's edges left out: Markdown's
    emphasis neither opens before a blank nor closes after one, so the
    converter writes them outside it."""
    out = list(tokens)
    for k, token in enumerate(out):
        if token[0] != "text":
            continue
        text = token[1]
        if k > 0 and out[k - 1][1] in INLINE:
            text = text.lstrip(" ")
        if k + 1 < len(out) and out[k + 1][1] in INLINE:
            text = text.rstrip(" ")
        out[k] = ("text", text)
    return [t for t in out if t != ("text", "")]


def render(markdown):
    """cmark-gfm in its default safe mode: raw HTML is dropped."""
    command = ["cmark-gfm", "-e", "table", "-e", "strikethrough", "-e", "footnotes"]
    got = subprocess.run(command, input=markdown, stdout=subprocess.PIPE, check=True, timeout=60)
    return got.stdout.decode("utf-8")


class Rendered(unittest.TestCase):
    maxDiff = None
    def setUp(self):
        self.folder = support.temp_folder(self)

    def documents(self):
        docs = [(name, support.programs.sample(name)) for name in support.SAMPLES]
        build = support.programs.build_document
        docs.append(("hostile", build(self.folder, "hostile", html_pages.hostile_source())))
        docs.append(("markdown", build(self.folder, "markdown", markdown_source())))
        docs.append(("malformed", build(self.folder, "malformed", html_pages.MALFORMED[0][1])))
        docs.append(("footnote_cut", build(self.folder, "footnote_cut", html_pages.MALFORMED[1][1])))
        return docs

    def test_markdown_renders_to_the_tree_of_the_html_page(self):
        for name, doc in self.documents():
            with self.subTest(document=name):
                page = support.programs.convert(["--to", "html", doc])
                markdown = support.programs.convert(["--to", "md", doc])
                self.assertEqual(markdown.returncode, page.returncode, markdown.stderr)
                self.assertEqual(markdown.stderr, page.stderr)
                root = support.without_notes(support.parse_page(page.stdout, doc))
                # The title block, the body, the footers after it and the footnotes.
                body = as_markdown_says(root.find("body"))
                html_nodes = [e for e in body if support.is_element(e)]
                rendered = support.parse_fragment(render(markdown.stdout), "cmark-gfm's rendering")
                rendered = as_rendered(support.without_notes(rendered))
                want = hugged(support.tree_tokens(html_nodes))
                got = hugged(support.tree_tokens([e for e in rendered if support.is_element(e)]))
                self.assertEqual(got, want, "\n--- markdown\n" + markdown.stdout.decode("utf-8"))
                self.assertEqual(support.foreign_markup(rendered), [])

    def test_markdown_text_stays_text(self):
        doc = support.programs.build_document(self.folder, "markdown", markdown_source())
        rendered = support.parse_fragment(render(support.programs.convert(["--to", "md", doc]).stdout))
        text = "".join(rendered.itertext())
        for line in MARKDOWN_LINES:
            self.assertIn(line.strip(), text)
        tags = {e.tag for e in rendered.iter() if support.is_element(e) and e is not rendered}
        self.assertEqual(tags - {"p", "br", "h1", "strong", "em", "del", "table", "thead", "tbody", "tr", "th",
                                 "td", "sup", "a", "section", "ol", "li"}, set())

    def test_markdown_escapes_only_syntax(self):
        # A full stop, a hash or a bar in the running text is no syntax:
        # it stands as it is; a line's leading digits and full stop are.
        doc = support.programs.build_document(self.folder, "markdown", markdown_source())
        markdown = support.programs.convert(["--to", "md", doc]).stdout.decode("utf-8")
        for plain in ["3.5 and Mr. Thomas", "Issue #", "a \\| b", "12\\. nor a list", "\\- not an item",
                      "\\~\\~not struck\\~\\~ and snake\\_case\\_name"]:
            self.assertIn(plain, markdown)
        self.assertNotIn("<strong>", markdown)
        self.assertNotIn("<em>", markdown.replace("\\<em>", ""))

    def test_tabbed_lines_and_an_empty_head_cell_are_tables(self):
        # A paragraph whose lines hold as many tabs each is a pipe table of
        # their columns; a table's head cell left empty keeps its column.
        doc = support.programs.build_document(
            self.folder, "tabbed", "Item\tPer ream\nBond\t4.20\n\n"
            "{TABLE 3 0 0 0 0}Product\t\tUnits\nBond paper\t1,240\n{TABLE 3 0 0 0 0}\n")
        rendered = support.parse_fragment(render(support.programs.convert(["--to", "md", doc]).stdout))
        tables = [[[support.text_of(c) for c in tr if support.is_element(c)] for tr in t.iter("tr")]
                  for t in rendered.iter("table")]
        self.assertEqual(tables, [[["Item", "Per ream"], ["Bond", "4.20"]],
                                  [["Product", "", "Units"], ["Bond paper", "", "1,240"]]])

    def test_safe_rendering_keeps_every_word(self):
        # Nothing that holds text is dropped as raw HTML.
        for name, doc in self.documents():
            with self.subTest(document=name):
                page = support.without_notes(
                    support.parse_page(support.programs.convert(["--to", "html", doc]).stdout, doc))
                markdown = support.programs.convert(["--to", "md", doc]).stdout
                rendered = support.parse_fragment(render(markdown))
                want = support.words_of(as_markdown_says(page.find("body")))
                got = support.words_of(as_rendered(support.without_notes(rendered)))
                self.assertEqual(got, want, "\n--- markdown\n" + markdown.decode("utf-8"))


if __name__ == "__main__":
    support.setup(modules=[("html5lib", "python3-html5lib")], commands=[("cmark-gfm", "cmark-gfm")])
    support.main()
