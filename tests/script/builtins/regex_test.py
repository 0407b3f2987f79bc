#!/usr/bin/env python3
"""Regex compiled from Orvex and run: every Match step of 1,000 random patterns over random
subjects against pcre2test at the same start offset; the cases of its members (groups that did
not take part, $ expansion, empty pieces, options); and bad input: empty matches in Replace,
Split and MatchAll, a subject freed or changed between Match calls, a callback that drops the
last reference, a pattern that does not compile.

  regex_test.py OXTREE ORVEX_STREAM GAME
"""
import random
import re
import subprocess
import sys
import tempfile
import unittest

from builtins_tools import Runner, literal, program

RUNNER = Runner(*sys.argv[1:4])
GROUPS = 10  # groups printed per step; the random patterns have fewer
UNSET = (-1, -1)

OPTIONS = {"": "", "i": ",caseless", "m": ",multiline", "s": ",dotall", "gi": ",caseless", "ms": ",multiline,dotall"}
SUBJECT_CHARACTERS = list("abcab") + ["A", "B", "\n", "x", "é", "1"]


def random_pattern(chooser, depth=0):
    atoms = ["a", "b", "a", "b", ".", "[ab]", "[^a]", "\\d", "é", "x"]
    if depth < 2:
        atoms += ["(%s)", "(%s)", "(?:%s)", "(%s|%s)", "(?=%s)", "(?<=a)"]
    parts = []
    for _ in range(chooser.randint(1, 3 - depth)):
        atom = chooser.choice(atoms)
        while "%s" in atom:
            atom = atom.replace("%s", random_pattern(chooser, depth + 1), 1)
        if not atom.startswith("(?") and chooser.random() < 0.4:
            atom += chooser.choice(["?", "*", "+", "{1,2}", "*?", "??"])
        parts.append(atom)
    if depth == 0 and chooser.random() < 0.2:
        parts.insert(0, "^")
    if depth == 0 and chooser.random() < 0.2:
        parts.append("$")
    if depth == 0 and chooser.random() < 0.1:
        parts.insert(chooser.randint(0, len(parts)), "\\b")
    return "".join(parts)


def cases(count, seed):
    chooser = random.Random(seed)
    made = []
    for _ in range(count):
        subject = "".join(chooser.choice(SUBJECT_CHARACTERS) for _ in range(chooser.randint(0, 16)))
        made.append((random_pattern(chooser), chooser.choice(list(OPTIONS)), subject))
    return made


def scan_program(all_cases):
    """One line per Match step, "case: start,end start,end ...". Array literals hold at most 255
    entries, so the cases go in chunks."""
    calls = []
    for first in range(0, len(all_cases), 200):
        chunk = all_cases[first:first + 200]
        calls.append("    Scan([%s], [%s], [%s], %d);" % (
            ", ".join(literal(p) for p, _, _ in chunk), ", ".join(literal(o) for _, o, _ in chunk),
            ", ".join(literal(s) for _, _, s in chunk), first))
    return program("\n".join(calls), members="""
  static void Scan(string[] patterns, string[] options, string[] subjects, int first) {
    for k in 0..<patterns.Len {
      Regex r = new Regex(patterns[k], options[k]);
      string s = subjects[k];
      while (r.Match(s)) {
        string line = "${first + k}:";
        for g in 0..<%d {
          range span = r.Group(g);
          line += " ${span.start},${span.end}";
        }
        printString(line);
      }
    }
  }""" % GROUPS)


def utf8_length(printed):
    """Bytes of a text as pcre2test prints it, with \\x{hh} for what is not printable ASCII."""
    return len(re.sub(r"\\x\{([0-9a-f]+)\}", lambda m: chr(int(m.group(1), 16)), printed).encode())


def pcre2test(all_cases, offsets):
    """For each case the groups pcre2test finds at each of its start offsets: a list of
    (start, end) pairs (UNSET for a group that did not take part), or None for no match."""
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False, encoding="utf-8") as file:
        for (pattern, option, subject), starts in zip(all_cases, offsets):
            file.write("/%s/utf,allaftertext,allcaptures%s\n" % (pattern, OPTIONS[option]))
            for start in starts:
                file.write("    %s\\=offset=%d,depth_limit=3500\n" % (subject.replace("\n", "\\n"), start))
            file.write("\n")
        name = file.name
    out = subprocess.run(["pcre2test", "-q", name], capture_output=True, check=True, timeout=300).stdout.decode()
    results, current, size = [], None, 0
    for line in out.split("\n"):
        if line.startswith("/"):
            results.append([])
        elif line.startswith("    "):
            subject = all_cases[len(results) - 1][2]
            size = len(subject.encode())
            current = []
            results[-1].append(current)
        elif line == "No match":
            results[-1][-1] = None
        elif re.match(r"^ *\d+: ", line):
            text = line.split(": ", 1)[1]
            current.append(UNSET if text == "<unset>" else [utf8_length(text)])
        elif re.match(r"^ *\d+\+ ", line):
            after = utf8_length(line.split("+ ", 1)[1])
            end = size - after
            current[-1] = (end - current[-1][0], end)
    return results


