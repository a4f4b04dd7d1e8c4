#!/usr/bin/env python3
"""The real QMXReg_Ord2.exe under Wine as a screen reader sees it through MSAA, from another process:
wintool.exe, started beside it on the Wine desktop, names every visible stop of the form
(AccessibleObjectFromWindow, get_accName), then presses the request button on the empty form and
listens for the refusal's alert (SetWinEventHook, EVENT_SYSTEM_ALERT).

    accessibility_e2e.py WINE_RUN PREFIX QMXREG_EXE WINTOOL_EXE

Run it inside an X display (xvfb-run -a).
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from e2e import SETTINGS, TITLE, Wine, conclude, wait_for  # noqa: E402

CITY = "Address (City-Country-Citt\u00e0):"
# Every box, button and consent, each once; the products by their captions.
NAMES = ["Name Surname/Company: name", "Name Surname/Company: surname", "Address (Street-Via-N\u00b0):",
         CITY + " city", CITY + " province", CITY + " country", "E-Mail (certificata):", "Rewrite E-Mail:",
         "License accepted", "License", "Privacy authorized", "Privacy", "Risolvi l'operazione   ->",
         "Answer the question ->", "Request free Sw - Richiedi Sw gratuito",
         "TAVELLO NUMARIA (english language)" + " " * 44 + "40 Mb"]
BUTTON = "Request free Sw - Richiedi Sw gratuito"
REFUSAL = ("Request not sent - Richiesta non inviata. Check - Controllare: Name Surname/Company: name; "
           "Address (Street-Via-N\u00b0); " + CITY + " city; E-Mail (certificata); Rewrite E-Mail; Select a "
           "product: - Seleziona un prodotto; License accepted; Privacy authorized; Answer the question. "
           "Data to small!")


def main():
    wine_run, prefix, exe, wintool = (os.path.abspath(a) for a in sys.argv[1:5])
    folder = tempfile.mkdtemp(prefix="qmxreg-msaa-")
    program = None
    failures = []
    try:
        with open(os.path.join(folder, "qmxreg.ini"), "w", encoding="utf-8", newline="\r\n") as f:
            f.write(SETTINGS)
        shutil.copy(exe, os.path.join(folder, "QMXReg_Ord2.exe"))
        shutil.copy(wintool, os.path.join(folder, "wintool.exe"))
        wine = Wine(wine_run, prefix, folder)
        program = wine.start_on_desktop("QMXReg_Ord2.exe")
        wait_for("the request form", lambda: wine.tool("wintool.exe", "origin", TITLE), seconds=180)

        names = wait_for("the names", lambda: wine.tool("wintool.exe", "names", TITLE)).decode("utf-8").splitlines()
        for name in NAMES:
            if names.count(name) != 1:
                failures.append(f"{name!r} is heard {names.count(name)} times among {names!r}")
        alert = wine.tool("wintool.exe", "alert", TITLE, BUTTON)
        alert = alert.decode("utf-8") if alert else None
        if alert != REFUSAL:
            failures.append(f"the refusal raised the alert {alert!r}, expected {REFUSAL!r}")
    finally:
        if program is not None and program.poll() is None:
            program.terminate()
            program.wait(timeout=30)
        shutil.rmtree(folder, ignore_errors=True)
    conclude(failures, "MSAA names every stop of QMXReg_Ord2.exe and hears its refusal")


if __name__ == "__main__":
    main()
