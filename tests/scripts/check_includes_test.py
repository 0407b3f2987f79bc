#!/usr/bin/env python3
"""The include-edge check over small planted trees: a downward include passes, an upward one
and a folder without a rule fail, naming the file and line."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-includes"


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = pathlib.Path(root, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        result = subprocess.run([sys.executable, str(CHECK), root], capture_output=True, text=True)
        return result.returncode, result.stderr


class CheckIncludes(unittest.TestCase):
    def test_cases(self):
        downward = {
            "base/log.h": "#pragma once\n",
            "files/reader.cpp": '#include "files/reader.h"\n#include "base/log.h"\n#include <vector>\n',
            "tests/data/any_test.cpp": '#include "app/start.h"\n',
        }
        cases = [
            ("downward includes", downward, 0, []),
            ("upward include", {**downward, "data/table.cpp": '// x\n#include "base/log.h"\n  #  include "files/reader.h"\n'},
             1, ["data/table.cpp:3: data/ includes files/reader.h"]),
            ("folder without a rule", {**downward, "newthing/a.cpp": "\n"}, 1, ["newthing/ has no include rule"]),
        ]
        for name, files, code, messages in cases:
            with self.subTest(name):
                rc, err = run(files)
                self.assertEqual(rc, code, err)
                for message in messages:
                    self.assertIn(message, err)


if __name__ == "__main__":
    unittest.main()
