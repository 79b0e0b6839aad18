"""The letter's HTML page as a browser shows it: opened in headless
chromium, from a copy with a script of the test's own appended that
writes what the browser rendered (document.body.innerText, the title,
the centred lines' alignment, the bold words' weight) into an element,
and printed with --dump-dom.  Its words are those of seqconv --to text,
in order, and the DOM the browser built is the tree html5lib builds.
chromium is found on PATH, or named by the environment variable CHROMIUM;
without it the browser's test skips."""

import json
import os
import subprocess
import unittest

import support

PROBE_ID = "seqconv-test-probe"
PROBE = """
<script>
(function () {
  function each(selector, get) {
    return Array.prototype.map.call(document.querySelectorAll(selector), get);
  }
  var found = {
    title: document.title,
    // The page's text but the title block of its history, which the
    // text writes as labelled lines of its own.
    text: Array.from(document.body.children).filter(function (e) {
      return e.tagName != "SCRIPT" && !(e.tagName == "HEADER" && e.classList.contains("document"));
    }).map(function (e) { return e.innerText; }).join(" "),
    centred: each("main p.center", function (e) { return getComputedStyle(e).textAlign; }),
    bold: each("main strong", function (e) { return getComputedStyle(e).fontWeight; })
  };
  var out = document.createElement("pre");
  out.id = "%s";
  out.textContent = JSON.stringify(found);
  document.body.appendChild(out);
})();
</script>
""" % PROBE_ID


def chromium():
    named = os.environ.get("CHROMIUM")
    if named:
        return named
    return support.need_command("chromium", "chromium")


def headless(folder):
    """chromium's command line, headless and offline, with a profile in `folder`."""
    profile = os.path.join(folder, "profile")
    os.makedirs(profile, exist_ok=True)
    command = [chromium(), "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--user-data-dir=" + profile]
    if os.geteuid() == 0:
        command.append("--no-sandbox")  # chromium runs no sandbox for root
    return command


def dump_dom(page, folder):
    """The DOM chromium builds from the page, after its load."""
    # Its complaints on standard error (no D-Bus here, ...) are no failure.
    got = subprocess.run(headless(folder) + ["--dump-dom", "file://" + page], stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, timeout=180)
    if got.returncode != 0 or not got.stdout:
        raise AssertionError(f"chromium failed ({got.returncode}): {got.stderr.decode(errors='replace')}")
    return got.stdout.decode("utf-8")


def without_soft_hyphens(text):
    # A soft hyphen may stand as U+00AD, which no reader sees unless the
    # line breaks there, or as nothing at all.
    return text.replace("\u00ad", "")


class Browser(unittest.TestCase):
    def setUp(self):
        self.folder = support.temp_folder(self)

    def test_the_letter_renders_the_words_of_its_text_in_their_order(self):
        letter = support.programs.sample("letter")
        page = support.programs.convert(["--to", "html", letter])
        self.assertEqual(page.returncode, 0, page.stderr)
        copy = os.path.join(self.folder, "letter.html")
        with open(copy, "wb") as f:
            f.write(page.stdout + PROBE.encode("utf-8"))
        dom = support.html5lib_parser()
        dom.strict = False  # chromium's serialisation, not the converter's
        rendered = dom.parse(dump_dom(copy, self.folder))
        probe = [e for e in rendered.iter("pre") if e.get("id") == PROBE_ID]
        self.assertEqual(len(probe), 1, "the test's script did not run")
        found = json.loads("".join(probe[0].itertext()))

        text = support.programs.convert(["--to", "text", letter])
        self.assertEqual(text.returncode, 0, text.stderr)
        # The text's title block: labelled lines up to the first empty one.
        lines = text.stdout.decode("utf-8").split("\n")
        while lines and lines[0].strip():
            lines.pop(0)
        self.assertEqual(without_soft_hyphens(found["text"]).split(), without_soft_hyphens("\n".join(lines)).split())
        self.assertEqual(found["title"], "Order of March 9")
        self.assertEqual(found["centred"], ["center", "center"])
        self.assertEqual(len(found["bold"]), 2)
        for weight in found["bold"]:
            self.assertGreaterEqual(int(weight), 600)

        # The browser's tree of <main> is the one html5lib builds from the page.
        ours = support.one(support.parse_page(page.stdout), "main")
        self.assertEqual(support.tree_tokens([support.one(rendered, "main")]), support.tree_tokens([ours]))
        self.assertEqual(support.text_of(support.one(rendered, "title")), "Order of March 9")


if __name__ == "__main__":
    support.setup(modules=[("html5lib", "python3-html5lib")])
    chromium()
    support.main()
