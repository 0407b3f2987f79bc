#!/usr/bin/python3
"""The text box's UTF-8 stepping and its wrapped rows beside Python models of them.

UTF-8: 10,000 random byte strings; a valid text walks by the lengths of its characters'
encodings, and every byte of a sequence that Python's strict decoder (checked against iconv
on a sample) rejects is a character of one byte. Rows: random texts of characters one advance
wide (DejaVu Sans Mono) wrapped at random widths against the wrap rule, with every byte in the
byte-to-row index and the end of the text never in it.
Usage: text_box_model.py TEXTBOX_REPLAY
"""
import os
import random
import subprocess
import sys
import tempfile

ADVANCE = 6
REPLAY = sys.argv[1]
rng = random.Random(int(os.environ.get("TEXT_BOX_MODEL_SEED", "113")))


def escape(data: bytes) -> str:
    return "".join("\\x%02X" % b for b in data)


def run(script: str) -> list:
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(script)
    try:
        out = subprocess.run([REPLAY, f.name], capture_output=True, text=True, check=True).stdout
    finally:
        os.unlink(f.name)
    return out.splitlines()


def char_lengths(data: bytes) -> list:
    lengths, at = [], 0
    while at < len(data):
        step = 1
        for n in (2, 3, 4):
            chunk = data[at:at + n]
            if len(chunk) == n:
                try:
                    if len(chunk.decode("utf-8")) == 1:
                        step = n
                        break
                except UnicodeDecodeError:
                    pass
        lengths.append(step)
        at += step
    return lengths


def iconv_accepts(data: bytes) -> bool:
    return subprocess.run(["iconv", "-f", "UTF-8", "-t", "UTF-32LE"], input=data,
                          capture_output=True).returncode == 0


def random_bytes() -> bytes:
    pool = [0x41, 0x7F, 0x80, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF,
            0x9F, 0xA0, 0x8F, 0x90]
    return bytes(rng.choice(pool) if rng.random() < 0.7 else rng.randrange(1, 256)
                 for _ in range(rng.randrange(0, 12)))


def random_text() -> str:
    return "".join(chr(rng.choice([rng.randrange(0x20, 0x7F), rng.randrange(0xA0, 0x800),
                                   rng.randrange(0x800, 0xD800), rng.randrange(0x10000, 0x110000)]))
                   for _ in range(rng.randrange(0, 8)))


def check_utf8() -> None:
    cases = []
    for i in range(10000):
        if i % 2:
            text = random_text()
            cases.append((text.encode(), [len(c.encode()) for c in text]))
        else:
            data = random_bytes()
            cases.append((data, char_lengths(data)))
    # The model's idea of valid UTF-8 is iconv's.
    for data, _ in cases[:400:2]:
        strict = True
        try:
            data.decode("utf-8")
        except UnicodeDecodeError:
            strict = False
        assert iconv_accepts(data) == strict, data
    lines = run("".join("walk %s\n" % escape(data) for data, _ in cases))
    assert len(lines) == len(cases), (len(lines), len(cases))
    for (data, lengths), line in zip(cases, lines):
        expected = "walk%s back%s count %d" % ("".join(" %d" % n for n in lengths),
                                               "".join(" %d" % n for n in reversed(lengths)), len(lengths))
        assert line == expected, (data, line, expected)


def model_rows(data: bytes, width: int):
    """Rows and lines of the wrap rule, with every character ADVANCE wide."""
    rows, lines = [], []
    line_start = start = 0
    size = len(data)
    while start < size:
        at = blank = last = start
        run_width = 0
        while at < size and data[at] != 10 and run_width < width:
            if data[at] in (32, 9):
                blank = at
            step = char_lengths(data[at:at + 4])[0]
            run_width += ADVANCE
            last = at
            at += step
        brk = at
        if run_width > width:
            brk = blank if blank > start else last
        nxt = size if brk >= size else brk + char_lengths(data[brk:brk + 4])[0]
        rows.append((start, nxt - start, len(lines)))
        if brk >= size or data[brk] == 10 or nxt >= size:
            lines.append((line_start, nxt - line_start))
            line_start = nxt
        start = nxt
    if size == 0 or data[-1] == 10:
        rows.append((size, 0, len(lines)))
        lines.append((size, 0))
    return rows, lines


def check_rows() -> None:
    cases = []
    for _ in range(1500):
        text = "".join(rng.choice("ab  \n\u00e9\u20ac") for _ in range(rng.randrange(0, 30)))
        cases.append((text.encode(), rng.randrange(0, 60)))
    script = "wrap\n" + "".join("size %d 100\ntext %s\nprint\nindex\n" % (w, escape(d)) for d, w in cases)
    lines = iter(run(script))
    for data, width in cases:
        rows, text_lines = model_rows(data, width)
        next(lines)
        got_rows = [next(lines) for _ in rows]
        got_lines = [next(lines) for _ in text_lines]
        index = next(lines)
        assert got_rows == ["  row %d %d %d" % r for r in rows], (data, width, got_rows, rows)
        assert got_lines == ["  line %d %d" % l for l in text_lines], (data, width, got_lines, text_lines)
        runs = "".join(" %d-%d:%d" % (s, s + n - 1, i) for i, (s, n, _) in enumerate(rows) if n)
        assert index == "index" + runs, (data, width, index, runs)


check_utf8()
check_rows()
print("utf-8 walks and wrapped rows agree with the models")
