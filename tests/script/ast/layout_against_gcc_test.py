#!/usr/bin/env python3
"""Object layout against g++: random interfaces, classes (bases, own interfaces, instance and
static fields of every kind) and structs (nested inline) are laid out by `oxtree layout`, and
the same shapes as packed C++ structs (16-byte header, 8-byte interface pointers, bool as
int32_t, byte as uint8_t, string as char[24], range as char[16]) print their offsetof and
sizeof in the same lines.

  layout_against_gcc_test.py OXTREE ORVEX_STREAM [COUNT]
"""
import os
import random
import subprocess
import sys
import tempfile
import unittest

OXTREE, ORVEX_STREAM = sys.argv[1], sys.argv[2]
COUNT = int(sys.argv[3]) if len(sys.argv) > 3 else 1000

# Orvex type -> C++ type, for the kinds that need no definition.
PLAIN = {"bool": "int32_t", "int": "int32_t", "char": "int32_t", "float": "float", "double": "double",
         "long": "int64_t", "byte": "uint8_t", "string": "char[24]", "range": "char[16]", "any": "void*",
         "Shade": "int32_t", "int[]": "void*", "Func<int, void>": "void*", "FuncPtr<int>": "void*"}


def declare(cxx_type, name):
    if cxx_type.endswith("]"):
        base, size = cxx_type[:-1].split("[")
        return "%s %s[%s];" % (base, name, size)
    return "%s %s;" % (cxx_type, name)


