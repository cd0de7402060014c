#!/usr/bin/env python3
"""Tests of scripts/check-names: each bare-number form is found, named forms,
data tables, comments and tests pass, and the real tree passes."""

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "check-names")


def run(root, *files):
    return subprocess.run([sys.executable, SCRIPT, "--root", root, *files], capture_output=True, text=True)


class CheckNamesTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name

    def tearDown(self):
        self.dir.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)

    def test_each_bare_form_is_reported(self):
        lines = [
            "auto a = LoadResString(14424);",
            "LoadResStringBuf( 985u, buf, n);",
            "f->PrintHeadingById(21198);",
            "PrintIOFieldById(formatter, 21201, m_Trigg, \"\");",
            "REGISTER_OBJECT_FACTORY(DLogger, 145);",
            "if (obj->GetTypeId() == 60) return;",
            "static constexpr int KIND = 17;",
        ]
        self.write("project/Bad.cpp", "\n".join(lines) + "\n")
        result = run(self.root, "project/Bad.cpp")
        self.assertEqual(result.returncode, 1)
        reported = [line.split(":")[1] for line in result.stdout.splitlines()]
        self.assertEqual(reported, [str(n) for n in range(1, len(lines) + 1)])

    def test_named_forms_tables_and_comments_pass(self):
        self.write("project/Good.cpp",
                   "auto a = LoadResString(IDS_DATA_LOGGING);\n"
                   "f->PrintDataFieldById(IDS_DDX_SIZE, &m_Size);\n"
                   "REGISTER_OBJECT_FACTORY(DLogger, kKindLogger);\n"
                   "if (child->GetTypeId() != 0) return;\n"
                   "static constexpr int KIND = kKindLogger;\n"
                   "{DFParity::None, \"None\", 11403},\n"
                   "// LoadResString(14424) once printed this\n")
        self.assertEqual(run(self.root, "project/Good.cpp").returncode, 0)

    def test_tree_passes(self):
        result = run(ROOT)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
