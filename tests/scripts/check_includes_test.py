#!/usr/bin/env python3
"""The include-edge check over small planted trees: a downward include passes, and so does one the
preprocessor never opens; an upward one, in each of the forms the include text alone hides, a
folder without a rule and an include found nowhere fail, naming the file."""
import json
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-includes"


def run(files):
    with tempfile.TemporaryDirectory() as work:
        root = pathlib.Path(work)
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            # Each file its own text: GCC takes "#pragma once" headers of equal text and time for one.
            (root / name).write_text(f"{text}// {name}\n")
        # The check takes the flags of the build's translation units.
        build = root / "build"
        build.mkdir()
        units = [name for name in files if name.endswith(".cpp")]
        (build / "compile_commands.json").write_text(json.dumps([
            {"directory": str(build), "file": str(root / name),
             "command": f"c++ -I{root} -std=c++20 -c {root / name} -o {name}.o"} for name in units]))
        result = subprocess.run([sys.executable, str(CHECK), str(root), str(build)], capture_output=True, text=True)
        return result.returncode, result.stderr


class CheckIncludes(unittest.TestCase):
    def test_cases(self):
        downward = {
            "app/upper.h": "#pragma once\n",
            "data/game/upper.h": "#pragma once\n",
            "base/log.h": "#pragma once\n",
            "files/reader.h": "#pragma once\n",
            "files/reader.cpp": '#include "files/reader.h"\n#include "../base/log.h"\n#include <vector>\n',
            "tests/data/any_test.cpp": '#include "app/upper.h"\n',
        }
        cases = [
            ("downward includes", downward, 0, []),
            ("upward include", {**downward, "data/table.cpp": '// x\n#include "base/log.h"\n  #  include "files/reader.h"\n'},
             1, ["data/table.cpp: data/ includes files/reader.h"]),
            ("upward through the parent folder", {**downward, "base/dotted.cpp": '#include "../app/upper.h"\n'},
             1, ["base/dotted.cpp: base/ includes app/upper.h"]),
            ("upward in angle brackets", {**downward, "base/angled.h": "#pragma once\n#include <app/upper.h>\n"},
             1, ["base/angled.h: base/ includes app/upper.h"]),
            ("upward beside the file", {**downward, "data/beside.cpp": '#include "game/upper.h"\n'},
             1, ["data/beside.cpp: data/ includes data/game/upper.h"]),
            ("folder without a rule", {**downward, "newthing/a.cpp": "\n"}, 1, ["newthing/ has no include rule"]),
            # Read as text: the compiler's search order, and what only the preprocessor can tell.
            ("angle brackets pass over the file's folder",
             {**downward, "base/app/upper.h": "#pragma once\n", "base/angled.h": "#pragma once\n#include <app/upper.h>\n"},
             1, ["base/angled.h: base/ includes app/upper.h"]),
            ("a quoted name beside the file comes first",
             {**downward, "base/app/upper.h": "#pragma once\n", "base/quoted.h": '#pragma once\n#include "app/upper.h"\n'}, 0, []),
            ("in a comment or a raw string", {**downward, "base/hidden.cpp":
                                              '/*\n#include "app/upper.h"\n*/\nconst char* t = R"x(\n#include "app/upper.h"\n)x";\n'},
             0, []),
            ("under a false condition", {**downward, "base/apple.cpp": '#ifdef __APPLE__\n#include "app/upper.h"\n#endif\n'},
             0, []),
            ("upward under a true condition", {**downward, "base/linux.cpp": '#ifndef __APPLE__\n#include "app/upper.h"\n#endif\n'},
             1, ["base/linux.cpp: base/ includes app/upper.h"]),
            ("upward through a macro", {**downward, "base/named.cpp": '#define UPPER "app/upper.h"\n#include UPPER\n'},
             1, ["base/named.cpp: base/ includes app/upper.h"]),
            ("include found nowhere", {**downward, "base/lost.cpp": '#include "base/gone.h"\n'},
             1, ["base/lost.cpp: cannot be preprocessed alone"]),
        ]
        for name, files, code, messages in cases:
            with self.subTest(name):
                rc, err = run(files)
                self.assertEqual(rc, code, err)
                for message in messages:
                    self.assertIn(message, err)


if __name__ == "__main__":
    unittest.main()
