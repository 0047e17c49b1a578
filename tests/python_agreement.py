#!/usr/bin/env python3
"""Compares the program's literal notation and menu reading with the taught language's own.

Usage: python_agreement.py UNICODE_PROBE
Where this interpreter's Unicode version differs from the program's table, characters that
this interpreter does not know yet are left out.
"""
import subprocess
import sys
import unicodedata


def verdict(text):
    try:
        value = int(text)
    except ValueError:
        return "N"
    return str(value) if 1 <= value <= 7 else "R"


def expected_line(text):
    return f"{text!r} {verdict(text)}{verdict(text + '3')}{verdict('3' + text)}"


def main():
    probe = subprocess.run([sys.argv[1]], check=True, capture_output=True).stdout
    lines = probe.decode("utf-8", "surrogateescape").split("\n")
    table_version, lines = lines[0], lines[1:]
    same_version = table_version == unicodedata.unidata_version
    texts = [chr(c) for c in range(0x110000) if not 0xD800 <= c <= 0xDFFF]
    texts += [bytes([b]).decode("utf-8", "surrogateescape") for b in range(0x80, 0x100)]
    failures = compared = 0
    for text, line in zip(texts, lines):
        if not same_version and len(text) == 1 and unicodedata.category(text) == "Cn":
            continue
        compared += 1
        expected = expected_line(text)
        if line != expected:
            failures += 1
            if failures <= 20:
                print(f"U+{ord(text):04X}: program {line!r}, expected {expected!r}")
    print(f"compared {compared} characters (table {table_version}, "
          f"interpreter {unicodedata.unidata_version}); {failures} differ")
    return 1 if failures or len(lines) < len(texts) else 0


if __name__ == "__main__":
    sys.exit(main())
