"""seqconv --to md rendered by cmark (the CommonMark reference renderer,
with raw HTML let through, as the converter writes its marks as inline
HTML tags) gives the tree of the HTML page's <main> and footnotes: the
same elements, classes and texts.  Text that Markdown would read as
markup of its own (headings, lists, links, emphasis, code, HTML) stays
text."""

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
]


def markdown_source():
    lines = "\n".join(support.mkdoc_text(line) for line in MARKDOWN_LINES)
    paragraphs = "\n\n".join(support.mkdoc_text(line) for line in MARKDOWN_LINES)
    return (lines + "\n\n" + paragraphs + "\n\n{LEVEL1 1 0 0 0 0}*a* heading [x](y){LEVEL1 1 0 0 0 0}\n"
            "{BOLD}**bold** _in_ bold{BOLD} and {ITALIC}<em>{ITALIC}\n")


def render(markdown):
    got = subprocess.run(["cmark", "--unsafe"], input=markdown, stdout=subprocess.PIPE, check=True, timeout=60)
    return got.stdout.decode("utf-8")


class Rendered(unittest.TestCase):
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
                body = root.find("body")
                html_nodes = [e for e in support.one(root, "main") if support.is_element(e)]
                # The footers, which the page writes after its main part, and the notes.
                html_nodes += [e for e in body if support.is_element(e) and e.tag == "footer"]
                html_nodes += support.elements(body, "section", "footnotes")
                rendered = support.without_notes(support.parse_fragment(render(markdown.stdout), "cmark's rendering"))
                want = support.tree_tokens(html_nodes)
                got = support.tree_tokens([e for e in rendered if support.is_element(e)])
                self.assertEqual(got, want, "\n--- markdown\n" + markdown.stdout.decode("utf-8"))
                self.assertEqual(support.foreign_markup(rendered), [])

    def test_markdown_text_stays_text(self):
        doc = support.programs.build_document(self.folder, "markdown", markdown_source())
        rendered = support.parse_fragment(render(support.programs.convert(["--to", "md", doc]).stdout))
        text = "".join(rendered.itertext())
        for line in MARKDOWN_LINES:
            self.assertIn(line.strip(), text)
        tags = {e.tag for e in rendered.iter() if support.is_element(e) and e is not rendered}
        self.assertEqual(tags - {"div", "p", "br", "h1", "strong", "em"}, set())


if __name__ == "__main__":
    support.setup(modules=[("html5lib", "python3-html5lib")], commands=[("cmark", "cmark")])
    support.main()