def next_start(subject, start, end):
    """Where the scan goes on: after the match, or one character after an empty one."""
    if end > start:
        return end
    data = subject.encode()
    if end >= len(data):
        return end + 1
    step = 1
    while end + step < len(data) and data[end + step] & 0xC0 == 0x80:
        step += 1
    return end + step


class RegexAgainstPcre2test(unittest.TestCase):
    def test_every_step_of_random_patterns_matches_pcre2test(self):
        all_cases = cases(1000, 2026)
        ours = {k: [] for k in range(len(all_cases))}
        for line in RUNNER.lines(scan_program(all_cases)):
            head, _, rest = line.partition(":")
            spans = [tuple(int(v) for v in pair.split(",")) for pair in rest.split()]
            ours[int(head)].append(spans)
        offsets = []
        for k, (_, _, subject) in enumerate(all_cases):
            starts, start = [0], 0
            for spans in ours[k]:
                start = next_start(subject, spans[0][0], spans[0][1] + 1)
                starts.append(start)
            offsets.append(starts)
        theirs = pcre2test(all_cases, offsets)
        matched = 0
        for k, (pattern, option, subject) in enumerate(all_cases):
            label = "case %d /%s/%s on %r" % (k, pattern, option, subject)
            for step, spans in enumerate(ours[k]):
                reference = theirs[k][step]
                self.assertIsNotNone(reference, "%s step %d: pcre2test finds nothing" % (label, step))
                expected = [(s, e - 1) if (s, e) != UNSET else UNSET for s, e in reference]
                expected += [UNSET] * (GROUPS - len(expected))
                self.assertEqual(spans, expected, "%s step %d" % (label, step))
                matched += 1
            # The scan ended: nothing more at its offset, unless it was past the subject.
            if offsets[k][-1] < len(subject.encode()):
                self.assertIsNone(theirs[k][-1], "%s: pcre2test matches after the scan ended" % label)
        self.assertGreater(matched, 1000)


class RegexMembers(unittest.TestCase):
    def test_the_members_cases(self):
        lines = RUNNER.lines(program("""
    Regex r = new Regex("a(b)?c", "");
    string s = "abc";
    printBool(r.Match(s));
    range taking = r.Group(1);
    printString("${taking.start} ${taking.end} ${taking.stride}");
    string t = "ac";
    printBool(r.Match(t));
    range absent = r.Group(1);
    printString("${absent.start} ${absent.end} ${absent.stride}");
    printString("[" + r.GroupText(1) + "]");
    Regex x = new Regex("X", "");
    printString(x.Replace("aXbXc", "-$$0-"));
    printString(x.Replace("aXbXc", "<$$q$$9$$>"));
    Regex comma = new Regex(",", "");
    string[] parts = comma.Split("a,b,,c");
    for p in parts { printString("[" + p + "]"); }
    printBool(new Regex("a", "x") == null);
    Regex fresh = new Regex("b", "");
    printString("[" + fresh.BeforeMatchText() + "]");
    range none = fresh.BeforeMatch();
    printString("${none.start} ${none.end}");
    string twice = "abab";
    printBool(fresh.Match(twice));
    range first = fresh.Group(0);
    printBool(fresh.Match(twice));
    range second = fresh.Group(0);
    printString("${first.start} ${second.start}");
    range before = fresh.BeforeMatch();
    range after = fresh.AfterMatch();
    printString("${before.start} ${before.end} ${after.start} ${after.end}");
    printString(fresh.BeforeMatchText() + "|" + fresh.AfterMatchText());
    string other = "bb";
    printBool(fresh.Match(other));
    range restarted = fresh.Group(0);
    print(restarted.start);
    printBool(fresh.Match(twice));
    print(fresh.Group(0).start);
    Regex caseless = new Regex("^b.C$$", "gims");
    printBool(caseless.Match("a\\nB\\nc"));
    printString(caseless.GroupText(0));
    Regex plain = new Regex("b.c", "");
    printBool(plain.Match("B\\nc"));
    Regex pair = new Regex("(\\\\w)(\\\\d)", "");
    Func<Regex, string> swap = (Regex m) => m.GroupText(2) + m.GroupText(1);
    printString(pair.Map("a1 b2 c", swap));
    Func<Regex, void> show = (Regex m) => printString(m.GroupText(0) + "@" + m.BeforeMatchText());
    pair.MatchAll("x1y2", show);
"""))
        self.assertEqual(lines, [
            "true", "1 1 1", "true", "-1 -1 1", "[]",
            "a-X-b-X-c", "a<$qX$>b<$qX$>c",
            "[a]", "[b]", "[]", "[c]",
            "true",
            "[]", "-1 -1",
            "true", "true", "1 3", "0 2 4 3", "aba|",
            "true", "0", "true", "1",
            # Options act: caseless, multiline and dot-all.
            "true", "B", "c", "false",
            "1a 2b c", "x1@", "y2@x1"])

    def test_a_pattern_that_does_not_compile_fails_the_call(self):
        ran = RUNNER.run(program('    Regex r = new Regex("a(", "");\n    print(1);'))
        log = ran.stderr.decode()
        self.assertIn("fail: regex compile fail at 2: missing closing parenthesis", log)
        self.assertNotIn(b"1\n", ran.stdout)


