#!/usr/bin/env python3
"""Compares the program's literal notation and menu reading with the taught language's own.

Usage: python_agreement.py UNICODE_PROBE UNICODE_CATEGORIES
UNICODE_CATEGORIES lists the general categories of the Unicode version the program's table was
built from. Where this interpreter knows another version, only the code points that both versions
assign alike (the same category, or unassigned in both) are compared: a character new in either
version is printable in one and not in the other.
"""
import subprocess
import sys
import unicodedata

CODE_POINTS = 0x110000


def verdict(text):
    try:
        value = int(text)
    except ValueError:
        return "N"
    return str(value) if 1 <= value <= 7 else "R"


def expected_line(text):
    return f"{text!r} {verdict(text)}{verdict(text + '3')}{verdict('3' + text)}"


def read_categories(path):
    """The version named in the file, and the category of every code point in it."""
    with open(path, encoding="utf-8") as f:
        lines = [line.split() for line in f if not line.startswith("#")]
    categories = ["Cn"] * CODE_POINTS
    for first, last, category in lines[1:]:
        for cp in range(int(first, 16), int(last, 16) + 1):
            categories[cp] = category
    return lines[0][0], categories


def main():
    probe = subprocess.run([sys.argv[1]], check=True, stdout=subprocess.PIPE).stdout
    lines = probe.decode("utf-8", "surrogateescape").split("\n")
    table_version, lines = lines[0], lines[1:]
    listed_version, table_categories = read_categories(sys.argv[2])
    if listed_version != table_version:
        print(f"{sys.argv[2]} is for Unicode {listed_version}, the table for {table_version}: "
              "regenerate it with tools/gen_unicode_table.py --categories")
        return 1
    code_points = [c for c in range(CODE_POINTS) if not 0xD800 <= c <= 0xDFFF]
    texts = [chr(c) for c in code_points]
    # Bytes that are not UTF-8 on their own; the table's version plays no part in them.
    texts += [bytes([b]).decode("utf-8", "surrogateescape") for b in range(0x80, 0x100)]
    failures = compared = 0
    for index, (text, line) in enumerate(zip(texts, lines)):
        if index < len(code_points) and table_categories[ord(text)] != unicodedata.category(text):
            continue
        compared += 1
        expected = expected_line(text)
        if line != expected:
            failures += 1
            if failures <= 20:
                print(f"U+{ord(text):04X}: program {line!r}, expected {expected!r}")
    skipped = len(texts) - compared
    print(f"compared {compared} of {len(texts)} texts (each code point but the surrogates, and each byte "
          f"from 0x80 alone); left out {skipped} code points that Unicode {table_version} (the table) "
          f"and {unicodedata.unidata_version} (this interpreter) assign differently; {failures} differ")
    if len(lines) < len(texts):
        print(f"the probe gave {len(lines)} lines for {len(texts)} texts")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
