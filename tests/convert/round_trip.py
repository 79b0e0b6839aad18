"""The words of every sample in every format, once the markup is taken
off (HTML through html5lib, Markdown through cmark-gfm and html5lib, text as
it is, JSON Lines by joining its text events), are the words of the text
that seqshow -s lists, each as often; in the same order, but for the
bodies of footnotes, headers and footers, which the converter may move
and which are taken out of both sides for the order.  In the JSON Lines
a sequence that opens or closes a block ends a word, as a reader of the
events sees.

seqshow -s writes the text alone; the full listing shows where each
sequence stood, and from it the reference learns what -s cannot show:
where the blocks are, and the two places where the converter ends a word
that -s runs on:

- a soft space (SOFTSPACE, "[SOFTSPACE n DOTS]" in the listing): -s
  writes nothing for it, the converter a blank;
- a block sequence (a header, footer, footnote, comment, heading,
  appendix, contents, figure or table at either end of its block): -s
  writes nothing, and the text on either side runs on ("productProduct"
  in the report, a heading and the table after it); the converter ends
  the block, and a reader sees two words.

The reference is split at those places, and nowhere else.  The converter's
own additions are taken off before the words are compared: the footnote
references' numbers ("[N]" in text), the numbers before the footnote
bodies, and the paragraph that says where a malformed document stopped."""

import collections
import json
import re
import subprocess
import unittest

import support

BLOCK = re.compile(r"(?P<kind>FOOTNOTE|(EVEN |ODD )?(HEADER|FOOTER)|COMMENT|LEVEL-[1-4]|APPENDIX|CONTENTS SUMMARY|"
                   r"FIGURE|TABLE)( #[0-9]+)? \(-?[0-9]+( -?[0-9]+){4}\)")
MOVABLE = re.compile(r"FOOTNOTE|(EVEN |ODD )?(HEADER|FOOTER)")
SOFTSPACE = re.compile(r"SOFTSPACE [0-9]+ DOTS")
# The indents, which the converter keeps as a tab stop between two words.
INDENT = re.compile(r"T[IBOHP]")
# A description in the full listing: the ruler's (its images between two
# copies of "[RULER LINE]"), or any other, which holds no bracket.
DESCRIPTION = re.compile(r"\[RULER LINE\]\n[^\n]*\n[^\n]*\n\n\[RULER LINE\]|\[(?P<text>[^\[\]]*)\]")


class Reference:
    """The words of seqshow -s, split where the converter ends a word, and
    the runs of words of each footnote, header and footer body."""

    def __init__(self, name):
        plain = support.programs.listing(name, "-s")
        full = support.programs.listing(name)
        text, marks = [], []  # the listing's text, and each description at its place in it
        at = 0
        for match in DESCRIPTION.finditer(full):
            text.append(full[at:match.start()])
            marks.append((sum(map(len, text)), match["text"] or ""))
            at = match.end()
        text.append(full[at:])
        text = "".join(text)
        # Each character of -s that is not white space is the next of the
        # same in the listing's text.  White space may stand on one side
        # alone: the line ends the listing puts around a description of a
        # line of its own, and the blank or line end that -s writes for a
        # sequence whose description stands in the listing in its place
        # (NONBREAK's "[W]", SOFTLINE's "[SL]").
        plain_at = []  # for each character of the listing's text, where -s stood when it was passed
        i = 0
        for c in text:
            while i < len(plain) and plain[i] != c and plain[i].isspace():
                i += 1
            plain_at.append(i)
            if i < len(plain) and plain[i] == c:
                i += 1
            else:
                assert c.isspace(), f"{name}: the listing's text holds {c!r} where -s has {plain[i:i + 20]!r}"
        assert plain[i:].strip() == "", f"{name}: -s goes on after the listing's text: {plain[i:]!r}"

        def place(listing_at):  # where in -s a description stands
            return plain_at[listing_at] if listing_at < len(plain_at) else len(plain)

        splits = []
        open_at = {}
        self.moved = []  # (start, end) in -s of each footnote, header and footer body
        for listing_at, description in marks:
            block = BLOCK.fullmatch(description)
            if SOFTSPACE.fullmatch(description) or INDENT.fullmatch(description) or block:
                splits.append(place(listing_at))
            if block and MOVABLE.fullmatch(block["kind"]):
                kind = block["kind"]
                if kind in open_at:
                    self.moved.append((open_at.pop(kind), place(listing_at)))
                else:
                    open_at[kind] = place(listing_at)
        assert not open_at, f"{name}: blocks left open: {open_at}"
        self.plain = plain
        self.splits = splits

    def words(self, keep_moved=True):
        cut = set(self.splits)
        moved = [range(start, end) for start, end in self.moved]
        out = []
        for i, c in enumerate(self.plain):
            if i in cut:
                out.append(" ")
            if keep_moved or not any(i in r for r in moved):
                out.append(c)
        return "".join(out).split()

    def moved_runs(self):
        """The words of each moved body, as the reference has them."""
        runs = []
        for start, end in self.moved:
            inside = [s - start for s in self.splits if start <= s < end]
            body = self.plain[start:end]
            for s in reversed(inside):
                body = body[:s] + " " + body[s:]
            runs.append(body.split())
        return runs


def without_soft_hyphens(words):
    # A soft hyphen may stand as U+00AD, which no reader sees unless the
    # line breaks there, or as nothing at all.
    return [w.replace("\u00ad", "") for w in words if w.replace("\u00ad", "")]