class RegexBadInput(unittest.TestCase):
    def test_empty_matches_move_one_character_and_end(self):
        lines = RUNNER.lines(program("""
    Regex star = new Regex("x*", "");
    printString(star.Replace("axb", "-"));
    printString(star.Replace("aéb", "-"));
    string[] pieces = star.Split("axb");
    string joined = "";
    for p in pieces { joined += "[" + p + "]"; }
    printString(joined);
    Func<Regex, void> count = (Regex m) => printString("at ${m.Group(0).start}");
    star.MatchAll("axb", count);
    Regex empty = new Regex("", "");
    printString(empty.Replace("ab", "."));
    printBool(empty.Match(""));
"""))
        self.assertEqual(lines, ["-a--b", "-a-é-b", "[][a][][b]", "at 0", "at 1", "at 2", ".a.b", "false"])

    def test_a_subject_that_is_not_utf8_or_too_deep_ends_the_scan_with_the_text_kept(self):
        ran = RUNNER.run(program("""
    Regex b = new Regex("b", "");
    string broken = string.FromHexString("61FF62");
    printBool(b.Match(broken));
    printBool(b.Match(broken));
    printString(b.Replace(broken, "-").HexString);
    print(b.Split(broken).Len);
    printBool(b.Match("ab"));
    Regex deep = new Regex("^(a)*$$", "");
    string many = "";
    many.Resize(5000);
    printBool(deep.Match(many.Replace("\\0", "a")));
    printBool(deep.Match("aaaa"));
"""))
        self.assertEqual(ran.returncode, 0, ran.stderr.decode())
        self.assertEqual(ran.stdout.decode().split(), ["false", "false", "61FF62", "1", "true", "false", "true"])
        self.assertIn("regex subject is not UTF-8 at byte 1", ran.stderr.decode())

    def test_a_freed_or_changed_subject_restarts_and_a_dropped_regex_lives_out_its_scan(self):
        lines = RUNNER.lines(program("""
    r = new Regex("ab", "");
    printBool(StepOn());
    printBool(StepOn());
    printString(r.GroupText(0) + "|" + r.AfterMatchText());
    Regex a = new Regex("a", "");
    string t = "aXa";
    printBool(a.Match(t));
    printBool(a.Match(t));
    print(a.Group(0).start);
    t = "aaa";
    printBool(a.Match(t));
    print(a.Group(0).start);
    held = new Regex("a", "");
    Func<Regex, void> drop = (Regex m) { held = null; printString(m.GroupText(0) + m.AfterMatchText()); };
    held.MatchAll("aXaYa", drop);
    printBool(held == null);
    Regex inner = new Regex("a", "");
    Func<Regex, string> wander = (Regex m) { m.Match("zzzzzz"); return "-"; };
    printString(inner.Map("aXa", wander));
""", members="""
  static Regex held;
  static Regex r;
  // The subject lives on the heap and is freed when the call returns.
  static bool StepOn() { string s = "a subject long enough for the heap: abab"; return r.Match(s); }
"""))
        self.assertEqual(lines, [
            "true", "true", "ab|",
            "true", "true", "2", "true", "0",
            "aXaYa", "aYa", "a", "true",
            "-X-"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
