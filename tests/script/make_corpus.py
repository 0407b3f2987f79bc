#!/usr/bin/env python3
"""Writes a large Orvex text for the lexer's differential test and its benchmark.

Usage: make_corpus.py OUTPUT [LINES]. The text is the same on every run (fixed seed): classes
with fields, loops, switches, interpolated and verbatim strings with formats, regular
expressions, numbers of every form and comments, about 20 tokens a line (175k in 8,800 lines).
"""
import random
import sys

WORDS = ["score", "item", "door", "key", "room", "hero", "count", "index", "name", "value",
         "speed", "angle", "scene", "sprite", "sound", "volume", "path", "target", "state"]
CHARACTERS = ["a", "z", "\\n", "\\x41", "\\u{E9}"]
NUMBERS = ["0", "1", "42", "12l", "0x1F", "0xFFL", "1.5", "2.25e3", "1e5", "0x1.8p3", "3.0d", "0x.8p1d"]


def name(rng):
    return rng.choice(WORDS) + rng.choice(["", "s", "2", "_a", "Count", "Index"])


def expression(rng, depth=0):
    kind = rng.randrange(9 if depth < 4 else 4) if depth else 4
    if kind == 0:
        return rng.choice(NUMBERS)
    if kind == 1:
        return name(rng)
    if kind == 2:
        return f"{name(rng)}.{name(rng)}({rng.choice(NUMBERS)})"
    if kind == 3:
        return f"{name(rng)}[{rng.choice(NUMBERS)}]"
    if kind == 4:
        op = rng.choice(["+", "-", "*", "/", "%", "<<", "> >", "&&", "||", "==", "!=", "<=", ">=", "??", "&", "|", "^"])
        return f"{expression(rng, depth + 1)} {op} {expression(rng, depth + 1)}"
    if kind == 5:
        return f"({expression(rng, depth + 1)})"
    if kind == 6:
        return string(rng, depth + 1)
    if kind == 7:
        return rng.choice(["/ab+c/", "/[a-z]+\\/x/g", "/^\\d{2,3}$/i", "/a|b/"])
    return f"{expression(rng, depth + 1)} ? {expression(rng, depth + 1)} : {expression(rng, depth + 1)}"


def string(rng, depth):
    kind = rng.randrange(6)
    if kind == 0:
        return f'"Hello ${name(rng)}! \\n"'
    if kind == 1:
        return f'"total: ${{{name(rng)} + 1}} of ${{{name(rng)} | 0.00}}"'
    if kind == 2:
        return f'@"C:\\dir\\{name(rng)} ""quoted"" $$"'
    if kind == 3:
        return f'L"wide \\x41\\u{{1F600}} ${{ f({{{name(rng)}}}) }}"'
    if kind == 4 and depth < 3:
        return f'"outer ${{ "{name(rng)} ${{{expression(rng, depth + 1)}}}" }} end"'
    return "'" + rng.choice(CHARACTERS) + "'"


def statement(rng, indent):
    pad = "  " * indent
    kind = rng.randrange(8)
    if kind == 0:
        return [f"{pad}var {name(rng)} = {expression(rng)} + {expression(rng)} * {expression(rng)};"]
    if kind == 1:
        return [f"{pad}{name(rng)}.{name(rng)} {rng.choice(['=', '+=', '-=', '*=', '/=', '<<=', '>>=', '|='])} {expression(rng)} - {expression(rng)};"]
    if kind == 2:
        return [f"{pad}if ({expression(rng)}) {{", f"{pad}  {name(rng)}[{expression(rng)}]++;", f"{pad}}} else {{",
                f"{pad}  {name(rng)}.{name(rng)}({expression(rng)}, {expression(rng)})--;", f"{pad}}}"]
    if kind == 3:
        return [f"{pad}for (var i = 0; i < {rng.choice(NUMBERS)}; i++) {{",
                f"{pad}  print({string(rng, 0)});", f"{pad}}}"]
    if kind == 4:
        return [f"{pad}// {name(rng)} is checked before the {name(rng)}", f"{pad}return {expression(rng)};"]
    if kind == 5:
        return [f"{pad}switch ({name(rng)}) {{", f"{pad}  case 1: break;", f"{pad}  case \"{name(rng)}\": {name(rng)} = 1...5;",
                f"{pad}  default: break;", f"{pad}}}"]
    if kind == 6:
        return [f"{pad}/* {name(rng)}: {expression(rng)} */ {name(rng)}(function [weak {name(rng)}] (int a) => a * 2);"]
    return [f"{pad}while ({name(rng)} != null && !{name(rng)}) {{ yield; }}"]


def class_block(rng, number):
    lines = [f"class {name(rng).capitalize()}{number} : GameBehaviour {{",
             f"  static int {name(rng)} = {rng.choice(NUMBERS)};",
             f"  string[] {name(rng)}s;"]
    for method in range(3):
        lines.append(f"  override function {name(rng)}{method}(ref int {name(rng)}, float {name(rng)}) {{")
        for _ in range(rng.randrange(4, 9)):
            lines += statement(rng, 2)
        lines.append("  }")
    lines.append("}")
    lines.append("")
    return lines


def main():
    output = sys.argv[1]
    wanted = int(sys.argv[2]) if len(sys.argv) > 2 else 8800
    rng = random.Random(77)
    lines = ["#!/usr/bin/orvex", "// A generated corpus for the lexer's tests and benchmark."]
    number = 0
    while len(lines) < wanted:
        lines += class_block(rng, number)
        number += 1
    with open(output, "w", encoding="utf-8") as file:
        file.write("\n".join(lines[:wanted]) + "\n")


if __name__ == "__main__":
    main()