class Program:
    def __init__(self, seed, count):
        self.random = random.Random(seed)
        self.orvex = ["enum Shade { Dark, Light }"]
        self.cxx = []
        self.prints = {"interface": [], "class": [], "struct": []}
        self.interfaces, self.classes, self.structs = [], [], []
        self.class_interfaces = {}  # class -> [(interface, C++ offset expression)]
        for index in range(count):
            choice = self.random.random()
            if choice < 0.05 or not self.interfaces:
                self.interface("I%d" % index)
            elif choice < 0.35:
                self.struct("S%d" % index)
            else:
                self.klass("K%d" % index)

    def field_type(self, own_name):
        options = list(PLAIN) + ["class", "struct"]
        kind = self.random.choice(options)
        # A class may name itself (a reference); a struct only classes.
        classes = self.classes + ([own_name] if own_name.startswith("K") else [])
        if kind == "class" and classes:
            return self.random.choice(classes), "void*"
        if kind == "class":
            return "int", "int32_t"
        if kind == "struct":
            if not self.structs:
                return "int", "int32_t"
            name = self.random.choice(self.structs)
            return name, name
        return kind, PLAIN[kind]

    def fields(self, own_name, statics):
        written, members, static_members = [], [], []
        for number in range(self.random.randint(0, 6)):
            orvex_type, cxx_type = self.field_type(own_name)
            name = "%s_f%d" % (own_name, number)
            static = statics and self.random.random() < 0.2
            written.append("%s%s %s;" % ("static " if static else "", orvex_type, name))
            (static_members if static else members).append((name, cxx_type))
        return written, members, static_members

    def print_lines(self, kind, name, members, interfaces):
        lines = ['printf("%s %s size %%zu computed %%zu\\n", sizeof(%s), sizeof(%s));' % (kind, name, name, name)]
        for interface, offset in interfaces:
            lines.append('printf("  interface %s at %%zu\\n", (size_t)(%s));' % (interface, offset))
        for field, static in members:
            holder = name + "_statics" if static else name
            lines.append('printf("  %s %s at %%zu size %%zu\\n", offsetof(%s, %s), sizeof(((%s*)0)->%s));' %
                         ("static" if static else "field", field, holder, field, holder, field))
        return lines

    def interface(self, name):
        self.orvex.append("interface %s { void Run(int a); }" % name)
        self.cxx.append("struct __attribute__((packed)) %s { void* vtable; int64_t count; };" % name)
        self.prints["interface"] += self.print_lines("class", name, [], [])
        self.interfaces.append(name)
        self.class_interfaces[name] = []

    def struct(self, name):
        written, members, _ = self.fields(name, False)
        # A struct holds no class of its own kind inline; a reference to one is fine.
        self.orvex.append("struct %s { %s }" % (name, " ".join(written)))
        body = " ".join(declare(t, f) for f, t in members) or "char empty[0];"
        self.cxx.append("struct __attribute__((packed)) %s { %s };" % (name, body))
        self.prints["struct"] += self.print_lines("struct", name, [(f, False) for f, _ in members], [])
        self.structs.append(name)

    def klass(self, name):
        base = self.random.choice(self.classes) if self.classes and self.random.random() < 0.6 else None
        inherited = list(self.class_interfaces[base]) if base else []
        held = {interface for interface, _ in inherited}
        own = [i for i in self.random.sample(self.interfaces, min(len(self.interfaces), self.random.randint(0, 2)))
               if i not in held]
        written, members, static_members = self.fields(name, True)
        bases = ([base] if base else []) + own
        if own and not inherited:
            written = written + ["void Run(int a) { }"]  # the interfaces' method, taking no room
        self.orvex.append("class %s%s { %s }" % (name, " : " + ", ".join(bases) if bases else "", " ".join(written)))
        head = ("%s base;" % base) if base else "void* vtable; int64_t count;"
        pointers = " ".join("void* iface_%s;" % i for i in own)
        body = " ".join(declare(t, f) for f, t in members)
        self.cxx.append("struct __attribute__((packed)) %s { %s %s %s };" % (name, head, pointers, body))
        statics = " ".join(declare(t, f) for f, t in static_members) or "char empty[0];"
        self.cxx.append("struct __attribute__((packed)) %s_statics { %s };" % (name, statics))
        interfaces = inherited + [(i, "offsetof(%s, iface_%s)" % (name, i)) for i in own]
        self.class_interfaces[name] = interfaces
        # Fields print in declaration order, instance and static mixed as written.
        order = [(w.split()[-1].rstrip(";"), w.startswith("static ")) for w in written if not w.startswith("void ")]
        self.prints["class"] += self.print_lines("class", name, order, interfaces)
        self.classes.append(name)

    def orvex_text(self):
        return "\n".join(self.orvex) + "\n"

    def cxx_text(self):
        lines = self.prints["interface"] + self.prints["class"] + self.prints["struct"]
        return ("#include <cstddef>\n#include <cstdint>\n#include <cstdio>\n" + "\n".join(self.cxx) +
                "\nint main() {\n" + "\n".join(lines) + "\nreturn 0;\n}\n")


def run(*command, data=None):
    return subprocess.run(command, input=data, capture_output=True, timeout=600)


class LayoutAgainstGcc(unittest.TestCase):
    def test_offsets_and_sizes_equal_packed_structs(self):
        program = Program(seed=83, count=COUNT)
        with tempfile.TemporaryDirectory() as directory:
            source = os.path.join(directory, "layout.ox")
            with open(source, "w") as text:
                text.write(program.orvex_text())
            stream = run(ORVEX_STREAM, source)
            self.assertEqual(stream.returncode, 0, stream.stderr.decode()[:2000])
            layout = run(OXTREE, "layout", "-", data=stream.stdout)
            self.assertEqual(layout.returncode, 0, layout.stderr.decode()[:2000])
            cxx = os.path.join(directory, "layout.cpp")
            with open(cxx, "w") as text:
                text.write(program.cxx_text())
            binary = os.path.join(directory, "layout")
            built = run("g++", "-std=c++20", "-Wno-invalid-offsetof", "-o", binary, cxx)
            self.assertEqual(built.returncode, 0, built.stderr.decode()[:4000])
            expected = run(binary).stdout.decode()
        got = layout.stdout.decode()
        self.assertGreater(got.count("\n"), COUNT)
        self.assertEqual(got.splitlines(), expected.splitlines())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
