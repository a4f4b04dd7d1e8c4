#!/usr/bin/env python3
"""The real request program sent with the keyboard alone, as a user who never touches the mouse would:
xdotool gives the program's window the X input focus and types; every field is reached with Tab, the
product picked with the space bar, the boxes ticked with it, a wrong answer sent with Enter and refused,
the boxes ticked again (Shift+Tab back to them), the right answer sent with Enter, the instructions box
and the closing question answered with Enter. Then the files are checked.

    keyboard_e2e.py linux QMXREG QMXCRYPT
    keyboard_e2e.py wine WINE_RUN PREFIX QMXREG_EXE WINTOOL_EXE

Run it inside an X display (xvfb-run -a). On Linux the question is known from the clock: the program
draws it from the tens of seconds of the time when the consent is given, with a fixed generator, and the
consent is given early in a ten-second span. Under Wine it is read off the form by wintool.exe.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

# The Wine side, xdotool, the arithmetic and the request file's check are those of the mouse-driven test
# beside the Windows suites.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import e2e  # noqa: E402
from e2e import DESKTOP, keys, type_text, wait_for, xdotool  # noqa: E402

TITLE = e2e.TITLE
PASSPHRASE = e2e.PASSPHRASE
# The answers of the 30 questions, in their order.
ANSWERS = ["11", "24", "16", "4", "88", "18", "27", "5", "8", "23", "42", "11", "21", "4", "28",
           "11", "32", "16", "46", "4", "24", "22", "56", "7", "56", "12", "18", "6", "26", "30"]
EXPECTED = e2e.request_patterns(r"TAVELLO-NUMARIA-\(English\)", r"(\d+\.\d+\.\d+\.\d+)?", ".*")


class Questions:
    """The program's draw: a 32-bit linear congruential generator from state 0, the first question of a
    draw at most 14 plus the digit d, the next ones lower."""

    def __init__(self):
        self.state = 0

    def below(self, bound):
        self.state = (self.state * 134775813 + 1) & 0xFFFFFFFF
        return (self.state * bound) >> 32

    def draw(self, digit):
        u = digit + 15
        while True:
            u -= 1
            number = self.below(29) + u
            if 1 <= number <= 30:
                return number


class Linux:
    def __init__(self, qmxreg, qmxcrypt):
        self.qmxreg, self.qmxcrypt = qmxreg, qmxcrypt
        self.questions = Questions()
        self.program = None

    def start(self, folder):
        suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
        env = dict(os.environ, QMXREG_CONFIG=os.path.join(folder, "qmxreg.ini"), QT_QPA_PLATFORM="xcb",
                   LSAN_OPTIONS=f"{os.environ.get('LSAN_OPTIONS', '')}:suppressions={suppressions}".lstrip(":"))
        self.errors = open(os.path.join(folder, "stderr.txt"), "w+")
        self.program = subprocess.Popen([self.qmxreg], cwd=folder, env=env, stdout=subprocess.DEVNULL,
                                        stderr=self.errors)
        window = wait_for("the request form", lambda: search(TITLE))
        # No window manager: the X input focus is given to the window itself, as a window manager would
        # on start; the program puts its own focus in the first box when it is activated.
        xdotool("windowfocus", "--sync", window)
        time.sleep(1.5)

    def consent_and_answer(self, right):
        """Ticks the privacy box (the focus on it) early in a ten-second span; types the answer."""
        while time.localtime().tm_sec % 10 > 5:
            time.sleep(0.2)
        digit = time.localtime().tm_sec // 10
        keys("space")
        if time.localtime().tm_sec // 10 != digit:
            sys.exit("FAIL: the consent took over four seconds")
        number = self.questions.draw(digit)
        type_text(ANSWERS[number - 1] if right else "999")
        return number

    def guard_failures(self):
        """What the running program lacks of its start's guard: SIGXFSZ ignored, no core dump."""
        with open(f"/proc/{self.program.pid}/status") as f:
            ignored = int(next(line for line in f if line.startswith("SigIgn:")).split()[1], 16)
        with open(f"/proc/{self.program.pid}/limits") as f:
            core = next(line for line in f if line.startswith("Max core file size")).split()[4:6]
        failures = [] if ignored & (1 << (25 - 1)) else ["SIGXFSZ is not ignored"]  # SIGXFSZ is 25
        return failures + ([] if core == ["0", "0"] else [f"core files allowed: {core}"])

    def running(self):
        return self.program is not None and self.program.poll() is None

    def focus_newest_window(self):
        # With no window manager, a box the program opens does not take the X input focus by itself: the
        # newest top-level window of the program gets it.
        found = subprocess.run(["xdotool", "search", "--maxdepth", "1", "--onlyvisible", "--pid",
                                str(self.program.pid)], capture_output=True, text=True).stdout.split()
        if found:
            subprocess.run(["xdotool", "windowfocus", "--sync", max(found, key=int)], capture_output=True)
            time.sleep(0.5)

    def failure(self):
        """What went wrong at the program's end (a sanitizer's report, say), or None."""
        if self.program.returncode == 0:
            return None
        self.errors.seek(0)
        return f"the program ended with status {self.program.returncode}: {self.errors.read()[-2000:]}"

    def request_lines(self, folder):
        with open(os.path.join(folder, "pass.txt"), "wb") as f:
            f.write(PASSPHRASE.encode("utf-8") + b"\n")  # a passphrase file holds UTF-8 text
        out = subprocess.run([self.qmxcrypt, "read-request", "--passphrase-file", "pass.txt", "DatiKVZxQMX.txt"],
                             cwd=folder, capture_output=True)
        return out.stdout.decode("cp1252", "replace").splitlines()

    def stop(self):
        if self.running():
            self.program.terminate()
            self.program.wait(timeout=30)


