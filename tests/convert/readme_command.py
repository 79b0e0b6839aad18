"""The README's command that converts the samples into HTML pages, run as
it stands there, in a folder laid out as a checkout after the README's
set-up: the samples in examples/, the converter where the set-up builds
it.  Each page it writes is the one seqconv writes for the sample."""

import os
import re
import subprocess
import unittest

import support


def readme_command():
    """The README's one command block that writes the samples' pages into build/html/."""
    with open(support.programs.readme, encoding="utf-8") as f:
        blocks = re.findall(r"^```sh\n(.*?)^```$", f.read(), re.S | re.M)
    found = [b.strip() for b in blocks if "build/html/" in b and "seqconv" in b]
    if len(found) != 1:
        raise AssertionError(f"{len(found)} command blocks in the README convert the samples into build/html/, not one")
    return found[0]


class ReadmeCommand(unittest.TestCase):
    def test_the_readme_command_writes_each_sample_as_a_page(self):
        command = readme_command()
        checkout = support.temp_folder(self)
        os.symlink(support.programs.examples, os.path.join(checkout, "examples"))
        # The converter where the README's set-up builds it.
        program = re.search(r"(build/\S*seqconv)(?=\s)", command)
        self.assertIsNotNone(program, command)
        where = os.path.join(checkout, program[1])
        os.makedirs(os.path.dirname(where))
        with open(where, "w") as f:
            f.write("#!/bin/sh\nexec %s '%s' \"$@\"\n" % (" ".join(support.programs.emulator),
                                                        support.programs.seqconv))
        os.chmod(where, 0o755)
        got = subprocess.run(["bash", "-c", command], cwd=checkout, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, timeout=120)
        self.assertEqual(got.returncode, 0, got.stderr)
        html = os.path.join(checkout, "build", "html")
        self.assertEqual(sorted(os.listdir(html)), sorted(name + ".html" for name in support.SAMPLES))
        for name in support.SAMPLES:
            with self.subTest(sample=name):
                with open(os.path.join(html, name + ".html"), "rb") as f:
                    root = support.parse_page(f.read(), name)
                direct = support.parse_page(support.programs.convert([support.programs.sample(name)]).stdout)
                self.assertEqual(support.tree_tokens([root.find("body")]), support.tree_tokens([direct.find("body")]))


if __name__ == "__main__":
    support.setup(modules=[("html5lib", "python3-html5lib")], commands=[("bash", "bash")])
    support.main()
