#!/usr/bin/python3
"""The script editor's colours of a theme, read by Python's plistlib.

Usage: theme_reference.py THEME

Prints one line per colour name a theme can set, "name 0xBBGGRR" (red in the low byte) or
"name unset": the general settings and the scope tests of each rule in order, later rules
overwriting earlier ones, then "scope" as 85 % background and 15 % foreground per channel in
single-precision arithmetic, as the player computes it.
"""
import plistlib
import struct
import sys

GENERAL = {
    "background": ["background", "autocompletebg"],
    "caret": ["caret"],
    "foreground": ["foreground", "autocompletefg", "comment", "string", "keyword", "numeric", "unknown", "field",
                   "knownglobal", "operator", "upvalue", "error", "invisibles", "lineHighlight", "selection"],
}

SCOPES = [
    (lambda s: s == "comment" or "comment," in s, ["comment"]),
    (lambda s: s == "string" or "string," in s, ["string"]),
    (lambda s: s == "keyword" or "keyword," in s, ["keyword"]),
    (lambda s: "constant.numeric" in s, ["numeric"]),
    (lambda s: s == "variable", ["unknown", "field"]),
    (lambda s: "storage" in s, ["knownglobal"]),
    (lambda s: "keyword.operator" in s, ["operator"]),
    (lambda s: "variable.parameter" in s, ["upvalue"]),
    (lambda s: "sublimelinter.mark.error" in s, ["error"]),
]

NAMES = sorted({n for names in GENERAL.values() for n in names} | {n for _, names in SCOPES for n in names}
               | {"scope"})


def colour(text):
    """'#rgb' or '#rrggbb' packed with red in the low byte; anything else 0 (no skin colours)."""
    digits = text[1:] if text.startswith("#") else None
    if digits is None or len(digits) not in (3, 6) or any(c not in "0123456789abcdefABCDEF" for c in digits):
        return 0
    if len(digits) == 3:
        digits = "".join(c * 2 for c in digits)
    r, g, b = (int(digits[i:i + 2], 16) for i in (0, 2, 4))
    return r | g << 8 | b << 16


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def blend(a, b, t):
    t = f32(t)
    out = 0
    for shift in range(0, 32, 8):
        x, y = (a >> shift) & 0xFF, (b >> shift) & 0xFF
        mixed = f32(f32(x * f32(1 - t)) + f32(y * t))
        out |= int(min(max(mixed, 0.0), 255.0)) << shift
    return out


def first_of(mapping, kind):
    return next((v for v in mapping.values() if isinstance(v, kind)), None)


def main():
    with open(sys.argv[1], "rb") as stream:
        theme = plistlib.load(stream)
    set_colours = {}
    for rule in first_of(theme, list):
        keys = list(rule.keys())
        if keys[0] == "settings":
            for key, value in first_of(rule, dict).items():
                for name in GENERAL.get(key, []):
                    set_colours[name] = colour(value)
        elif keys[0] == "name":
            scope = list(rule.values())[1]
            settings = first_of(rule, dict) or {}
            found = colour(settings["foreground"]) if "foreground" in settings else 0xCCCCCC
            for test, names in SCOPES:
                if test(scope):
                    for name in names:
                        set_colours[name] = found
    set_colours["scope"] = blend(set_colours.get("background", 0), set_colours.get("foreground", 0), 0.15)
    for name in NAMES:
        print(name, "0x%06x" % set_colours[name] if name in set_colours else "unset")


main()