class Wine:
    def __init__(self, wine_run, prefix, exe, wintool):
        self.wine_run, self.prefix, self.exe, self.wintool = wine_run, prefix, exe, wintool

    def tool(self, *args, desktop=True):
        result = self.wine.tool("wintool.exe", *args, desktop=desktop)
        if desktop and result:
            # The helper, started on the desktop, may have taken the activation: the harness gives it
            # back to the form, as it stood before the helper ran.
            self.wine.tool("wintool.exe", "front", TITLE)
        return result

    def start(self, folder):
        shutil.copy(self.exe, os.path.join(folder, "QMXReg_Ord2.exe"))
        shutil.copy(self.wintool, os.path.join(folder, "wintool.exe"))
        self.wine = e2e.Wine(self.wine_run, self.prefix, folder)
        self.program = self.wine.start_on_desktop("QMXReg_Ord2.exe")
        desktop = wait_for("the Wine desktop", lambda: search(f"{DESKTOP} - Wine desktop"), seconds=180)
        # The desktop window holds the X input focus and hands the keys to the active window (taking the
        # X focus, it activates itself: the form is brought back to the front after it).
        xdotool("windowfocus", "--sync", desktop)
        wait_for("the request form", lambda: self.tool("origin", TITLE), seconds=180)
        time.sleep(1.5)

    def consent_and_answer(self, right):
        keys("space")
        question = wait_for("the question", lambda: self.tool("text", TITLE, "130", "565")).decode("cp1252")
        type_text(e2e.answer(question) if right else "999")
        return question

    def running(self):
        # No bringing the form to the front here: a box of the program may be the one to answer.
        return bool(self.wine.tool("wintool.exe", "origin", TITLE))

    def guard_failures(self):
        return []  # Windows has neither file-size signals nor core files

    def focus_newest_window(self):
        pass  # the Wine desktop keeps the X focus and hands the keys to the active window

    def failure(self):
        return None  # the Wine loader's status says nothing of the program's

    def request_lines(self, folder):
        return e2e.read_request(self.wine, folder)

    def stop(self):
        if self.program.poll() is None:
            self.program.terminate()
            self.program.wait(timeout=30)


def search(name):
    found = subprocess.run(["xdotool", "search", "--name", f"^{re.escape(name)}$"], capture_output=True,
                           text=True).stdout.split()
    return found[0] if found else None


def run(platform, folder):
    platform.start(folder)
    guard_failures = platform.guard_failures()
    # The focus starts in the name box; every field is reached with Tab.
    for text in ["Istituto Comprensivo", "Plesso Nord", "Via Roma 1", "Torino", "TO", "Italia",
                 "scuola@istituto.example", "scuola@istituto.example"]:
        type_text(text)
        keys("Tab")
    # The product group: one stop; Down picks the next product, the English one.
    keys("Down", "Tab", "space", "Tab", "Tab")  # the licence accepted; past its text to the privacy box
    question = platform.consent_and_answer(right=False)
    print(f"question {question}, answered wrongly")
    keys("Tab", "Return")  # the request button
    time.sleep(2)
    if os.path.exists(os.path.join(folder, "DatiKVZxQMX.txt")) or not platform.running():
        sys.exit("FAIL: a wrong answer was not refused")
    # The refusal took both boxes back; the focus stayed on the button: back to the licence box.
    keys(*["shift+Tab"] * 6, "space", "Tab", "Tab")
    question = platform.consent_and_answer(right=True)
    print(f"question {question}, answered")
    keys("Tab", "Return")
    # The instructions box (OK), then "Chiudere?": Enter answers each, until the program ends.
    deadline = time.monotonic() + 180
    while time.monotonic() < deadline:
        time.sleep(2)
        if os.path.exists(os.path.join(folder, "xReadme.txt")) and not platform.running():
            break
        platform.focus_newest_window()
        keys("Return")
    else:
        sys.exit("FAIL: the program did not end after the request was sent")
    failures = guard_failures + ([platform.failure()] if platform.failure() else [])
    failures += e2e.request_failures(platform.request_lines(folder), EXPECTED)
    e2e.conclude(failures, "sent with the keyboard alone, after a refusal; the request file reads back")


def main():
    kind, args = sys.argv[1], sys.argv[2:]
    args = [os.path.abspath(a) if os.path.exists(a) else a for a in args]
    platform = Linux(*args) if kind == "linux" else Wine(*args)
    folder = tempfile.mkdtemp(prefix="qmxreg-keys-")
    try:
        with open(os.path.join(folder, "qmxreg.ini"), "w", encoding="utf-8", newline="\r\n") as f:
            f.write(e2e.SETTINGS)
        os.chmod(os.path.join(folder, "qmxreg.ini"), 0o600)  # it holds the FTP password
        try:
            run(platform, folder)
        finally:
            platform.stop()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
