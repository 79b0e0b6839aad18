"""What the converter's tests share: the programs ctest hands them, the
skip, documents built with mkdoc, pages parsed with html5lib's strict
parser, and the readers' views of a page (its element tree, its words).

Every script is run by ctest as

    SCRIPT --seqconv PATH --seqshow PATH --mkdoc PATH --examples DIR
           --schema FILE --readme FILE [--emulator PATH]

with the built programs (the emulator of a cross build before each), and
exits 77, skipped, when seqconv is not built in this tree or a tool it
needs is missing; the reason is printed on a line beginning "SKIPPED:".
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

SKIP_RETURN_CODE = 77
SAMPLES = ("letter", "report", "formletter", "rulers")

# The elements the converter writes inside a paragraph; every other one
# stands as a block, and ends a word where it opens and closes.
INLINE = frozenset({"em", "strong", "u", "sub", "sup", "s", "a", "span"})

# The attributes the converter gives its own elements, and nothing else.
OWN_ATTRIBUTES = frozenset({"class", "id", "href", "value", "charset", "name", "content"})
# The one style a page writes in its body: the column a tab's text is placed at.
OWN_STYLE = re.compile(r"left:[0-9]+ch")
OWN_LINK = re.compile(r"#fn(ref)?-[1-9][0-9]*|#mark-[A-Za-z0-9_-]+|#ix-[1-9][0-9]*")

programs = None


def skip(reason):
    print("SKIPPED: " + reason)
    sys.exit(SKIP_RETURN_CODE)


class Programs:
    """The built programs, each started through the emulator of a cross build."""

    def __init__(self, args):
        self.emulator = [args.emulator] if args.emulator else []
        self.seqconv = args.seqconv
        self.seqshow = args.seqshow
        self.mkdoc = args.mkdoc
        self.examples = args.examples
        self.schema = args.schema
        self.readme = args.readme

    def run(self, program, args, stdin=None, check=False, cwd=None):
        return subprocess.run(self.emulator + [program] + list(args), input=stdin,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              check=check, cwd=cwd, timeout=120)

    def convert(self, args, stdin=None):
        return self.run(self.seqconv, args, stdin)

    def sample(self, name):
        return os.path.join(self.examples, name)

    def listing(self, name, *options):
        """seqshow's listing of a sample, or of the document at a path (seqshow
        reads standard input), as text with its line ends as line feeds."""
        path = name if os.sep in name else self.sample(name)
        with open(path, "rb") as doc:
            got = subprocess.run(self.emulator + [self.seqshow] + list(options), stdin=doc,
                                 stdout=subprocess.PIPE, check=True, timeout=120)
        return got.stdout.decode("cp437").replace("\r\n", "\n")

    def show_messages(self, path):
        """seqshow's messages on a document, each without its bell and line ends, and its exit status."""
        with open(path, "rb") as doc:
            got = subprocess.run(self.emulator + [self.seqshow, "-s", "-t"], stdin=doc, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, timeout=120)
        lines = got.stderr.decode("cp437").replace("\a", "").replace("\r", "").split("\n")
        return [line for line in lines if line], got.returncode

    def build_document(self, folder, name, source):
        """A document built by mkdoc from its description (examples/mkdoc.cpp's notation)."""
        src = os.path.join(folder, name + ".src")
        with open(src, "w", encoding="latin-1") as out:
            out.write(source)
        doc = os.path.join(folder, name)
        self.run(self.mkdoc, [src, "-o", doc], check=True)
        return doc


def mkdoc_text(text):
    """Text as mkdoc's notation writes it: its backslashes, braces, tildes
    and number signs (a comment at a line's start) each escaped."""
    return re.sub(r"([\\{}~#])", r"\\\1", text)


def setup(modules=(), commands=()):
    """Reads the programs from the command line; skips without seqconv, or
    without a module or command the script needs, each given with the
    Debian package that has it."""
    global programs
    parser = argparse.ArgumentParser()
    for option in ("seqconv", "seqshow", "mkdoc", "examples", "schema", "readme", "emulator"):
        parser.add_argument("--" + option, default="")
    args = parser.parse_args()
    if not args.seqconv or not os.path.exists(args.seqconv):
        skip("seqconv is not built in this tree: the build has no target seqconv")
    for module, package in modules:
        need_module(module, package)
    for command, package in commands:
        need_command(command, package)
    programs = Programs(args)
    return programs


def need_module(name, package):
    try:
        return __import__(name)
    except ImportError:
        skip(f"{sys.executable} has no module {name} (apt-get install {package})")


def need_command(name, package):
    path = shutil.which(name)
    if not path:
        skip(f"no {name} on PATH (apt-get install {package})")
    return path


def main():
    """Runs the script's test cases; exit 0 when all pass, 1 otherwise."""
    result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)


def temp_folder(case):
    """A folder removed when the test case ends."""
    folder = tempfile.mkdtemp(prefix="seqconv-test.")
    case.addCleanup(shutil.rmtree, folder, ignore_errors=True)
    return folder


# ---------------------------------------------------------------------------
# Pages

DIAGNOSTIC = re.compile(r"seqconv: (?P<name>.*): byte (?P<offset>[0-9]+): (?P<message>.*)")


def diagnostics(stderr):
    """seqconv's diagnostics, one a line, each as (name, offset, message); a line
    of another form fails."""
    found = []
    for line in stderr.decode("utf-8").splitlines():
        match = DIAGNOSTIC.fullmatch(line)
        if not match:
            raise AssertionError(f"a diagnostic not of the form 'seqconv: NAME: byte OFFSET: MESSAGE': {line!r}")
        found.append((match["name"], int(match["offset"]), match["message"]))
    return found


