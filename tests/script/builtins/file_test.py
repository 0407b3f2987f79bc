#!/usr/bin/env python3
"""File and Directory compiled from Orvex and run on a temporary tree in the player's data
folder, against what python3's os finds there: whole-file writing and appending, reading,
seeking, listings in the order the directory gives, tests, renames, removals and the three file
times; and every path beyond the game's reach refused.

  file_test.py OXTREE ORVEX_STREAM GAME
"""
import os
import shutil
import sys
import subprocess
import tempfile
import unittest

from builtins_tools import Runner, literal, program

RUNNER = Runner(*sys.argv[1:4])


def listed_files(top, relative=""):
    """Each sub-directory's files (recursively) before the directory's own, in listing order."""
    here = os.path.join(top, relative)
    names = os.listdir(here)
    found = []
    for name in names:
        if os.path.isdir(os.path.join(here, name)):
            found += listed_files(top, os.path.join(relative, name))
    found += [os.path.join(relative, name) for name in names if os.path.isfile(os.path.join(here, name))]
    return found


class FilesOnATree(unittest.TestCase):
    def setUp(self):
        # A game's scripts write only in the player's folders: the tree is the data folder.
        self.base = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.base)
        self.top = os.path.join(self.base, "quenvaline")
        os.makedirs(self.top)
        saved = os.environ.get("XDG_DATA_HOME")
        os.environ["XDG_DATA_HOME"] = self.base
        self.addCleanup(lambda: os.environ.pop("XDG_DATA_HOME") if saved is None else os.environ.update(XDG_DATA_HOME=saved))
        for directory in ["a/b", "a/c", "d", "empty", "full/inner", "grüße"]:
            os.makedirs(os.path.join(self.top, directory))
        for name, data in [("a/x.txt", b"x"), ("y.txt", b"yy"), ("a/b/z.txt", b"z"), ("d/w", b""),
                           ("grüße/ö.txt", b"\xc3\xb6"), ("full/f", b"f")]:
            with open(os.path.join(self.top, name), "wb") as file:
                file.write(data)

    def path(self, name):
        return literal(os.path.join(self.top, name))

    def test_listings_follow_the_directory(self):
        lines = RUNNER.lines(program("""
    for f in Directory.GetFiles(%s) { printString(f); }
    printString("--");
    for d in Directory.GetDirectories(%s) { printString(d); }
    printString("--");
    for f in Directory.GetFiles(%s) { printString(f); }
    print(Directory.GetFiles(%s).Len);
""" % (self.path(""), self.path(""), self.path("a"), self.path("missing"))))
        directories = [n for n in os.listdir(self.top) if os.path.isdir(os.path.join(self.top, n))]
        self.assertEqual(lines, listed_files(self.top) + ["--"] + directories + ["--"] + listed_files(os.path.join(self.top, "a")) + ["0"])
        self.assertLess(lines.index("a/x.txt"), lines.index("y.txt"))

    def test_whole_files_reads_and_seeks(self):
        lines = RUNNER.lines(program("""
    printBool(File.AppendAllText(%(new)s, "one"));
    printBool(File.AppendAllText(%(new)s, "two"));
    printBool(File.WriteAllText(%(replaced)s, "first"));
    printBool(File.WriteAllText(%(replaced)s, "2nd"));
    printString(File.ReadAllText(%(y)s));
    printString("[" + File.ReadAllText(%(missing)s) + "]");
    File r = File.OpenRead(%(y)s);
    printBool(r.IsOpened);
    printLong(r.Length);
    string data = "";
    print(r.Read(data, 4));
    printString(data.HexString);
    printBool(r.Seek(-1, 2));
    string last = "";
    print(r.Read(last, 1));
    printString(last);
    printLong(r.Position);
    printBool(r.Seek(0));
    printBool(r.Seek(0, 7));
    r.Close();
    printBool(r.IsOpened);
    File w = File.OpenWrite(%(written)s);
    print(w.Write("hello"));
    print(w.Write(""));
    printLong(w.Position);
    w.Close();
    File a = File.OpenAppend(%(written)s);
    print(a.Write("!"));
    a.Close();
    File none = File.OpenRead(%(missing)s);
    printBool(none.IsOpened);
    printLong(none.Length);
    string kept = "ab";
    print(none.Read(kept, 1));
    print(none.Read(kept, -3));
    printString(kept);
    File u = File.OpenRead(%(umlaut)s);
    printString(File.ReadAllText(%(umlaut)s));
    printBool(u.IsOpened);
""" % {"new": self.path("new.txt"), "replaced": self.path("replaced.txt"), "y": self.path("y.txt"),
       "missing": self.path("missing.txt"), "written": self.path("w.bin"), "umlaut": self.path("grüße/ö.txt")}))
        self.assertEqual(lines, ["true", "true", "true", "true", "yy", "[]", "true", "2", "2", "79790000", "true", "1",
                                 "y", "2", "true", "false", "false", "5", "0", "5", "1", "false", "-1", "0", "0", "ab",
                                 "ö", "true"])
        for name, data in [("new.txt", b"onetwo"), ("replaced.txt", b"2nd"), ("w.bin", b"hello!")]:
            with open(os.path.join(self.top, name), "rb") as file:
                self.assertEqual(file.read(), data, name)

    def test_tests_renames_and_removals_change_what_os_sees(self):
        ran = RUNNER.run(program("""
    printBool(File.Exists(%(y)s));
    printBool(File.Exists(%(a)s));
    printBool(Directory.Exists(%(a)s));
    printBool(Directory.Exists(%(y)s));
    printBool(File.Rename(%(y)s, %(moved)s));
    printBool(File.Rename(%(y)s, %(moved)s));
    printBool(File.Delete(%(x)s));
    printBool(File.Delete(%(x)s));
    printBool(Directory.Create(%(deep)s));
    printBool(Directory.Create(%(deep)s));
    printBool(Directory.Rename(%(d)s, %(e)s));
    printBool(Directory.Delete(%(empty)s));
    printBool(Directory.Delete(%(full)s));
    printBool(Directory.Delete(%(moved)s));
""" % {"y": self.path("y.txt"), "a": self.path("a"), "moved": self.path("moved.txt"), "x": self.path("a/x.txt"),
       "deep": self.path("n/e/w"), "d": self.path("d"), "e": self.path("e"), "empty": self.path("empty"),
       "full": self.path("full")}))
        self.assertEqual(ran.returncode, 0, ran.stderr.decode())
        self.assertEqual(ran.stdout.decode().split(), ["true", "false", "true", "false", "true", "false", "true", "false",
                                                       "true", "true", "true", "true", "false", "false"])
        log = ran.stderr.decode()
        self.assertIn("couldn't rename %s to %s" % (os.path.join(self.top, "y.txt"), os.path.join(self.top, "moved.txt")), log)
        self.assertIn("couldn't unlink %s" % os.path.join(self.top, "a/x.txt"), log)
        self.assertIn("couldn't remove directory %s" % os.path.join(self.top, "full"), log)
        self.assertTrue(os.path.isfile(os.path.join(self.top, "moved.txt")))
        self.assertFalse(os.path.exists(os.path.join(self.top, "y.txt")))
        self.assertFalse(os.path.exists(os.path.join(self.top, "a/x.txt")))
        self.assertTrue(os.path.isdir(os.path.join(self.top, "n/e/w")))
        self.assertTrue(os.path.isdir(os.path.join(self.top, "e")))
        self.assertFalse(os.path.exists(os.path.join(self.top, "empty")))
        self.assertTrue(os.path.isdir(os.path.join(self.top, "full")))

    def test_paths_beyond_the_games_reach_are_refused(self):
        outside = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, outside)
        with open(os.path.join(outside, "secret.txt"), "wb") as file:
            file.write(b"secret")
        beside = os.path.relpath(os.path.join(outside, "secret.txt"), self.top)
        os.symlink(outside, os.path.join(self.top, "out"))
        ran = RUNNER.run(program("""
    printString("[" + File.ReadAllText("/etc/passwd") + "]");
    printString("[" + File.ReadAllText(%(secret)s) + "]");
    printString("[" + File.ReadAllText(%(linked)s) + "]");
    printBool(File.OpenRead(%(secret)s).IsOpened);
    printBool(File.OpenWrite(%(new)s).IsOpened);
    printBool(File.OpenAppend(%(new)s).IsOpened);
    printBool(File.WriteAllText(%(new)s, "x"));
    printBool(File.AppendAllText(%(new)s, "x"));
    printBool(File.Exists(%(secret)s));
    printBool(File.Delete(%(secret)s));
    printBool(File.Rename(%(y)s, %(new)s));
    print(Directory.GetFiles(%(outside)s).Len);
    print(Directory.GetDirectories(%(outside)s).Len);
    printBool(Directory.Exists(%(outside)s));
    printBool(Directory.Create(%(made)s));
    printBool(Directory.Delete(%(outside)s));
    printBool(Directory.Rename(%(outside)s, %(made)s));
""" % {"secret": literal(os.path.join(self.top, beside)), "linked": self.path("out/secret.txt"),
       "new": literal(os.path.join(outside, "new.txt")), "y": self.path("y.txt"), "outside": literal(outside),
       "made": literal(os.path.join(outside, "made"))}))
        self.assertEqual(ran.returncode, 0, ran.stderr.decode())
        self.assertEqual(ran.stdout.decode().split(), ["[]"] * 3 + ["false"] * 8 + ["0", "0"] + ["false"] * 4)
        log = ran.stderr.decode()
        self.assertIn("File.ReadAllText: refused reading of '/etc/passwd'", log)
        self.assertIn("Directory.Create: refused writing of '%s'" % os.path.join(outside, "made"), log)
        self.assertEqual(sorted(os.listdir(outside)), ["secret.txt"])
        self.assertTrue(os.path.isfile(os.path.join(self.top, "y.txt")))

    def test_file_times_are_the_local_times_of_stat(self):
        target = os.path.join(self.top, "y.txt")
        os.utime(target, (1_000_000_000, 1_234_567_890))
        status = os.stat(target)
        lines = RUNNER.lines(program("""
    Show(File.GetLastAccessTime(%(y)s));
    Show(File.GetLastWriteTime(%(y)s));
    Show(File.GetCreationTime(%(y)s));
    Show(File.GetLastWriteTime(%(missing)s));
""" % {"y": self.path("y.txt"), "missing": self.path("missing")}, members="""
  static void Show(DateTime d) { printString(d.ToString("%Y-%m-%d %H:%M:%S")); }"""), {"TZ": "Europe/Berlin"})
        expected = [subprocess.run(["date", "-d", "@%d" % seconds, "+%Y-%m-%d %H:%M:%S"], capture_output=True, text=True,
                                   check=True, env={"TZ": "Europe/Berlin"}).stdout.strip()
                    for seconds in [status.st_atime, status.st_mtime, status.st_ctime, 0]]
        self.assertEqual(lines, expected)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
