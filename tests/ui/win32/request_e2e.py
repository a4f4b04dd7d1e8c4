#!/usr/bin/env python3
"""The real request program (QMXReg_Ord2.exe) under Wine, on a Wine desktop inside an X display: the form is filled in with
keys and clicks at the places of its layout, the question answered, the request submitted, the closing
question answered; then the files it wrote are checked (the request file decrypted with the engines,
all ten lines; xReadme.txt byte for byte).

    request_e2e.py WINE_RUN PREFIX QMXREG_EXE WINTOOL_EXE [--screenshot OUT.png]

Run it inside an X display (xvfb-run -a); it needs xdotool. With --screenshot it stops after filling in
the form and writes a picture of the window instead of submitting. QMX_E2E_PATIENCE multiplies every
time limit, for a Wine whose program starts take minutes (32-bit Wine under emulation). What it shares
with the keyboard test (tests/app/keyboard_e2e.py) is in tests/support/e2e.py.
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from e2e import (ORDER_MAIL, PATIENCE, SETTINGS, TECH_MAIL, TITLE, DESKTOP, Wine, answer, conclude,  # noqa: E402
                 read_request, request_failures, request_patterns, wait_for, xdotool)


def readme_for(order_mail, tech_mail):
    """The fifteen lines of xReadme.txt for these mail addresses, byte for byte (Windows-1252, CR LF
    between)."""
    return (
        " " * 49 + 'by "QMX SOFTWARE"\r\n'
        + " " * 56 + "*   *   * \r\n"
        + " " * 22 + "ATTENZIONE, PER COMPLETARE LA VS. RICHIESTA\r\n"
        '    E\' NECESSARIO INVIARE IL FILE "DatiKVZxQMX.txt" IN ALLEGATO ALLA VOSTRA MAIL A:\r\n'
        + " " * 43 + order_mail + "\r\n"
        '    Il file denominato "DatiKVZxQMX.txt" \u00e8 stato creato automaticamente sul Vostro PC,\r\n'
        ' lo potete trovare nella stessa directory in cui avete compilato la form "QMXReg_Ord2.exe".\r\n'
        '(Es: se avete compilato "QMXReg_Ord2.exe" in C:/ il file "DatiKVZxQMX.txt" si trover\u00e0 in C:/)\r\n'
        '   (Es: se avete compilato "QMXReg_Ord2.exe" sul desktop, il file comparir\u00e0 sul desktop).\r\n'
        + " " * 56 + "*   *   * \r\n"
        + " " * 23 + "Invieremo, entro un giorno lavorativo, una mail con i dati\r\n"
        + " " * 28 + "per il download del prodotto software richiesto\r\n"
        + " " * 56 + "*   *   * \r\n"
        + " " * 46 + "Per informazioni tecniche: \r\n"
        + " " * 47 + tech_mail
    ).encode("cp1252")


README = readme_for(ORDER_MAIL, TECH_MAIL)


def png_from_bmp(bmp, png):
    with open(bmp, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    assert bits == 24
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):  # bottom-up
        row = data[offset + y * stride: offset + y * stride + width * 3]
        rows.append(b"\0" + bytes(b for i in range(0, len(row), 3) for b in (row[i + 2], row[i + 1], row[i])))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(png, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def main():
    args = sys.argv[1:]
    screenshot = None
    if "--screenshot" in args:
        at = args.index("--screenshot")
        screenshot = os.path.abspath(args[at + 1])
        del args[at:at + 2]
    wine_run, prefix, qmxreg, wintool = args
    folder = tempfile.mkdtemp(prefix="qmxreg-e2e-")
    try:
        shutil.copy(qmxreg, os.path.join(folder, "QMXReg_Ord2.exe"))
        shutil.copy(wintool, os.path.join(folder, "wintool.exe"))
        with open(os.path.join(folder, "qmxreg.ini"), "w", encoding="utf-8", newline="\r\n") as f:
            f.write(SETTINGS)
        wine = Wine(wine_run, prefix, folder)
        program = wine.start_on_desktop("QMXReg_Ord2.exe")
        try:
            run(wine, program, folder, screenshot)
        finally:
            if program.poll() is None:
                program.terminate()
                program.wait(timeout=30 * PATIENCE)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def run(wine, program, folder, screenshot):
    click = fill_in(wine)
    if screenshot:
        bmp = os.path.join(folder, "form.bmp")
        wine.tool("wintool.exe", "shot", TITLE, "form.bmp")
        png_from_bmp(bmp, screenshot)
        print(f"wrote {screenshot}")
        return
    submit(wine, folder, click)
    check(wine, folder)


def fill_in(wine):
    """Waits for the request form on the Wine desktop and fills it in, the question answered; gives the
    click at a place of the form's client area."""
    def find_desktop():
        found = subprocess.run(["xdotool", "search", "--name", f"{DESKTOP} - Wine desktop"], capture_output=True,
                               text=True).stdout.split()
        return found[0] if found else None

    # The desktop first: a helper started while the program is still making it could wait for ever.
    desktop = wait_for("the Wine desktop", find_desktop, seconds=180)
    origin = wait_for("the request form", lambda: wine.tool("wintool.exe", "origin", TITLE), seconds=180)
    x0, y0, width, height = map(int, origin.split())
    print(f"client area at {x0},{y0}, {width} by {height}")
    geometry = xdotool("getwindowgeometry", "--shell", desktop)
    dx = int(re.search(r"X=(-?\d+)", geometry)[1])
    dy = int(re.search(r"Y=(-?\d+)", geometry)[1])

    def click(x, y):
        xdotool("mousemove", str(dx + x0 + x), str(dy + y0 + y), "click", "1")
        time.sleep(0.3)

    def type_into(x, y, text):
        click(x, y)
        xdotool("type", "--delay", "30", text)
        time.sleep(0.3)

    # Places of the layout table, a few pixels inside each control.
    type_into(152 + 8, 70 + 10, "Istituto Comprensivo")   # EdN1
    type_into(312 + 8, 70 + 10, "Plesso Nord")            # EdCgn1
    type_into(152 + 8, 94 + 10, "Via Roma 1")             # EdN2
    type_into(152 + 8, 118 + 10, "Torino")                # EdAdr
    type_into(312 + 8, 118 + 10, "TO")                    # EdCity
    type_into(408 + 8, 118 + 10, "Italia")                # EdCountry
    type_into(152 + 8, 142 + 10, "scuola@istituto.example")  # EdMail
    type_into(152 + 8, 179 + 10, "scuola@istituto.example")  # EdMail2
    click(32 + 6, 252 + 18 * 4 + 8)                       # the fifth product: TAVELLO NUMARIA (in italiano)
    click(16 + 6, 488 + 8)                                # CheckBoxLic
    click(16 + 6, 528 + 8)                                # CheckBoxPriv: draws the question
    question = wait_for("the question", lambda: wine.tool("wintool.exe", "text", TITLE, "130", "565"))
    question = question.decode("cp1252")
    type_into(198 + 8, 555 + 12, answer(question))        # EdRis
    print(f"question {question!r} answered")
    return click


