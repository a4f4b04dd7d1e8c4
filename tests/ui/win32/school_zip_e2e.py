#!/usr/bin/env python3
"""The school's zip as a school uses it: unpacked under Wine into a folder of the C: drive named as
schools name theirs, QMXReg_Ord2.exe started from that folder (as a double-click does) or from another
working folder (a shortcut's "Start in"), the form filled in and sent. Then: the request file and
xReadme.txt are in the working folder and read back with the zip's own settings (qmxreg.ini); the
instruction box names the addresses of those settings and ends with the request file's full path.

    school_zip_e2e.py WINE_RUN PREFIX ZIP WINTOOL_EXE [--new-prefix ARCH] RUN...

Each RUN is a name of the table below. With --new-prefix the prefix is made anew first (of ARCH, win64
or win32), so the zip meets a Wine where nothing ran before. Run it inside an X display (xvfb-run -a);
it needs xdotool, and the locales the runs name (scripts/install-deps makes them). QMX_E2E_PATIENCE
multiplies every time limit.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e import PATIENCE, Wine, conclude  # noqa: E402
from request_e2e import check_failures, fill_in, readme_for, submit  # noqa: E402

# name: (LANG and the ANSI code page Wine gives it, the program's folder, the working folder or None for
# the program's own, whether the box is read; under the Polish code page too, where its path names a folder
# Windows-1252 cannot hold)
RUNS = {
    "forli": ("en_US.UTF-8", "1252", "Scuola Primaria \u201cCitt\u00e0 di Forl\u00ec\u201d", None, True),
    "infanzia": ("en_US.UTF-8", "1252", "Scuola dell\u2019Infanzia", "Istituto \u2013 Sede \u20ac", True),
    "polish": ("pl_PL.UTF-8", "1250", "Szko\u0142a Podstawowa", None, True),
}


def settings_of(ini):
    """The [request] values of the zip's qmxreg.ini (plain key=value lines, a value maybe in quotes)."""
    values, section = {}, None
    with open(ini, encoding="utf-8-sig") as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                section = line[1:line.index("]")].strip().lower()
            elif section == "request" and "=" in line and not line.startswith((";", "#")):
                key, value = line.split("=", 1)
                value = value.strip()
                if len(value) >= 2 and value[0] == value[-1] == '"':
                    value = value[1:-1]
                values[key.strip().lower()] = value
    return values


def box_failures(text, order_mail, tech_mail, path):
    lines = text.split("\r\n")
    failures = []
    if len(lines) != 17:
        failures.append(f"the instruction box has {len(lines)} lines: {text!r}")
    else:
        wanted = {4: " " * 43 + order_mail, 14: " " * 45 + tech_mail,
                  15: " " * 28 + "PRESS OK TO FINISH - PREMI OK PER COMPLETARE", 16: path}
        failures += [f"line {n + 1} of the instruction box is {lines[n]!r}, not {line!r}"
                     for n, line in wanted.items() if lines[n] != line]
    return failures


def run(name, wine_run, prefix, zip_path, wintool):
    lang, code_page, program_folder, working_folder, read_box = RUNS[name]
    print(f"== {name}: C:\\{program_folder}\\QMXReg_Ord2.exe, working folder "
          f"C:\\{working_folder or program_folder}, LANG={lang}")
    os.environ["LANG"] = lang
    os.environ.pop("LC_ALL", None)
    drive_c = os.path.join(os.path.realpath(prefix), "drive_c")
    program_dir = os.path.join(drive_c, program_folder)
    working_dir = os.path.join(drive_c, working_folder) if working_folder else program_dir
    for folder in {program_dir, working_dir}:
        shutil.rmtree(folder, ignore_errors=True)
    # "Extract all": the zip's one top folder's files go into the program's folder.
    with zipfile.ZipFile(zip_path) as z, tempfile.TemporaryDirectory() as unpacked:
        z.extractall(unpacked)
        (top,) = os.listdir(unpacked)
        shutil.copytree(os.path.join(unpacked, top), program_dir)
    os.makedirs(working_dir, exist_ok=True)
    settings = settings_of(os.path.join(program_dir, "qmxreg.ini"))
    shutil.copy(wintool, os.path.join(working_dir, "wintool.exe"))
    wine = Wine(wine_run, prefix, working_dir)
    # Wine takes the code page from each program's locale.
    got = (wine.tool("wintool.exe", "acp", desktop=False) or b"").decode()
    if got != code_page:
        return [f"{name}: Wine runs under the ANSI code page {got!r}, not {code_page} (is {lang} made?)"]
    command = "QMXReg_Ord2.exe" if not working_folder else f"C:\\{program_folder}\\QMXReg_Ord2.exe"
    program = wine.start_on_desktop(command)
    texts = []
    try:
        click = fill_in(wine)
        print("the form opened")
        submit(wine, working_dir, click, texts.append if read_box else None)
    finally:
        if program.poll() is None:
            program.terminate()
            program.wait(timeout=30 * PATIENCE)
    failures = check_failures(wine, working_dir, readme_for(settings["order_mail"], settings["tech_mail"]),
                              settings["passphrase"])
    if read_box:
        path = f"C:\\{working_folder or program_folder}\\DatiKVZxQMX.txt"
        failures += box_failures(texts[0], settings["order_mail"], settings["tech_mail"], path)
    if working_folder and os.path.exists(os.path.join(program_dir, "DatiKVZxQMX.txt")):
        failures.append("the request file was written beside the program, not in the working folder")
    return [f"{name}: {failure}" for failure in failures]


def main():
    args = sys.argv[1:]
    arch = None
    if "--new-prefix" in args:
        at = args.index("--new-prefix")
        arch = args[at + 1]
        del args[at:at + 2]
    wine_run, prefix, zip_path, wintool, *runs = args
    if arch:
        prefix = os.path.realpath(prefix)
        shutil.rmtree(prefix, ignore_errors=True)
        with open(prefix + ".arch", "w") as f:
            f.write(arch + "\n")
        subprocess.run([os.path.join(os.path.dirname(wine_run), "wine-prefix"), prefix], check=True)
    failures = []
    for name in runs:
        failures += run(name, wine_run, prefix, zip_path, wintool)
    conclude(failures, f"the zip's program wrote the request where it was started ({', '.join(runs)})")


if __name__ == "__main__":
    main()
