#!/usr/bin/env python3
"""Drives zelvane.exe under wine as a user types: at a console, and through pipes.

Usage: wine_console.py WINE ZELVANE_EXE SCENARIO
Wine gives a program whose standard streams are a terminal a console of its own (ReadConsoleW,
WriteConsoleW, Ctrl-C as a console event), which it draws on the terminal with cursor sequences.
What is shown there is matched as text with those sequences taken out. Exits 77 when wine cannot
give the program a console.
"""
import codecs
import fcntl
import os
import pty
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

SKIP = 77
SELECTION = "\n Selection:  "
REFUSAL = "\nYou entered letters, spaces, or a combination of illegal characters, Please try again \n"
LAST_PAUSE = "you are finished with this topic!"


class Failure(Exception):
    pass


class Skip(Exception):
    pass


def shown_text(drawn):
    """The text of what wine drew: a cursor moved forward over blank cells counts as spaces."""
    text = re.sub(r"\x1b\[(\d*)C", lambda m: " " * int(m.group(1) or "1"), drawn)
    text = re.sub(r"\x1b\[[0-?]*[ -/]*[@-~]|\x1b\][^\x07]*\x07|\x1b[@-Z\\-_]", "", text)
    return text.replace("\r", "")


def readable(shown):
    """`shown` with the screen-high runs of empty lines that clearing draws cut short."""
    return re.sub(r"\n{4,}", "\n\n\n", shown)