def submit(wine, folder, click, box=None):
    """Presses the request button and answers the boxes until the program has ended; xReadme.txt is
    looked for in folder. With box, the text of the instruction box (wintool's "box") is read first and
    handed to it."""
    click(248 + 120, 554 + 12)                            # Button1: the submission
    if box:
        box(wait_for("the instruction box", lambda: wine.tool("wintool.exe", "box", "QMXReg_Ord2"),
                     seconds=120).decode("utf-8"))
    # The instructions box (OK), then the closing question "Chiudere?" (Yes, its first button): Return
    # answers each, until the request form is gone.
    deadline = time.monotonic() + 180 * PATIENCE
    while time.monotonic() < deadline:
        time.sleep(1.5)
        written = os.path.exists(os.path.join(folder, "xReadme.txt"))
        if written and not wine.tool("wintool.exe", "origin", TITLE):
            break
        xdotool("key", "Return")
    else:
        sys.exit("FAIL: the program did not end after the submission")
    print("submitted; the program ended")


def check_failures(wine, folder, readme=README, passphrase=None):
    """What differs in the files the submission wrote into folder: xReadme.txt byte for byte, the request
    file decrypted line by line."""
    failures = []
    with open(os.path.join(folder, "xReadme.txt"), "rb") as f:
        written = f.read()
    if written != readme:
        failures.append(f"xReadme.txt differs:\n{written!r}\nexpected\n{readme!r}")
    guid = r"[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}"
    lines = read_request(wine, folder) if passphrase is None else read_request(wine, folder, passphrase)
    return failures + request_failures(lines, request_patterns(r"TAVELLO-NUMARIA-\(italiano\)",
                                                               r"\d+\.\d+\.\d+\.\d+", guid))


def check(wine, folder):
    conclude(check_failures(wine, folder), "request file: ten lines as expected; xReadme.txt byte for byte")


if __name__ == "__main__":
    main()
