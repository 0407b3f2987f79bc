#!/usr/bin/env python3
"""The block tool over a corpus of stored configurations and the golden pin lists.

Usage: blocks_corpus_test.py ORVEX_BLOCK BLOCKS_DIR [--update]

Each configs/TYPE_NAME.cfg must come back byte for byte through "load --type TYPE | save" (the
classes of classes.ox declared), and
with its quotes swapped back jq must print it unchanged as an array of one element. pins.golden
holds "$ ARGUMENTS" lines, each followed by what "--classes classes.ox pins ARGUMENTS" prints;
--update writes the file afresh from the tool.
"""
import pathlib
import shlex
import subprocess
import sys


def run(command, stdin=b""):
    done = subprocess.run(command, input=stdin, capture_output=True, timeout=60)
    if done.returncode != 0:
        raise SystemExit(f"{shlex.join(command)} failed ({done.returncode}): {done.stderr.decode()}")
    return done.stdout


def check_configs(tool, folder):
    failures = 0
    configs = sorted((folder / "configs").glob("*.cfg"))
    for path in configs:
        stored = path.read_bytes()
        block_type = path.name.split("_")[0]
        classes = ["--classes", str(folder / "classes.ox")]
        dumped = run([tool, *classes, "load", "--type", block_type, str(path)])
        saved = run([tool, *classes, "save"], dumped)
        if saved != stored:
            print(f"{path.name}: saved text differs\n  stored {stored!r}\n  saved  {saved!r}")
            failures += 1
        json = stored.replace(b"'", b'"')
        if run(["jq", "-c", "."], json) != json + b"\n":
            print(f"{path.name}: jq prints it otherwise")
            failures += 1
        run(["jq", "-e", "length==1"], json)
    return failures, len(configs)


def pin_listings(tool, folder, golden_text):
    """The golden file as the tool prints it now."""
    out = []
    for line in golden_text.splitlines():
        if not line.startswith("$ "):
            continue
        arguments = shlex.split(line[2:])
        printed = run([tool, "--classes", str(folder / "classes.ox"), "pins", *arguments]).decode()
        out.append(line + "\n" + printed)
    return "".join(out)


def main():
    tool, folder = sys.argv[1], pathlib.Path(sys.argv[2])
    failures, count = check_configs(tool, folder)
    golden = folder / "pins.golden"
    expected = golden.read_text(encoding="utf-8")
    printed = pin_listings(tool, folder, expected)
    if "--update" in sys.argv:
        golden.write_text(printed, encoding="utf-8")
    elif printed != expected:
        import difflib
        sys.stdout.writelines(difflib.unified_diff(expected.splitlines(True), printed.splitlines(True), "golden", "now"))
        failures += 1
    print(f"{count} configurations, {expected.count(chr(10) + '$ ') + 1} pin listings, {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