class Program:
    """The program under wine; subclasses give it its standard streams."""

    def __init__(self, output_fd):
        self.drawn = ""
        self.seen = 0  # where the next text to wait for is looked for
        self._output_fd = output_fd
        self._decoder = codecs.getincrementaldecoder("utf-8")("replace")

    def shown(self):
        return shown_text(self.drawn)

    def as_shown(self, text):
        """The ways `text`, as the program writes it, may be shown."""
        return [text]

    def _read(self, timeout):
        """False once the program's output has ended."""
        ready, _, _ = select.select([self._output_fd], [], [], timeout)
        if not ready:
            return True
        try:
            chunk = os.read(self._output_fd, 65536)
        except OSError:  # a terminal is gone with the last process on it
            chunk = b""
        self.drawn += self._decoder.decode(chunk)
        return bool(chunk)

    def wait_for(self, text, seconds=30):
        """Waits until `text` is shown after what was waited for last."""
        deadline = time.monotonic() + seconds
        while True:
            shown = self.shown()
            for drawn in self.as_shown(text):
                found = shown.find(drawn, self.seen)
                if found >= 0:
                    self.seen = found + len(drawn)
                    return
            if time.monotonic() > deadline or not self._read(0.1):
                raise Failure(f"not shown within {seconds} s: {text!r}\nshown since the last step:\n"
                              f"{readable(shown[self.seen:])}")

    def wait_for_keys_taken(self):
        pass

    def has_ended(self):
        raise NotImplementedError

    def exit_status(self, seconds=20):
        """The exit status once the program has ended; it must end within `seconds`."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.has_ended():
                return self.status
            self._read(0.1)
        raise Failure(f"still running {seconds} s on")


class AtAConsole(Program):
    """Standard input and output a pseudo-terminal, where wine sets up its console."""

    def __init__(self, wine, exe, work_dir, arguments):
        pid, fd = pty.fork()
        if pid == 0:
            self._start(wine, exe, work_dir, arguments)
        super().__init__(fd)
        self.pid = pid
        self.status = None

    @staticmethod
    def _start(wine, exe, work_dir, arguments):
        # Wide enough that no line of the tutorial wraps.
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 250, 0, 0))
        # On a Unix terminal Ctrl-Z is the suspend key, taken by the terminal before wine sees it;
        # with it off the key reaches wine's console, as on Windows.
        settings = termios.tcgetattr(0)
        settings[6][termios.VSUSP] = b"\0"
        termios.tcsetattr(0, termios.TCSANOW, settings)
        os.chdir(work_dir)
        try:
            os.execv(wine, [wine, exe] + arguments)
        finally:
            os._exit(127)

    def as_shown(self, text):
        """A console draws no blanks at the end of a line."""
        return [re.sub(" +\n", "\n", text)]

    def draws_beyond_the_bmp(self, since):
        """Whether wine drew a character beyond the BMP whole since `since`: some versions keep one
        UTF-16 unit a cell and draw each half as U+FFFD, a pair kept whole or not."""
        return re.search("[\U00010000-\U0010FFFF]", self.shown()[since:]) is not None

    def wait_for_keys_taken(self, seconds=30):
        """Waits until wine's console has the terminal: it echoes and edits lines itself. Keys
        typed before then are cooked by the terminal, Enter arriving as a line feed."""
        deadline = time.monotonic() + seconds
        while termios.tcgetattr(self._output_fd)[3] & (termios.ECHO | termios.ICANON):
            if time.monotonic() > deadline:
                if "\x1b[" not in self.drawn:
                    raise Skip("wine gave the program no console: it wrote to the terminal as a stream")
                raise Failure("wine's console never took the terminal")
            self._read(0.01)

    def type(self, keys):
        os.write(self._output_fd, keys.encode("utf-8"))

    def has_ended(self):
        pid, status = os.waitpid(self.pid, os.WNOHANG)
        if not pid:
            return False
        self.pid = 0
        self.status = os.WEXITSTATUS(status) if os.WIFEXITED(status) else -os.WTERMSIG(status)
        return True

    def close(self):
        if self.pid:
            os.killpg(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
            self.pid = 0
        os.close(self._output_fd)


class ThroughPipes(Program):
    """Standard input and output pipes held by the test: answers written ahead."""

    def __init__(self, wine, exe, work_dir, arguments):
        self._process = subprocess.Popen([wine, exe] + arguments, cwd=work_dir, stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, start_new_session=True)
        super().__init__(self._process.stdout.fileno())

    def type(self, keys):
        self._process.stdin.write(keys.replace("\r", "\n").encode("utf-8"))
        self._process.stdin.flush()

    def has_ended(self):
        self.status = self._process.poll()
        return self.status is not None

    def close(self):
        if self._process.poll() is None:
            os.killpg(self._process.pid, signal.SIGKILL)
        self._process.stdin.close()
        self._process.stdout.close()
        self._process.wait()


def menu_refusal_lesson3_and_end_of_input(console):
    console.wait_for(SELECTION)
    # Wine gives a console's title to the terminal as its window title.
    if "\x1b]0;Zelvane\x07" not in console.drawn:
        raise Failure("the console window was not named Zelvane")
    console.wait_for_keys_taken()
    # Beyond ASCII, typed at the console: shown intact in the refusal.
    console.type("été 中\r")
    console.wait_for("invalid literal for int() with base 10: 'été 中'" + REFUSAL)
    console.wait_for(SELECTION)
    console.type("3\r")
    console.wait_for("press enter to continue..")
    console.type("\r")
    console.wait_for("Enter a number between 1 and 9 or a single letter\n")
    console.type("xy\r")
    console.wait_for("Enter another\n")
    console.type("7\r")
    console.wait_for("I checked the length of your input and it is greater than 1")
    # One character beyond the BMP, two UTF-16 units at the console, is one character.
    console.wait_for("Enter a number between 1 and 9 or a single letter\n")
    typed_at = len(console.shown())
    console.type("\U0001F600\r")
    console.wait_for("Enter another\n")
    console.type("7\r")
    # Where wine draws its own echo of the character in halves, it draws the program's so too.
    if console.draws_beyond_the_bmp(typed_at):
        console.wait_for("\nI combine \U0001F600 and 7 by just converting both to a string: \U0001F6007\n")
    else:
        print("note: this wine draws a character beyond the BMP in halves; how the program writes one "
              "is left to the unit tests of the chunker")
    console.wait_for('Type "main()" to go back to the main menu\n')
    console.type("main()\r")
    console.wait_for(SELECTION)
    # Ctrl-Z then Enter ends input, as on Windows, where the console's line then starts with 0x1A.
    console.type("\x1a\r")
    status = console.exit_status()
    if status != 0:
        raise Failure(f"exit status {status} after Ctrl-Z and Enter")


def up_recalls_a_refused_line(console):
    """The console's own editing: Up brings back the line before, to be mended."""
    console.wait_for(SELECTION)
    console.wait_for_keys_taken()
    console.type("7x\r")
    console.wait_for("invalid literal for int() with base 10: '7x'" + REFUSAL)
    console.wait_for(SELECTION)
    console.type("\x1b[A\x7f\r")  # Up, Backspace, Enter
    console.wait_for("press enter to continue..")


def tab_indents_by_four_spaces(console):
    """Tab wakes the console's read and becomes spaces to the next multiple of four columns:
    two after a wide character beyond the BMP (two UTF-16 units, two columns), shown in the menu's
    refusal; four at the start of the functions lesson's assignment, three after one space."""
    console.wait_for(SELECTION)
    console.wait_for_keys_taken()
    console.type("\U0001F600\tx\r")
    console.wait_for(REFUSAL)
    # This wine may draw the character in halves; the spaces after it are what counts.
    refused = re.findall(r"base 10: '(?:\U0001F600|\ufffd+)([^']*)x'", console.shown())
    if refused != ["  "]:
        raise Failure(f"Tab after \U0001F600 gave {refused!r}, not two spaces:\n{readable(console.shown())}")
    console.wait_for(SELECTION)
    console.type("5\r")
    console.wait_for("press enter to continue..")
    console.type("\r")
    console.wait_for("that defines it:")
    console.type("def multiplyFunction():\r")
    console.wait_for("equal it to 5\n")
    console.type("\ta = 5\r")
    console.wait_for("equal it to 10\n")
    console.type(" \tb = 10\r")
    console.wait_for("multiply(a,b)")


