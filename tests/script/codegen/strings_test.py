#!/usr/bin/env python3
"""Strings compiled from source and run: the string natives over a generated corpus (ASCII and
UTF-8 of one to four bytes a character) against sha1sum, md5sum, base64, xxd, iconv and python3;
the tables of splitting, hexadecimal text and substrings; positions outside the text failing
the call; and the module text of interpolations, array and map literals and string switches.

  strings_test.py OXTREE ORVEX_STREAM
"""
import os
import random
import re
import struct
import subprocess
import sys
import tempfile
import unittest

OXTREE, ORVEX_STREAM = sys.argv[1], sys.argv[2]

# Characters the corpus draws from, by UTF-8 length; quotes, backslashes and "$" stay out of
# the literals.
ONE_BYTE = [chr(c) for c in range(0x20, 0x7F) if chr(c) not in '"\\$']
TWO_BYTES = list("éßЖλ¢ñ")
THREE_BYTES = list("€中☃あ한")
FOUR_BYTES = ["\U0001F600", "\U0001D11E", "\U0001F40D", "\U00010348"]


def corpus(count, seed):
    chooser = random.Random(seed)
    pools = [ONE_BYTE, ONE_BYTE, TWO_BYTES, THREE_BYTES, FOUR_BYTES]
    texts = ["", "a", "abc", "hello world"]
    while len(texts) < count:
        length = chooser.randint(0, 14)
        texts.append("".join(chooser.choice(chooser.choice(pools)) for _ in range(length)))
    return texts


def stream_text(source):
    with tempfile.NamedTemporaryFile("w", suffix=".ox", delete=False, encoding="utf-8") as file:
        file.write(source)
    try:
        made = subprocess.run([ORVEX_STREAM, file.name], capture_output=True, timeout=60)
        assert made.returncode == 0, made.stderr.decode()
        return made.stdout
    finally:
        os.unlink(file.name)


def run(source):
    ran = subprocess.run([OXTREE, "run", "--log-level", "0"], input=stream_text(source), capture_output=True, timeout=300)
    return ran


def listing(source):
    listed = subprocess.run([OXTREE, "mir", "--log-level", "0"], input=stream_text(source), capture_output=True,
                            timeout=120)
    assert listed.returncode == 0, listed.stderr.decode()
    return listed.stdout.decode()


def tool(command, data):
    return subprocess.run(command, input=data, capture_output=True, check=True, shell=isinstance(command, str)).stdout


