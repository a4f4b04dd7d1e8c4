"""What the end-to-end tests of the real request program share: its settings and window, the Wine
desktop harness, xdotool, waiting with patience, the question's arithmetic, and the request file read
back and compared line by line. Imported by tests/ui/win32/request_e2e.py and tests/app/keyboard_e2e.py.

QMX_E2E_PATIENCE multiplies every time limit, for a Wine whose program starts take minutes (32-bit Wine
under emulation).
"""
import os
import re
import subprocess
import sys
import time

PATIENCE = float(os.environ.get("QMX_E2E_PATIENCE", "1"))
TITLE = " QMX SOFTWARE - Modulo per richiesta fornitura gratuita riservato alle Scuole"
DESKTOP = "qmxe2e"
PASSPHRASE = "Pa55-w\u00e8!"  # eight characters, one outside ASCII
ORDER_MAIL = "ordini@qmx.example"
TECH_MAIL = "info@qmx.example"

SETTINGS = f"""; settings of the end-to-end test
[request]
passphrase="{PASSPHRASE}"
order_mail={ORDER_MAIL}
tech_mail={TECH_MAIL}

[ftp]
host=ftp.qmx.example
login=demo
password=demo
"""

class Wine:
    def __init__(self, wine_run, prefix, folder):
        self.wine_run, self.prefix, self.folder = wine_run, prefix, folder
        self.out = os.path.join(folder, "wintool.out")

    def start_on_desktop(self, *command):
        return subprocess.Popen([self.wine_run, self.prefix, "explorer", f"/desktop={DESKTOP},900x800", *command],
                                cwd=self.folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def tool(self, wintool, *args, desktop=True):
        """Runs wintool (on the test's desktop when asked); its result, or None when it found nothing."""
        if os.path.exists(self.out):
            os.remove(self.out)
        command = [wintool, "wintool.out", *args]
        if desktop:
            command = ["explorer", f"/desktop={DESKTOP},900x800", *command]
        try:
            subprocess.run([self.wine_run, self.prefix, *command], cwd=self.folder, timeout=60 * PATIENCE,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        except subprocess.TimeoutExpired:
            return None
        # a program started on a desktop may still be finishing when its starter returns
        for _ in range(50):
            if os.path.exists(self.out):
                time.sleep(0.1)
                with open(self.out, "rb") as f:
                    return f.read()
            time.sleep(0.1)
        return None


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout.strip()


# Keys and text sent to the window that has the focus on the X display, with the pauses a busy machine needs
# before the program has taken them.
def keys(*names):
    for name in names:
        xdotool("key", "--clearmodifiers", name)
        time.sleep(0.3)


def type_text(text):
    xdotool("type", "--delay", "40", text)
    time.sleep(0.3)


def wait_for(what, probe, seconds=90):
    deadline = time.monotonic() + seconds * PATIENCE
    while time.monotonic() < deadline:
        value = probe()
        if value:
            return value
        time.sleep(0.5)
    sys.exit(f"FAIL: timed out waiting for {what}")


def answer(question):
    match = re.fullmatch(r"\s*(\d+)\s*([-+*:x])\s*(\d+)\s*", question)
    if not match:
        sys.exit(f"FAIL: the question {question!r} is not an operation")
    a, op, b = int(match[1]), match[2], int(match[3])
    return str({"+": a + b, "-": a - b, "*": a * b, "x": a * b, ":": a // b if b else 0}[op])


def request_patterns(product, address, profile):
    """The ten lines of the request file the tests fill in, as patterns; the product line, the machine's
    address and its hardware profile as given."""
    return [
        r" %0& ORDINE GRATUITO PER SCUOLE:",
        r" %1& \S{10}-\d\d\D\d\d\D\d\d.*",  # the time in the regional format
        rf" %2& {address}",
        r" %3& Istituto Comprensivo - Plesso Nord",
        r" %4& Via Roma 1",
        r" %5& Torino TO Italia",
        r" %6& scuola@istituto\.example",
        rf" %7& {product}",
        r" %8& [0-9A-F]{8}",
        rf" %9& {profile}",
    ]


def read_request(wine, folder, passphrase=PASSPHRASE):
    """The request file's lines, decrypted with the engines by wintool.exe (in folder, the working folder
    of the Wine runs)."""
    with open(os.path.join(folder, "pass.bin"), "wb") as f:
        f.write(passphrase.encode("cp1252"))
    lines = wine.tool("wintool.exe", "read-request", "DatiKVZxQMX.txt", "pass.bin", desktop=False)
    return (lines or b"").decode("cp1252").split("\n")[:-1]


def request_failures(lines, patterns):
    """What differs between the lines read back and their patterns."""
    failures = []
    if len(lines) != len(patterns):
        failures.append(f"the request file holds {len(lines)} lines: {lines!r}")
    failures += [f"request line {line!r} does not match {pattern!r}" for line, pattern in zip(lines, patterns)
                 if not re.fullmatch(pattern, line)]
    return failures


def conclude(failures, success):
    """Prints each failure and fails the test, or prints the success."""
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print(success)
