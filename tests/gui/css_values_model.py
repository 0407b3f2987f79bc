#!/usr/bin/env python3
"""The style sheet's value grammar written again in Python, run beside css-dump --values over
random declaration texts: both must give the same value lists.

Usage: css_values_model.py CSS_DUMP [COUNT [SEED]]
"""
import os
import random
import re
import subprocess
import sys
import tempfile

SPACES = "\t\n\r "
KEYWORDS = {"solid": "Solid", "no-repeat": "NoRepeat", "repeat-x": "RepeatX", "repeat-y": "RepeatY",
            "repeat": "Repeat", "none": "None", "transparent": "Transparent"}
HEX = "0123456789abcdefABCDEF"
DECIMAL = re.compile(r"-?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?")
HEXFLOAT = re.compile(r"-?0[xX]([0-9a-fA-F]+\.?[0-9a-fA-F]*|\.[0-9a-fA-F]+)([pP][-+]?\d+)?")
SPECIAL = re.compile(r"(-?)(infinity|inf|nan)", re.IGNORECASE)


def is_name_char(c):
    return ("a" <= c <= "z") or ("A" <= c <= "Z") or ("0" <= c <= "9") or c in "-._"


def read_name(text, i):
    j = i
    while j < len(text) and is_name_char(text[j]):
        j += 1
    return text[i:j], j


def strtod(text):
    """C's strtod on a name: the longest prefix it can use, 0 when there is none."""
    special = SPECIAL.match(text)
    if special:
        value = float("inf") if special.group(2).lower().startswith("inf") else float("nan")
        return -value if special.group(1) else value
    hexfloat = HEXFLOAT.match(text)
    if hexfloat:
        try:
            return float.fromhex(hexfloat.group(0))
        except OverflowError:
            return float("-inf") if text.startswith("-") else float("inf")
    decimal = DECIMAL.match(text)
    return float(decimal.group(0)) if decimal else 0.0


def hex_color(token):
    if len(token) == 4:
        digits = token[3] * 2 + token[2] * 2 + token[1] * 2
    elif len(token) == 7:
        digits = token[5:7] + token[3:5] + token[1:3]
    elif len(token) == 9:
        digits = token[7:9] + token[5:7] + token[3:5] + token[1:3]
    else:
        return None
    value = 0
    for c in digits:
        if c not in HEX:
            break
        value = value * 16 + int(c, 16)
    return value


def parse_values(text):
    top = []
    current = top
    i = 0
    while True:
        while i < len(text) and (text[i] in SPACES or text[i] == ","):
            i += 1
        if i >= len(text):
            return top
        c = text[i]
        if c == "#":
            name, end = read_name(text, i + 1)
            color = hex_color(text[i:end])
            i = end
            if color is not None:
                current.append(("Color", color))
        elif c == ")":
            i += 1
            current = top
        elif c == "-" or "0" <= c <= "9":
            name, i = read_name(text, i)
            if name.endswith("x"):
                name = name[:-2]
            current.append(("Number", strtod(name)))
        else:
            name, i = read_name(text, i)
            if name == "url":
                i = min(i + 1, len(text))
                end = text.find(")", i)
                end = len(text) if end < 0 else end
                current.append(("Url", text[i:end]))
                i = end
            elif name == "linear-gradient":
                i = min(i + 1, len(text))
                gradient = ("LinearGradient", [])
                top.append(gradient)  # a gradient inside a gradient closes the open one
                current = gradient[1]
            elif name in KEYWORDS:
                current.append((KEYWORDS[name], None))
            else:
                current.append(("Raw", text))
                return top


def quoted(text):
    out = '"'
    for c in text:
        code = ord(c)
        out += "\\x%02x" % code if code < 0x20 or code > 0x7E or c in '"\\' else c
    return out + '"'


def dump(values):
    parts = []
    for kind, content in values:
        if kind == "Number":
            parts.append("Number(nan)" if content != content else "Number(%.17g)" % content)
        elif kind == "Color":
            parts.append("Color(0x%08x)" % content)
        elif kind in ("Url", "Raw"):
            parts.append("%s(%s)" % (kind, quoted(content)))
        elif kind == "LinearGradient":
            parts.append("LinearGradient(%s)" % dump(content))
        else:
            parts.append(kind)
    return " ".join(parts)


PIECES = ["#abc", "#ABC", "#a1b2c3", "#ff000080", "#abcde", "#12345g", "#", "-1.5px", "10pt", "50%", "12px",
          "0.5", "-", "--3", "1e3", "1e-3px", "-.5", "0x1p3", "0x", "0x.8", "-inf", "nan", "infinity", "9" * 30,
          "url(a.png)", "url(", "url", "linear-gradient(", "linear-gradient", ")", "(", ",", " ", "\t", "\r",
          "solid", "no-repeat", "repeat-x", "repeat-y", "repeat", "none", "transparent", "Arial", "a.ttf", "_",
          ".", "x", "px", ";", "{", "}", ":", "/*", "*/"]


def random_text(rng):
    text = ""
    for _ in range(rng.randrange(12)):
        if rng.randrange(12) == 0:
            text += chr(rng.choice([b for b in range(256) if b != 0x0A]))
        else:
            text += rng.choice(PIECES)
            if rng.randrange(3) == 0:
                text += " "
    return text


def main():
    tool = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 5000
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 110)
    texts = [random_text(rng) for _ in range(count)]
    with tempfile.NamedTemporaryFile("wb", suffix=".txt", delete=False) as file:
        file.write("".join(t + "\n" for t in texts).encode("latin-1"))
        name = file.name
    try:
        output = subprocess.run([tool, "--values", name], check=True, capture_output=True).stdout
    finally:
        os.unlink(name)
    lines = output.decode("latin-1").split("\n")[:-1]
    if len(lines) != len(texts):
        print("css-dump gave %d lines for %d texts" % (len(lines), len(texts)))
        return 1
    failures = 0
    for text, line in zip(texts, lines):
        expected = dump(parse_values(text))
        if line != expected:
            failures += 1
            if failures <= 10:
                print("text %s\n  css-dump %s\n  model    %s" % (quoted(text), line, expected))
    print("%d of %d value texts differ" % (failures, len(texts)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
