#!/usr/bin/env python3
"""Rewrites the expected html, md and text of structure_test.cpp's table
with what the structure writer writes now.

    tests/convert_unit/regenerate.py build/test/tests/convert_unit_tests

Read the difference (git diff) before keeping it: every changed line is a
change of what users get."""
import os
import re
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
source = os.path.join(here, "structure_test.cpp")
run = subprocess.run([sys.argv[1], "--gtest_filter=Cases/StructureWrites.*"],
                     env=dict(os.environ, SEQCONV_REGENERATE="1"), capture_output=True, text=True)
written = dict(re.findall(r"^<<<row ([^\n]*)\n(.*?)^>>>row$", run.stdout, re.M | re.S))

lines = open(source).read().split("\n")
out, what, skipping = [], None, False
for line in lines:
    m = re.match(r'Case\{\.what = "(.*)",$', line)
    if m:
        what = m.group(1).replace('\\"', '"')
    if what is not None and line.startswith("    .html = "):
        out.append(written.pop(what).rstrip("\n"))
        skipping = True
        continue
    if skipping and re.match(r"^\},?$", line):
        skipping, what = False, None
    if not skipping:
        out.append(line)
open(source, "w").write("\n".join(out))
if written:
    sys.exit("no row in the table for: " + ", ".join(written))
