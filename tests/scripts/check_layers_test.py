#!/usr/bin/env python3
"""Tests of scripts/check-layers: a small tree with a layer table, and the
real tree, which must pass: no include against the table, no allowance of
the table that nothing uses."""

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "check-layers")

TABLE = """\
# comment
low:
mid:      low top/Api.h
mid/ui:   low mid top
top:      low mid
tests:    *
"""


def run(root, *files):
    return subprocess.run([sys.executable, SCRIPT, "--root", root, *files], capture_output=True, text=True)


class CheckLayersTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        self.write("cmake/layers.txt", TABLE)
        self.write("low/Low.h", "#include <vector>\n")
        self.write("top/Top.h", '#include "low/Low.h"\n')
        self.write("top/Api.h", "")
        self.write("mid/ui/View.h", '#include "top/Top.h"\n')

    def tearDown(self):
        self.dir.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)

    def test_allowed_edges_pass(self):
        self.write("mid/Mid.cpp", '#include "mid/Mid.h"\n#include "Mid.h"\n#include "low/Low.h"\n#include "top/Api.h"\n'
                   '#include <string>\n#include "generated/NotInTree.h"\n')
        self.write("mid/Mid.h", "")
        self.write("tests/AnyTest.cpp", '#include "top/Top.h"\n#include "mid/ui/View.h"\n')
        result = run(self.root, "mid/Mid.cpp", "mid/Mid.h", "mid/ui/View.h", "tests/AnyTest.cpp", "top/Top.h")
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_upward_includes_fail_with_each_edge(self):
        self.write("low/Bad.cpp", '#include "low/Low.h"\n  #  include "mid/Mid.h"\n#include "../top/Top.h"\n'
                   '#include "top/NotYetWritten.h"\n')
        self.write("mid/Mid.h", "")
        self.write("mid/Also.cpp", '#include "top/Top.h"\n#include "mid/ui/View.h"\n')
        result = run(self.root, "low/Bad.cpp", "mid/Also.cpp")
        self.assertEqual(result.returncode, 1)
        self.assertIn("low/Bad.cpp:2: low may not include mid/Mid.h (mid)", result.stderr)
        self.assertIn("low/Bad.cpp:3: low may not include top/Top.h (top)", result.stderr)
        self.assertIn("low/Bad.cpp:4: low may not include top/NotYetWritten.h (top)", result.stderr)
        # A single header of a folder does not open the folder; a subfolder
        # of one's own folder with a line of its own is another folder.
        self.assertIn("mid/Also.cpp:1: mid may not include top/Top.h (top)", result.stderr)
        self.assertIn("mid/Also.cpp:2: mid may not include mid/ui/View.h (mid/ui)", result.stderr)
        self.assertIn("5 include(s)", result.stderr)

    def test_an_allowance_no_file_reaches_fails_on_the_whole_tree(self):
        # top reaches low only through mid's header, and mid/ui reaches mid
        # and low only through top's: the build needs them on the include
        # path all the same. Nothing of top reaches mid/ui, nothing of mid
        # top's header.
        self.write("cmake/layers.txt", TABLE.replace("top:      low mid", "top:      low mid mid/ui"))
        self.write("mid/Mid.h", '#include "low/Low.h"\n')
        self.write("top/Top.h", '#include "mid/Mid.h"\n')
        git = ["git", "-C", self.root, "-c", "user.name=t", "-c", "user.email=t@t"]
        subprocess.run(git + ["init", "-q"], check=True)
        subprocess.run(git + ["add", "-A"], check=True)
        result = run(self.root)
        self.assertEqual(result.returncode, 1)
        self.assertIn("cmake/layers.txt: top allows mid/ui, which none of its files reaches", result.stderr)
        self.assertIn("cmake/layers.txt: mid allows top/Api.h, which none of its files reaches", result.stderr)
        self.assertNotIn("top allows low", result.stderr)
        self.assertNotIn("mid/ui allows", result.stderr)
        self.assertIn("2 allowance(s)", result.stderr)
        # Named files are checked for their edges alone.
        self.assertEqual(run(self.root, "top/Top.h").returncode, 0)

    def test_the_tree_keeps_its_layers(self):
        result = run(ROOT)
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
    unittest.main()
