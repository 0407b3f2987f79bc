#!/usr/bin/env python3
"""The clang check over a small planted tree: a unit both compilers take passes; a unit of the
player's or of a fuzz target's that GCC takes and clang refuses fails, named; the same unit in a
test or a benchmark is not checked, and GCC's own options and a warning fail nothing."""
import json
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "clang-check"
# GCC 12 takes a structured binding in a lambda's captures; clang 14 refuses it.
CLANG_ONLY = "int Planted() { auto [a, b] = std::pair<int, int>{1, 2}; return [a] { return a; }() + b; }\n"
FINE = "int Fine() { int unused; return 1; }\n"


def run(units):
    """units: {source name: (object path, text)}; returns the check's status and standard error."""
    with tempfile.TemporaryDirectory() as work:
        root = pathlib.Path(work)
        build = root / "build"
        build.mkdir()
        entries = []
        for name, (output, text) in units.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text("#include <utility>\n" + text)
            entries.append({"directory": str(build), "file": str(root / name),
                            "command": f"/usr/bin/c++ -I{root} -Wall -Wextra -Werror -Wno-subobject-linkage "
                                       f"-std=c++20 -MD -MT {output} -MF {output}.d -o {output} -c {root / name}"})
        (build / "compile_commands.json").write_text(json.dumps(entries))
        result = subprocess.run([sys.executable, str(CHECK), str(build)], capture_output=True, text=True)
        return result.returncode, result.stderr


class ClangCheck(unittest.TestCase):
    def test_cases(self):
        fine = {"base/fine.cpp": ("base/CMakeFiles/b.dir/fine.cpp.o", FINE)}
        cases = [
            ("units both compilers take", fine, 0, None),
            ("a player's unit clang refuses", {**fine, "data/planted.cpp": ("data/CMakeFiles/d.dir/planted.cpp.o", CLANG_ONLY)},
             1, "data/planted.cpp"),
            ("a fuzz target's unit clang refuses",
             {**fine, "tests/data/fuzz/f.cpp": ("tests/data/fuzz/CMakeFiles/f.dir/f.cpp.o", CLANG_ONLY)}, 1, "fuzz/f.cpp"),
            ("a test's unit is not checked",
             {**fine, "tests/data/t.cpp": ("tests/data/CMakeFiles/t.dir/t.cpp.o", CLANG_ONLY)}, 0, None),
            ("a player's source in a benchmark is not checked",
             {**fine, "data/planted.cpp": ("bench/CMakeFiles/x.dir/__/data/planted.cpp.o", CLANG_ONLY)}, 0, None),
        ]
        for what, units, status, named in cases:
            with self.subTest(what):
                code, errors = run(units)
                self.assertEqual(code, status, errors)
                if named:
                    self.assertIn(named, errors)


if __name__ == "__main__":
    unittest.main()
