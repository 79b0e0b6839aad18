"""seqconv's output folder read as a reader reads it: the index page
parsed by html5lib's conforming parser in strict mode, a row for each
document in the order given, each link leading to a page of the folder
that parses too, each row's title and author those of its page's head,
each sample's words those of its count report beside it, and the outcome
of each: converted, warned (a document that warns) or failed (one cut
short, one that cannot be opened).  A document whose title and name are
made to break out of the index's markup stays text there."""

import os
import re
import shutil
import unittest
import urllib.parse

import support


def cells(row):
    return {td.get("class"): td for td in row.iter("td")}


class IndexPage(unittest.TestCase):
    def setUp(self):
        self.folder = support.temp_folder(self)
        self.archive = os.path.join(self.folder, "archive")
        os.mkdir(self.archive)
        self.docs = []
        for name in support.SAMPLES:
            shutil.copy(support.programs.sample(name), os.path.join(self.archive, name))
            self.docs.append(name)
        with open(support.programs.sample("letter"), "rb") as f:
            cut = f.read()[:200]
        with open(os.path.join(self.archive, "cut.vel"), "wb") as f:
            f.write(cut)
        support.programs.build_document(
            self.archive, "nested.vel",
            "{HEADBOTH 1 0 0 0 0}Head{FOOTNOTE 0 0 0 0 0}a note{FOOTNOTE 0 0 0 0 0}{HEADBOTH 1 0 0 0 0}\nBody.\n")
        os.remove(os.path.join(self.archive, "nested.vel.src"))
        self.hostile = 'x"><img src=x onerror=alert(1)> & <b>.vel'
        support.programs.build_document(
            self.archive, self.hostile,
            "{FILE_ID OUT.VEL LASER.PDF 1}{RELEASE 3.10 }{TITLE </td><script>alert(1)</script> }"
            "{AUTHOR A&B<i> }{HISTBOT}{TOP}Two words.\n")
        os.remove(os.path.join(self.archive, self.hostile + ".src"))
        self.docs += ["cut.vel", "nested.vel", self.hostile, "missing.vel"]
        self.got = support.programs.run(support.programs.seqconv,
                                        ["-d", "pages"] + ["archive/" + d for d in self.docs], cwd=self.folder)
        self.pages = os.path.join(self.folder, "pages")
        with open(os.path.join(self.pages, "index.html"), "rb") as f:
            self.index = support.parse_page(f.read(), "the index")
        self.rows = list(support.one(self.index, "tbody").iter("tr"))

    def test_a_row_for_each_document_in_order_with_its_outcome(self):
        self.assertEqual(self.got.returncode, 1, self.got.stderr)
        names = [support.text_of(cells(r)["document"]) for r in self.rows]
        self.assertEqual(names, ["archive/" + d for d in self.docs])
        outcomes = {d: support.text_of(cells(r)["result"]) for d, r in zip(self.docs, self.rows)}
        want = {d: "converted" for d in support.SAMPLES}
        want.update({"cut.vel": "failed", "nested.vel": "warned", self.hostile: "converted", "missing.vel": "failed"})
        self.assertEqual(outcomes, want)
        self.assertEqual([r.get("class") for r in self.rows], [outcomes[d] for d in self.docs])

    def test_each_link_leads_to_a_page_of_the_folder_whose_head_the_row_repeats(self):
        linked = []
        for doc, row in zip(self.docs, self.rows):
            links = list(cells(row)["document"].iter("a"))
            if doc == "missing.vel":
                self.assertEqual(links, [])
                continue
            href = links[0].get("href")
            self.assertNotIn("/", href)
            page = urllib.parse.unquote(href)
            self.assertEqual(page, doc + ".html")
            linked.append(page)
            with open(os.path.join(self.pages, page), "rb") as f:
                root = support.parse_page(f.read(), page)
            head = root.find("head")
            title = support.text_of(support.one(head, "title"))
            authors = [m.get("content") for m in head.iter("meta") if m.get("name") == "author"]
            row_title = support.text_of(cells(row)["title"])
            self.assertEqual(row_title or doc, title, doc)  # (a page without a title has its base name)
            self.assertEqual([support.text_of(cells(row)["author"])], authors or [""], doc)
        self.assertEqual(sorted(linked + ["index.html"]), sorted(os.listdir(self.pages)))

    def test_the_samples_words_and_dates_are_their_count_reports_and_history_headers(self):
        for doc, row in zip(self.docs, self.rows):
            if doc not in support.SAMPLES:
                continue
            with open(support.programs.sample(doc) + ".count", encoding="latin-1") as f:
                words = re.search(r"Words: +([0-9]+)", f.read())[1]
            self.assertEqual(support.text_of(cells(row)["words"]), words, doc)
            for date in ("created", "modified"):
                self.assertRegex(support.text_of(cells(row)[date]), r"^([0-9]{4}-[0-9]{2}-[0-9]{2})?$")
        letter = cells(self.rows[self.docs.index("letter")])
        self.assertEqual(support.text_of(letter["created"]), "1987-03-09")
        self.assertEqual(support.text_of(letter["modified"]), "1987-03-12")

    def test_a_hostile_title_and_name_stay_text(self):
        row = cells(self.rows[self.docs.index(self.hostile)])
        self.assertEqual(support.text_of(row["title"]), "</td><script>alert(1)</script>")
        self.assertEqual(support.text_of(row["author"]), "A&B<i>")
        self.assertEqual(support.text_of(row["words"]), "2")
        self.assertEqual(list(self.index.iter("script")), [])
        self.assertEqual(list(self.index.iter("b")) + list(self.index.iter("img")), [])


if __name__ == "__main__":
    support.setup(modules=[("html5lib", "python3-html5lib")])
    support.main()
