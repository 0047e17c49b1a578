#!/usr/bin/env python3
"""The beginners' mistakes that the lesson documents show, typed at this interpreter's prompt.

Usage: mistakes_test.py LESSONS_DIR
Each row holds the lines typed at the >>> prompt, the Pythons that answer them with the row's
last line, and the document that quotes that line. Every row in this interpreter's range must end
with its line here; every row's line must stand in its document (whitespace aside, since a
message wider than the document's 80 columns is shown over two lines).
"""
import os
import re
import subprocess
import sys

NEWEST = (99, 99)

# document, first and last Python, lines typed, the error's last line
MISTAKES = [
    ("print.txt", (3, 8), (3, 9), ['print("Hello)'],
     "SyntaxError: EOL while scanning string literal"),
    ("print.txt", (3, 10), NEWEST, ['print("Hello)'],
     "SyntaxError: unterminated string literal (detected at line 1)"),
    ("print.txt", (3, 8), (3, 9), ["print(\"Hello')"],
     "SyntaxError: EOL while scanning string literal"),
    ("print.txt", (3, 10), NEWEST, ["print(\"Hello')"],
     "SyntaxError: unterminated string literal (detected at line 1)"),
    ("while_if.txt", (3, 8), (3, 9), ["if temperature > 25"],
     "SyntaxError: invalid syntax"),
    ("while_if.txt", (3, 10), NEWEST, ["if temperature > 25"],
     "SyntaxError: expected ':'"),
    ("while_if.txt", (3, 8), (3, 9), ["if temperature > 25:", 'print("It is hot today.")', ""],
     "IndentationError: expected an indented block"),
    ("while_if.txt", (3, 10), NEWEST, ["if temperature > 25:", 'print("It is hot today.")', ""],
     "IndentationError: expected an indented block after 'if' statement on line 1"),
    ("while_if.txt", (3, 8), (3, 9), ["x = 5", "if x = 5:"],
     "SyntaxError: invalid syntax"),
    ("while_if.txt", (3, 10), NEWEST, ["x = 5", "if x = 5:"],
     "SyntaxError: invalid syntax. Maybe you meant '==' or ':=' instead of '='?"),
    # What 3.13's prompt holds after Tab on lines it had already set in by four.
    ("functions.txt", (3, 8), NEWEST,
     ["def multiplyFunction():", "        a = 5", "            b = 10", ""],
     "IndentationError: unexpected indent"),
    # What 3.8 to 3.12 get from Tab, which puts in a tab character, beside the space bar.
    ("functions.txt", (3, 8), NEWEST, ["def multiplyFunction():", "    a = 5", "\tb = 10", ""],
     "TabError: inconsistent use of tabs and spaces in indentation"),
    ("functions.txt", (3, 8), NEWEST, ["def multiplyFunction():", "\ta = 5", "    b = 10", ""],
     "IndentationError: unindent does not match any outer indentation level"),
    ("functions.txt", (3, 8), (3, 10),
     ["def nap():", "    sleep(1)", "    from time import sleep", "", "nap()"],
     "UnboundLocalError: local variable 'sleep' referenced before assignment"),
    ("functions.txt", (3, 11), NEWEST,
     ["def nap():", "    sleep(1)", "    from time import sleep", "", "nap()"],
     "UnboundLocalError: cannot access local variable 'sleep' where it is not associated"
     " with a value"),
]

PROMPTS = re.compile(r"^(?:>>> |\.\.\. )*")


def last_line(typed):
    """The last line Python writes, its prompts aside, for `typed` at its interactive prompt."""
    result = subprocess.run([sys.executable, "-I", "-q", "-i"], input="\n".join(typed) + "\n",
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            universal_newlines=True, check=False)
    lines = [PROMPTS.sub("", line) for line in result.stdout.splitlines()]
    return [line for line in lines if line.strip()][-1]


def words(text):
    return " ".join(text.split())


def main():
    lessons_dir = sys.argv[1]
    version = sys.version_info[:2]
    faults = []
    for document, first, last, typed, expected in MISTAKES:
        with open(os.path.join(lessons_dir, document), encoding="ascii") as f:
            if words(expected) not in words(f.read()):
                faults.append("%s does not quote: %s" % (document, expected))
        if first <= version <= last:
            seen = last_line(typed)
            if seen != expected:
                faults.append("%r: expected %r, got %r" % (typed, expected, seen))
    for fault in faults:
        print(fault)
    print("%d of %d rows in range of Python %d.%d" % (
        sum(first <= version <= last for _, first, last, _, _ in MISTAKES), len(MISTAKES), *version))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
