#!/usr/bin/env python3
"""Tests of scripts/install-deps against stand-ins for dpkg-query, apt-get,
sudo and id on the PATH: it installs only what dpkg does not report
installed, and fails naming a package that stays missing."""

import os
import re
import stat
import subprocess
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "install-deps")

# dpkg-query -W -f=FORMAT NAME...: one line a package the state file knows
# (its lines: name, selection, state), in the format asked for; exit 1 when
# a name is unknown, as dpkg-query does.
DPKG_QUERY = r"""#!/usr/bin/env python3
import os, sys
state = {}
with open(os.environ["FAKE_STATE"]) as f:
    for line in f:
        name, want, status = line.split()
        state[name] = (want, status)
fmt = next(a[3:] for a in sys.argv if a.startswith("-f="))
unknown = False
for name in [a for a in sys.argv[1:] if not a.startswith("-")]:
    if name not in state:
        unknown = True
        continue
    want, status = state[name]
    text = (fmt.replace("${Package}", name).replace("${db:Status-Status}", status)
            .replace("${Status}", f"{want} ok {status}").replace("\\n", "\n"))
    sys.stdout.write(text)
sys.exit(1 if unknown else 0)
"""

# apt-get: logs its arguments; an install makes each name installed unless
# the name is listed as virtual (installed under another name).
APT_GET = r"""#!/usr/bin/env python3
import os, sys
with open(os.environ["FAKE_LOG"], "a") as f:
    f.write("apt-get " + " ".join(sys.argv[1:]) + "\n")
if "install" in sys.argv:
    virtual = os.environ.get("FAKE_VIRTUAL", "").split()
    with open(os.environ["FAKE_STATE"], "a") as f:
        for name in sys.argv[sys.argv.index("install") + 1:]:
            if not name.startswith("-") and name not in virtual:
                f.write(f"{name} install installed\n")
"""

SUDO = """#!/bin/sh
echo "sudo $*" >> "$FAKE_LOG"
exec "$@"
"""

ID = """#!/bin/sh
echo 1000
"""


def listed_packages():
    with open(SCRIPT) as f:
        body = re.search(r"^packages=\((.*?)^\)", f.read(), re.S | re.M).group(1)
    return [word for line in body.splitlines() for word in line.split("#")[0].split()]


class InstallDepsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.bin = os.path.join(self.dir.name, "bin")
        os.mkdir(self.bin)
        for name, text in (("dpkg-query", DPKG_QUERY), ("apt-get", APT_GET), ("sudo", SUDO), ("id", ID)):
            path = os.path.join(self.bin, name)
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
        self.state = os.path.join(self.dir.name, "state")
        self.log = os.path.join(self.dir.name, "log")
        self.packages = listed_packages()

    def tearDown(self):
        self.dir.cleanup()

    def run_script(self, states, virtual=()):
        """Runs the script with every listed package installed but those
        given in states (name: (selection, state), or None for unknown)."""
        with open(self.state, "w") as f:
            for name in self.packages:
                entry = states.get(name, ("install", "installed"))
                if entry:
                    f.write(f"{name} {entry[0]} {entry[1]}\n")
        open(self.log, "w").close()
        env = dict(os.environ, PATH=self.bin + os.pathsep + os.environ["PATH"], FAKE_STATE=self.state,
                   FAKE_LOG=self.log, FAKE_VIRTUAL=" ".join(virtual))
        result = subprocess.run(["bash", SCRIPT], capture_output=True, text=True, env=env)
        with open(self.log) as f:
            return result, f.read().splitlines()

    def test_nothing_missing_runs_no_apt_get_and_no_sudo(self):
        # A held package is installed all the same.
        result, log = self.run_script({self.packages[0]: ("hold", "installed")})
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(log, [])

    def test_only_the_missing_packages_are_installed(self):
        first, second = self.packages[1], self.packages[-1]
        result, log = self.run_script({first: None, second: ("deinstall", "config-files")})
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(log, ["sudo apt-get update -qq", "apt-get update -qq",
                               f"sudo apt-get install -y -qq --no-install-recommends {first} {second}",
                               f"apt-get install -y -qq --no-install-recommends {first} {second}"])

    def test_a_name_dpkg_never_reports_installed_fails_naming_it(self):
        name = self.packages[2]
        result, _ = self.run_script({name: None}, virtual=[name])
        self.assertEqual(result.returncode, 1)
        self.assertIn(f"not a real package's name?): {name}", result.stderr)


if __name__ == "__main__":
    unittest.main()