def html5lib_parser():
    import html5lib
    return html5lib.HTMLParser(strict=True, namespaceHTMLElements=False,
                               tree=html5lib.getTreeBuilder("etree"))


def parse_page(data, what="the page"):
    """A whole page, which must be UTF-8 and parse without a single error."""
    text = data.decode("utf-8")
    parser = html5lib_parser()
    try:
        return parser.parse(text)
    except Exception as error:  # html5lib's ParseError, with where it arose
        raise AssertionError(f"{what} does not parse strictly: {error} {parser.errors}\n{text}") from None


def parse_fragment(text, what="the fragment"):
    """Markup that stands inside <body>, parsed as strictly; its children in a <div>."""
    parser = html5lib_parser()
    try:
        return parser.parseFragment(text, container="div")
    except Exception as error:
        raise AssertionError(f"{what} does not parse strictly: {error} {parser.errors}\n{text}") from None


def is_element(node):
    return isinstance(node.tag, str)  # comments have a function for a tag


def elements(root, tag, cls=None):
    return [e for e in root.iter(tag) if cls is None or e.get("class") == cls]


def one(root, tag, cls=None):
    found = elements(root, tag, cls)
    if len(found) != 1:
        raise AssertionError(f"{len(found)} elements <{tag}> of class {cls!r}, not one")
    return found[0]


def squeeze(text):
    """HTML's white space (ASCII only: a non-breaking space stays) as single blanks."""
    return re.sub(r"[ \t\n\f\r]+", " ", text).strip(" ")


def text_of(node):
    """The text of an element, its white space squeezed to single blanks."""
    return squeeze("".join(node.itertext()))


def words_of(node, drop=lambda element: False):
    """The words of an element as a reader sees them: a block element or a
    line break ends a word, an inline element does not.  Elements that
    drop() picks are left out, with all they hold."""
    parts = []

    def walk(e):
        if is_element(e) and not drop(e):
            block = e.tag not in INLINE
            if block:
                parts.append(" ")
            parts.append(e.text or "")
            for child in e:
                walk(child)
            if block:
                parts.append(" ")
        parts.append(e.tail or "")

    parts.append(node.text or "")
    for child in node:
        walk(child)
    return "".join(parts).split()


def is_note(e, parent):
    """What the converter adds to say how a document is printed: its merge
    notes (a block quote in Markdown) and the label of a condition's
    alternative, the first paragraph of the alternative's block."""
    if e.tag in ("aside", "span") and e.get("class") == "merge" or e.tag == "blockquote":
        return True
    return (e.tag == "p" and parent is not None and parent.get("class", "").startswith("merge-")
            and len(parent) and parent[0] is e)


def without_notes(root):
    """root with every note of is_note taken out, its tail kept."""
    for parent in list(root.iter()):
        if not is_element(parent):
            continue
        # The notes found before any is taken out: a label's paragraph is
        # its block's first, and the paragraph after it becomes the first.
        for child in [c for c in parent if is_element(c) and is_note(c, parent)]:
            tail = child.tail or ""
            at = list(parent).index(child)
            if at == 0:
                parent.text = (parent.text or "") + tail
            else:
                prev = parent[at - 1]
                prev.tail = (prev.tail or "") + tail
            parent.remove(child)
    return root


def tree_tokens(nodes):
    """The element tree under nodes as a list of tokens: ("<", name, class),
    ("text", words) and (">", name), white space squeezed and left out
    where a block opens or closes, or at a line break, where a reader sees
    none."""
    raw = []

    def walk(e):
        if is_element(e):
            raw.append(("<", e.tag, e.get("class", "")))
            raw.append(("text", e.text or ""))
            for child in e:
                walk(child)
            raw.append((">", e.tag))
        raw.append(("text", e.tail or ""))

    for node in nodes:
        walk(node)
        raw[-1] = ("text", "")  # the tail after the last node is not the tree's
    merged = []
    for token in raw:
        if token[0] == "text" and merged and merged[-1][0] == "text":
            merged[-1] = ("text", merged[-1][1] + token[1])
        else:
            merged.append(token)

    def boundary(token):
        return token[0] != "text" and (token[1] not in INLINE or token[1] == "br")

    out = []
    for i, token in enumerate(merged):
        if token[0] != "text":
            out.append(token)
            continue
        text = re.sub(r"\s+", " ", token[1])
        if i == 0 or boundary(merged[i - 1]):
            text = text.lstrip()
        if i + 1 == len(merged) or boundary(merged[i + 1]):
            text = text.rstrip()
        if text:
            out.append(("text", text))
    return out


def foreign_markup(root):
    """What in a parsed page is not the converter's own: elements a page of
    it never holds, attributes beyond its own, links other than to its
    footnotes and back."""
    found = []
    head = root.find("head")
    in_head = set(head.iter()) if head is not None else set()
    for e in root.iter():
        if not is_element(e):
            continue
        if e.tag in ("script", "iframe", "object", "embed", "img", "link", "base", "form", "input",
                     "svg", "math", "style") and not (e.tag == "style" and e in in_head):
            found.append(f"element <{e.tag}>")
        for name, value in e.attrib.items():
            if name == "style" and not (e.tag == "span" and e.get("class") == "tab-stop"
                                        and OWN_STYLE.fullmatch(value)):
                found.append(f"style {value!r} on <{e.tag}>")
            elif name not in OWN_ATTRIBUTES and name != "style":
                found.append(f"attribute {name}={value!r} on <{e.tag}>")
            if name == "href" and not OWN_LINK.fullmatch(value):
                found.append(f"link {value!r}")
    return found
