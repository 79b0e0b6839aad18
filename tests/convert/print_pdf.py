"""The HTML page as a browser prints it: headless chromium prints the
page to PDF (--print-to-pdf) and poppler's pdfinfo counts its pages,
which are the document's hard page breaks plus one, on the samples and
on a document of three short pages.  chromium is found as browser.py
finds it; without it or pdfinfo the test skips."""

import os
import re
import subprocess
import unittest

import browser
import support


def printed_pages(page, folder):
    """The number of pages chromium prints the HTML file `page` on."""
    pdf = os.path.join(folder, "page.pdf")
    command = browser.headless(folder) + ["--no-pdf-header-footer", "--print-to-pdf=" + pdf, "file://" + page]
    got = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=180)
    if got.returncode != 0 or not os.path.exists(pdf):
        raise AssertionError(f"chromium printed nothing ({got.returncode}): {got.stderr.decode(errors='replace')}")
    info = subprocess.run(["pdfinfo", pdf], stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True)
    pages = re.search(r"^Pages:\s+(\d+)$", info.stdout.decode(), re.M)
    if not pages:
        raise AssertionError("pdfinfo gave no page count: " + info.stdout.decode(errors="replace"))
    os.remove(pdf)
    return int(pages[1])


class PrintedPages(unittest.TestCase):
    def setUp(self):
        self.folder = support.temp_folder(self)

    def pages_of(self, doc):
        got = support.programs.convert(["--to", "html", doc])
        self.assertEqual(got.returncode, 0, got.stderr)
        page = os.path.join(self.folder, "page.html")
        with open(page, "wb") as f:
            f.write(got.stdout)
        breaks = got.stdout.count(b'<hr class="page-break">')
        return breaks, printed_pages(page, self.folder)

    def test_each_hard_page_break_begins_a_printed_page(self):
        three = support.programs.build_document(
            self.folder, "three", "one\n{HARDPAGE 2 66 54 1}two\n{HARDPAGE 2 66 54 1}three\n")
        cases = [("three short pages", three, 2)] + [
            (name, support.programs.sample(name), None) for name in ("letter", "report", "formletter", "rulers")]
        for what, doc, breaks_wanted in cases:
            with self.subTest(what):
                breaks, pages = self.pages_of(doc)
                if breaks_wanted is not None:
                    self.assertEqual(breaks, breaks_wanted)
                self.assertEqual(pages, breaks + 1)


if __name__ == "__main__":
    support.setup()
    browser.chromium()
    support.need_command("pdfinfo", "poppler-utils")
    support.main()