def codes_of_utf32(data):
    return ",".join(str(code) for code in struct.unpack("<%dI" % (len(data) // 4), data)) + ("," if data else "")


def literal(text):
    return '"' + text + '"'


def byte_find(text, needle, offset):
    return -1 if offset < 0 or offset > len(text) else text.find(needle, offset)


def byte_rfind(text, needle, offset):
    upto = len(text) if offset < 0 or offset > len(text) else offset
    return text.rfind(needle, 0, upto + len(needle))


CHECK_FUNCTION = """
  static string Codes(char[] characters) {
    string codes = "";
    for c in characters { codes += "${c.Int},"; }
    return codes;
  }
  static void Check(string s, string v, int offset, string repl) {
    printString(s.Sha1);
    printString(s.MD5);
    printString(s.Base64);
    printString(string.FromBase64(s.Base64));
    printString(s.HexString);
    printString(Codes(s.ToCharArray()));
    wstring w = wstring(s);
    printString(Codes(w.ToCharArray()));
    printString(w.ToString());
    print(w.Len);
    printString(w.Uppercased.ToString());
    printString(w.Lowercased.ToString());
    print(s.Len);
    print(s.IndexOf(v));
    print(s.IndexOf(v, offset));
    print(s.LastIndexOf(v));
    print(s.LastIndexOf(v, offset));
    printBool(s.Contains(v));
    printBool(s.StartsWith(v));
    printBool(s.EndsWith(v));
    printString(s.Replace(v, repl));
    printString(s.Uppercased);
    printString(s.Lowercased);
    string padded = "  \\t${s}\\n\\r ";
    printString(padded.Trimmed);
    padded.Trim();
    printString(padded);
    printString(s.Reverse().Reverse());
  }
"""


class Corpus(unittest.TestCase):
    def test_the_string_natives_agree_with_the_outside_tools(self):
        chooser = random.Random(92)
        cases = []
        for text in corpus(60, 17):
            data = text.encode("utf-8")
            start = chooser.randint(0, len(data))
            needle = data[start:start + chooser.randint(0, 4)]
            # A needle cut inside a character is still a byte needle; keep it valid text.
            needle = needle.decode("utf-8", "ignore").encode("utf-8")
            offset = chooser.randint(-2, len(data) + 2)
            cases.append((text, needle.decode("utf-8"), offset, chooser.choice(["", "X", "é€"])))
        calls = "".join("    Check(%s, %s, %d, %s);\n" % (literal(t), literal(v), o, literal(r)) for t, v, o, r in cases)
        ran = run("class Test {" + CHECK_FUNCTION + "  static void Main() {\n" + calls + "  }\n}\n")
        self.assertEqual(ran.returncode, 0, ran.stderr.decode())
        lines = ran.stdout.split(b"\n")
        per_case = 25
        self.assertEqual(len(lines), per_case * len(cases) + 1)
        for index, (text, needle, offset, repl) in enumerate(cases):
            data, v, r = text.encode("utf-8"), needle.encode("utf-8"), repl.encode("utf-8")
            utf32 = tool(["iconv", "-f", "UTF-8", "-t", "UTF-32LE"], data)
            base64 = tool(["base64", "-w0"], data)
            padded = b"  \t" + data + b"\n\r "
            expected = [
                tool(["sha1sum"], data).split()[0],
                tool(["md5sum"], data).split()[0],
                base64,
                tool(["base64", "-d"], base64),
                tool("xxd -p -u | tr -d '\\n'", data),
                codes_of_utf32(utf32).encode(),
                codes_of_utf32(utf32).encode(),
                data,
                str(len(utf32) // 4).encode(),
                # Wide characters change case only within ASCII, as the C library's "C" locale.
                data.upper(),
                data.lower(),
                str(len(data)).encode(),
                str(data.find(v)).encode(),
                str(byte_find(data, v, offset)).encode(),
                str(data.rfind(v)).encode(),
                str(byte_rfind(data, v, offset)).encode(),
                str(v in data).lower().encode(),
                str(data.startswith(v)).lower().encode(),
                str(data.endswith(v)).lower().encode(),
                data.replace(v, r) if v else data,
                data.upper(),
                data.lower(),
                padded.strip(b" \t\n\v\f\r"),
                padded.strip(b" \t\n\v\f\r"),
                data,
            ]
            got = lines[index * per_case:index * per_case + len(expected)]
            for line, (want, have) in enumerate(zip(expected, got)):
                self.assertEqual(have, want, "case %d (%r, needle %r, offset %d) line %d" % (index, text, needle, offset, line))


class Tables(unittest.TestCase):
    def test_split_hexadecimal_text_and_substring_give_the_tables_results(self):
        source = """class Test {
  static void Show(string[] parts) {
    string shown = "${parts.Len}:";
    for p in parts { shown += "[${p}]"; }
    printString(shown);
  }
  static void Main() {
    Show("a--b".Split("--"));
    Show("a,b,".Split(","));
    Show("a,,b".Split(","));
    Show("".Split(","));
    printString(string.FromHexString("0A1f").HexString);
    printString(string.FromHexString("0A1F").HexString);
    printString(string.FromHexString("ABC").HexString);
    printString("abcdef".Substring(2, 3));
    printString("abcdef".Substring(2, 99));
    printString("abcdef".Substring(2, -1));
    print("".Len);
    printString(string.Join("+", "a b c".Split(" ")));
    printString(string.Join("+", "aé".ToCharArray()));
    printBool("abc" < "abd");
    printBool("ab" < "abc");
    printBool("é" > "z");
    printString("aaa".Replace("", "b"));
    printString("aaaa".Replace("aa", "a"));
    string built = "ab";
    built += 'c';
    printBool(built == "abc");
    printBool(built != "abc");
    char c = 'a';
    print((c + 'b').Int);
    print("é"[0].Int);
    print(wstring("aé")[1].Int);
  }
}"""
        ran = run(source)
        self.assertEqual(ran.returncode, 0, ran.stderr.decode())
        self.assertEqual(ran.stdout.decode().split("\n"), [
            "2:[a][-b]", "2:[a][b]", "3:[a][][b]", "0:", "", "0A1F", "", "cde", "cdef", "cdef", "0",
            "a+b+c", "a+é", "true", "true", "true", "aaa", "aa", "true", "false", "195", "-61", "233", ""])


class BadInput(unittest.TestCase):
    def test_positions_outside_the_text_fail_the_call(self):
        cases = [
            'char c = s[3];', 'char c = s[-1];', 's[3] = \'x\';', 's[-1] = \'x\';',
            'printString(s.Substring(4, 1));', 'printString(s.Substring(-1, 1));',
            's.Insert(4, "x");', 's.Insert(-1, "x");', 's.Remove(4, 1);', 's.Remove(-1, 1);', 's.Resize(-1);',
            'wstring w = wstring(s); char c = w[3];', 'wstring w = wstring(s); w[-1] = \'x\';',
            'wstring w = wstring(s); w.Insert(9, w);',
        ]
        for statement in cases:
            with self.subTest(statement):
                ran = run('class Test { static void Main() { string s = "abc"; print(1); %s print(2); } }' % statement)
                self.assertEqual(ran.returncode, 0, ran.stderr.decode())
                self.assertEqual(ran.stdout.decode(), "1\n")
                self.assertEqual(ran.stderr.decode().count("rangecheck fail"), 1, ran.stderr.decode())

    def test_positions_at_the_end_and_an_empty_search_are_no_failures(self):
        source = """class Test { static void Main() {
  string s = "abc";
  printString(s.Substring(3, 1));
  s.Insert(3, "d");
  s.Remove(4, 1);
  printString(s);
  s.Resize(0);
  print(s.Len);
  s.Resize(2);
  print(s.Len);
  printString("abc".Replace("", "x"));
} }"""
        ran = run(source)
        self.assertEqual(ran.returncode, 0, ran.stderr.decode())
        self.assertEqual(ran.stdout.decode(), "\nabcd\n0\n2\nabc\n")


class Loops(unittest.TestCase):
    def test_break_and_continue_out_of_nested_loops_release_the_strings_they_leave(self):
        # Long texts live on the heap: one not released shows as a leak at the tool's exit.
        source = """class Box { string label; }
class Test { static void Main() {
  string seen = "";
  for (int i = 0; i < 3; i++) {
    string outer = "outer text long enough for the heap ${i}";
    for (int j = 0; j < 3; j++) {
      Box box = new Box();
      box.label = "box ${i}${j} with a label past the short form";
      for (int k = 0; k < 3; k++) {
        string inner = "inner ${k} ${outer}";
        if (k == 1) { continue; }
        if (j == 1) { break; }
        if (i == 2) { seen += "|"; printString(seen); return; }
        seen += "${i}${j}${k}";
      }
      if (j == 2) { break; }
    }
  }
} }"""
        ran = run(source)
        self.assertEqual(ran.returncode, 0, ran.stderr.decode())
        self.assertEqual(ran.stdout.decode(), "000002020022100102120122|\n")
        self.assertNotIn("LeakSanitizer", ran.stderr.decode())


def function_text(text, name):
    return text.split("func " + name)[1].split("endfunc")[0]


class ModuleText(unittest.TestCase):
    def test_an_interpolation_is_init_char_add_assign_and_add_assign_char(self):
        body = function_text(listing('class Test { static void Main() { int x = 7; string t = "a${x}b"; printString(t); } }'),
                             "Test::Main")
        calls = re.findall(r"call \w+, (string::\w+|int::ToString\(\)), (\w+)", body)
        self.assertEqual([name for name, _ in calls][:4],
                         ["string::InitChar", "int::ToString()", "string::AddAssign", "string::AddAssignChar"])
        self.assertEqual(calls[0][1], calls[2][1])
        self.assertEqual(calls[0][1], calls[3][1])

    def test_a_local_that_takes_itself_and_texts_appends_in_place(self):
        source = """class Test { static void Main() {
  string s = "";
  for (int i = 0; i < 300; i++) { s = s + "${i}" + ","; }
  string t = s + "!";
  s = s + s;
  string u = "q";
  u = u + t;
  t = u + t;
  u = u + "[" + u.Len.ToString() + "]";
  printString(s); printString(t); printString(u);
} }"""
        built = "".join("%d," % i for i in range(300))
        u = "q" + built + "!"
        t = u + built + "!"
        u += "[%d]" % len(u)
        ran = run(source)
        self.assertEqual(ran.returncode, 0, ran.stderr.decode())
        self.assertEqual(ran.stdout.decode().split("\n")[:-1], [built + built, t, u])
        body = function_text(listing(source), "Test::Main")
        # The loop's two and its interpolation's, the self-append's and u's first; the last
        # reads u after the first "+", so it builds a new text as written.
        self.assertEqual(len(re.findall(r"string::AddAssign,", body)), 5)
        self.assertEqual(len(re.findall(r"string::Add\(string\)", body)), 5)

    def test_an_empty_literal_is_only_init(self):
        body = function_text(listing('class Test { static void Main() { string t = ""; printString(t); } }'), "Test::Main")
        self.assertEqual(re.findall(r"string::\w+", body), ["string::Init", "string::CleanUp"])

    def test_a_string_array_literal_builds_its_elements_in_place(self):
        source = 'class Test { static void Main() { string s = "y"; string[] a = ["x", s, "z"]; printString(a[1]); } }'
        ran = run(source)
        self.assertEqual(ran.stdout.decode(), "y\n", ran.stderr.decode())
        body = function_text(listing(source), "Test::Main")
        self.assertIn("operator new", body)
        places = re.findall(r"add (stp_\d+), (\w+), (24|48|72)\n", body)[:3]
        self.assertEqual([offset for _, _, offset in places], ["24", "48", "72"])
        place = places[0][0]
        self.assertEqual(len(re.findall(r"string::InitChar, %s," % place, body)), 2)
        self.assertEqual(len(re.findall(r"string::Clone\(\)\w*, %s, s_\d+" % place, body)), 1)
        self.assertNotRegex(body, r"CleanUp, %s\n" % place)

    def test_a_map_literal_calls_newindex_twice_in_source_order(self):
        source = """class Map<K, V> { void Newindex(K k, V v) { printString("${k}=${v}"); } }
class Test { static void Main() { Map<string, int> m = ["one" : 1, "two" : 2]; } }"""
        ran = run(source)
        self.assertEqual(ran.stdout.decode(), "one=1\ntwo=2\n", ran.stderr.decode())
        body = function_text(listing(source), "Test::Main")
        self.assertEqual(len(re.findall(r"call \w+, Map<string,int>::Newindex", body)), 2)

    def test_a_string_switch_compares_bytes_and_length(self):
        source = """class Test { static void Pick(string s) {
  switch s { case "ab", "abc": print(1); case "é": print(2); default: print(3); } }
  static void Main() { Pick("ab"); Pick("abc"); Pick("a"); Pick("abcd"); Pick("é"); Pick(""); } }"""
        ran = run(source)
        self.assertEqual(ran.stdout.decode().split(), ["1", "1", "3", "3", "2", "3"], ran.stderr.decode())
        body = function_text(listing(source), "Test::Pick")
        self.assertEqual(len(re.findall(r"call protobpp, StringEqualsChars, (bool_\d+), s, \d+\n", body)), 3)
        self.assertEqual(len(re.findall(r"\n  bt L\d+, bool_\d+\n", body)), 2)
        self.assertEqual(len(re.findall(r"\n  bf L\d+, bool_\d+\n", body)), 1)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
