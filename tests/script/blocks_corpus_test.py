#!/usr/bin/env python3
"""The block tool over a corpus of stored configurations and the golden pin lists.

Usage: blocks_corpus_test.py ORVEX_BLOCK BLOCKS_DIR [--update]

Each configs/TYPE_NAME.cfg must come back byte for byte through "load --type TYPE | save" (the
classes of classes.ox declared), and
with its quotes swapped back jq must print it unchanged as an array of one element. pins.golden
holds "$ ARGUMENTS" lines, each followed by what "--classes classes.ox pins ARGUMENTS" prints;
--update writes the file afresh from the tool.
"""
import concurrent.futures
import pathlib
import shlex
import subprocess
import sys


def run(command, stdin=b""):
    done = subprocess.run(command, input=stdin, capture_output=True, timeout=60)
    if done.returncode != 0:
        raise SystemExit(f"{shlex.join(command)} failed ({done.returncode}): {done.stderr.decode()}")
    return done.stdout


def check_config(tool, folder, path):
    """The problems of one configuration, as lines."""
    problems = []
    stored = path.read_bytes()
    classes = ["--classes", str(folder / "classes.ox")]
    dumped = run([tool, *classes, "load", "--type", path.name.split("_")[0], str(path)])
    saved = run([tool, *classes, "save"], dumped)
    if saved != stored:
        problems.append(f"{path.name}: saved text differs\n  stored {stored!r}\n  saved  {saved!r}")
    json = stored.replace(b"'", b'"')
    if run(["jq", "-c", "."], json) != json + b"\n":
        problems.append(f"{path.name}: jq prints it otherwise")
    run(["jq", "-e", "length==1"], json)
    return problems


def check_configs(tool, folder, pool):
    configs = sorted((folder / "configs").glob("*.cfg"))
    problems = [line for lines in pool.map(lambda path: check_config(tool, folder, path), configs) for line in lines]
    for line in problems:
        print(line)
    return len(problems), len(configs)


def pin_listings(tool, folder, golden_text, pool):
    """The golden file as the tool prints it now."""
    heads = [line for line in golden_text.splitlines() if line.startswith("$ ")]

    def listing(line):
        command = [tool, "--classes", str(folder / "classes.ox"), "pins", *shlex.split(line[2:])]
        return line + "\n" + run(command).decode()

    return "".join(pool.map(listing, heads))


def main():
    tool, folder = sys.argv[1], pathlib.Path(sys.argv[2])
    # Each run of the tool starts the type tables afresh: several at a time.
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        failures, count = check_configs(tool, folder, pool)
        golden = folder / "pins.golden"
        expected = golden.read_text(encoding="utf-8")
        printed = pin_listings(tool, folder, expected, pool)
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