def remove_run(words, run, what):
    """words without the first run of run in it, which must be there."""
    for i in range(len(words) - len(run) + 1):
        if words[i:i + len(run)] == run:
            return words[:i] + words[i + len(run):]
    raise AssertionError(f"{what}: the words {run} are not in {words}")


def page_words(root):
    """A page's words, the converter's additions left out, and its words
    without the moved bodies."""
    notes = root.iter("section")
    back = {a for section in notes if section.get("class") == "footnotes" for a in section.iter("a")}

    parents = {child: parent for parent in root.iter() for child in parent}

    def added(e):
        return (e in back or (e.tag == "sup" and e.get("class") == "footnote-ref")
                or (e.tag == "p" and e.get("class") == "seqconv-stopped")
                or support.is_note(e, parents.get(e))
                or (e.tag == "a" and e.get("href", "").startswith("#mark-"))
                or (e.tag == "section" and e.get("class") == "index")
                # The converter's labels of headers, footers and comments,
                # its title block of the history, and the notes' back-links.
                or (e.tag == "p" and e.get("class") in ("block-label", "footnote-back"))
                or (e.tag == "header" and e.get("class") == "document"))

    def moved(e):
        return added(e) or e.tag in ("header", "footer") or (e.tag == "section" and e.get("class") == "footnotes")

    return support.words_of(root, drop=added), support.words_of(root, drop=moved)


class RoundTrip(unittest.TestCase):
    def html_words(self, doc, reference):
        got = support.programs.convert(["--to", "html", doc])
        body = support.parse_page(got.stdout, doc).find("body")
        return page_words(body)

    def md_words(self, doc, reference):
        markdown = support.programs.convert(["--to", "md", doc]).stdout
        # GitHub-flavoured, as the converter writes it: pipe tables,
        # strikeouts and footnotes; the blocks' raw tags kept.
        command = ["cmark-gfm", "--unsafe", "-e", "table", "-e", "strikethrough", "-e", "footnotes"]
        rendered = subprocess.run(command, input=markdown, stdout=subprocess.PIPE, check=True)
        root = support.parse_fragment(rendered.stdout.decode("utf-8"))
        # A block's label is its first paragraph, of bold text alone: the
        # converter's words, as the page's labels are.
        for block in root.iter():
            if support.is_element(block) and block.tag in ("header", "footer", "aside") and len(block):
                first = block[0]
                if (first.tag == "p" and not (first.text or "").strip() and len(first) == 1
                        and first[0].tag == "strong" and not (first[0].tail or "").strip()):
                    first.set("class", "block-label")
        return page_words(root)

    def text_words(self, doc, reference):
        text = support.programs.convert(["--to", "text", doc]).stdout.decode("utf-8")
        # The index after the last paragraph, under a line "Index".
        if "\n\nIndex\n\n" in text:
            text = text[:text.rindex("\n\nIndex\n\n") + 1]
        lines = text.splitlines()
        # The history's title block at the top: labelled lines, then an
        # empty line.
        head = ("Title", "Author", "Operator", "Created", "Last modified", "File id", "Release", "Keystrokes",
                "Distribution", "Keywords", "Comment")
        if lines and lines[0].split(":")[0] in head:
            while lines and lines[0].strip():
                lines.pop(0)
        if lines and re.fullmatch(r"\[The conversion stopped here: .*\]", lines[-1]):
            lines.pop()
        # The footnote bodies at the end, each line "[N] text".
        bodies = []
        while lines and re.match(r"\[[0-9]+\] ", lines[-1]):
            bodies.insert(0, re.sub(r"^\[[0-9]+\] ", "", lines.pop()))
        while lines and not lines[-1].strip():
            lines.pop()
        # The references, "[N]" where each footnote stood.
        # The notes of merge print and the page references are the
        # converter's own words in brackets; so are the references, "[N]"
        # where each footnote stood.
        body = re.sub(r"\[[^\[\]\n]*\]", " ", "\n".join(lines))
        every = body.split() + " ".join(bodies).split()
        ordered = body.split()
        notes = [b.split() for b in bodies]
        for run in reference.moved_runs():
            if run not in notes:  # a header or a footer: where it stood
                ordered = remove_run(ordered, run, doc)
        return every, ordered

    def jsonl_words(self, doc, reference):
        lines = support.programs.convert(["--to", "jsonl", doc]).stdout.decode("utf-8").splitlines()
        events = [json.loads(line) for line in lines]
        # A block's either end is a word's end, as the events say where it
        # stands, and so is an indent.
        def apart(e):
            return e.get("block", "none") != "none" or e.get("role", "").endswith(("_indent", "_undent"))

        every = "".join(e["text"] if e["type"] == "text" else " " if apart(e) else "" for e in events).split()
        ordered = every
        for run in reference.moved_runs():
            ordered = remove_run(ordered, run, doc)
        return every, ordered

    def test_every_format_holds_the_words_of_seqshow_s(self):
        for name in support.SAMPLES:
            reference = Reference(name)
            want_every = reference.words()
            want_ordered = reference.words(keep_moved=False)
            for form in ("html", "md", "text", "jsonl"):
                with self.subTest(sample=name, format=form):
                    every, ordered = getattr(self, form + "_words")(support.programs.sample(name), reference)
                    every, ordered = without_soft_hyphens(every), without_soft_hyphens(ordered)
                    self.assertEqual(collections.Counter(every), collections.Counter(want_every),
                                     f"\ngot  {every}\nwant {want_every}")
                    self.assertEqual(ordered, want_ordered)


if __name__ == "__main__":
    support.setup(modules=[("html5lib", "python3-html5lib")], commands=[("cmark-gfm", "cmark-gfm")])
    support.main()