def enter_during_the_last_pause_of_lesson4(program):
    """Takes lesson 4 to its last pause, presses Enter during it, then chooses lesson 7 at the
    menu that follows; returns what was shown from the last pause on."""
    program.wait_for(SELECTION)
    program.wait_for_keys_taken()
    program.type("4\r")
    program.wait_for("press enter to continue..")
    program.type("\r")
    program.wait_for("nothing for 5 seconds\n")
    program.type("sleep(5)\r")
    program.wait_for("'from time import sleep'\n")
    program.type("from time import sleep\r")
    program.wait_for("witness the magic\n")
    program.type("sleep(5)\r")
    program.wait_for(LAST_PAUSE)  # shown as the last pause begins
    program.type("\r")
    program.wait_for(SELECTION)
    program.type("7\r")
    program.wait_for("press enter to continue..")
    shown = program.shown()
    return shown[shown.find(LAST_PAUSE):]


def typed_during_a_pause_then_ctrl_c(console):
    # An impatient Enter answers nothing: the menu after the pause waits for its choice.
    after_pause = enter_during_the_last_pause_of_lesson4(console)
    if "invalid literal" in after_pause:
        raise Failure(f"the Enter typed during the pause was read at the menu:\n{readable(after_pause)}")
    # Ctrl-C ends the program at once, from a prompt, with the status STATUS_CONTROL_C_EXIT,
    # 0xC000013A, of which wine passes on the last byte. Wine's own handler would end it with 0.
    if console.has_ended():
        raise Failure("ended at a prompt before Ctrl-C")
    console.type("\x03")
    status = console.exit_status(10)
    if status != 0x3A:
        raise Failure(f"exit status {status} after Ctrl-C, not that of STATUS_CONTROL_C_EXIT")


def piped_during_a_pause(pipes):
    # Written into a pipe, the same empty line is an answer given ahead, and the menu reads it.
    after_pause = enter_during_the_last_pause_of_lesson4(pipes)
    if SELECTION + "invalid literal for int() with base 10: ''" + REFUSAL not in after_pause:
        raise Failure(f"the line written during the pause was not read at the menu:\n{after_pause}")


def version_at_a_console(console):
    # Written at the console and ended at once: the tutorial would wait for a choice.
    status = console.exit_status(30)
    if status != 0 or not re.search(r"^zelvane \d+\.\d+\.\d+$", console.shown(), re.MULTILINE):
        raise Failure(f"exit status {status}, shown:\n{console.shown()}")


def refusal_at_a_console(console):
    # The argument comes whole from the UTF-16 command line, and the message goes to the console
    # as UTF-16; a character beyond the BMP is left out, as this wine may draw it in halves.
    status = console.exit_status(30)
    console.wait_for("zelvane: unrecognized argument '--中é'\nTry 'zelvane --help' for more information.\n")
    if status != 2:
        raise Failure(f"exit status {status} after an unknown option")


SCENARIOS = {
    "menu_refusal_lesson3_and_end_of_input": (AtAConsole, menu_refusal_lesson3_and_end_of_input, []),
    "typed_during_a_pause_then_ctrl_c": (AtAConsole, typed_during_a_pause_then_ctrl_c, []),
    "piped_during_a_pause": (ThroughPipes, piped_during_a_pause, []),
    "version_at_a_console": (AtAConsole, version_at_a_console, ["--version"]),
    "refusal_at_a_console": (AtAConsole, refusal_at_a_console, ["--中é"]),
    "up_recalls_a_refused_line": (AtAConsole, up_recalls_a_refused_line, []),
    "tab_indents_by_four_spaces": (AtAConsole, tab_indents_by_four_spaces, []),
}


def main():
    wine, exe = sys.argv[1], os.path.abspath(sys.argv[2])
    streams, scenario, arguments = SCENARIOS[sys.argv[3]]
    if not shutil.which(wine):
        print(f"skipped: {wine} cannot be run")
        return SKIP
    work_dir = tempfile.mkdtemp()
    program = streams(wine, exe, work_dir, arguments)
    try:
        scenario(program)
    except Skip as reason:
        print(f"skipped: {reason}")
        return SKIP
    except Failure as failure:
        print(failure)
        return 1
    finally:
        program.close()
        shutil.rmtree(work_dir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
