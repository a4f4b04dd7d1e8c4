#!/usr/bin/env python3
"""The real request program as a screen reader sees it on Linux: through AT-SPI, read with pyatspi, the
keys sent with xdotool. Every tab stop's role, name, description and states, and the label a reader
takes for it (Orca says a labelled-by relation's text before the name); after a refused request the
announcement (a notification as it shows, which Orca says) and the reasons of the marked fields, the
focus still on the button; after the consent the question said and the answer box named with it.

    accessibility_e2e.py QMXREG

Run it in an X display with a session bus of its own: xvfb-run -a dbus-run-session -- accessibility_e2e.py
QMXREG. It starts the accessibility bus itself (at-spi-bus-launcher) and the program with Qt's
accessibility on.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import e2e  # noqa: E402
from e2e import keys, type_text, wait_for, xdotool  # noqa: E402

CITY = "Address (City-Country-Citt\u00e0):"
GROUP = "Per ambienti operativi Windows: 9x/NT/ME/2000Prof/XP/Vista/Win7/Win8 a 32 e 64 bit"
NUMARIA = "TAVELLO NUMARIA (in italiano)" + " " * 56 + "40 Mb"
# The stops, in the order Tab walks them: role, name, and the states each has beyond enabled, sensitive,
# showing, visible and focusable.
STOPS = [
    ("text", "Name Surname/Company: name", {"editable"}),
    ("text", "Name Surname/Company: surname", {"editable"}),
    ("text", "Address (Street-Via-N\u00b0):", {"editable"}),
    ("text", CITY + " city", {"editable"}),
    ("text", CITY + " province", {"editable"}),
    ("text", CITY + " country", {"editable"}),
    ("text", "E-Mail (certificata):", {"editable"}),
    ("text", "Rewrite E-Mail:", {"editable"}),
    ("radio button", NUMARIA, set()),
    ("check box", "License accepted", set()),
    ("text", "License", {"multi line", "read only"}),
    ("check box", "Privacy authorized", set()),
    ("text", "Privacy", {"multi line", "read only"}),
    ("text", "Risolvi l'operazione   ->", {"editable", "read only"}),  # as Qt reports a read-only line
    ("text", "Answer the question ->", {"editable"}),
    ("push button", "Request free Sw - Richiedi Sw gratuito", set()),
]
COMMON = {"enabled", "sensitive", "showing", "visible", "focusable", "focused"}
REFUSAL = ("Request not sent - Richiesta non inviata. Check - Controllare: Name Surname/Company: name; "
           "Address (Street-Via-N\u00b0); " + CITY + " city; E-Mail (certificata); Rewrite E-Mail; Select a "
           "product: - Seleziona un prodotto; License accepted; Privacy authorized; Answer the question. Data to small!")
REASONS = {
    "Name Surname/Company: name": "Required: name or company - Obbligatorio: nome o ente",
    "Name Surname/Company: surname": "",
    CITY + " city": "Required: city - Obbligatorio: citt\u00e0",
    "E-Mail (certificata):": "Missing or wrong e-mail address - Indirizzo e-mail mancante o errato",
    NUMARIA: "Choose a product - Scegliere un prodotto",
    "License accepted": "Accept the License - Accettare la licenza",
    "Answer the question ->": "Answer the question - Risolvi l'operazione",
}


class Reader:
    """What a screen reader is told: the notifications as they show, and the objects of the program."""

    def __init__(self):
        self.alerts = []
        self.lock = threading.Lock()
        pyatspi.Registry.registerEventListener(self.showing, "object:state-changed:showing")
        # As a screen reader does: without listeners for them, changes of names, descriptions and states
        # would not reach the reader's copy of the objects.
        pyatspi.Registry.registerEventListener(lambda event: None, "object:property-change", "object:state-changed")

    def showing(self, event):
        try:
            if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
                with self.lock:
                    self.alerts.append(event.source.name)
        except Exception:  # an object gone meanwhile
            pass

    def take_alerts(self, expected=0):
        """The notifications heard since the last call, waiting a while for the number expected."""
        deadline = time.monotonic() + 10 * e2e.PATIENCE
        while True:
            with self.lock:
                if len(self.alerts) >= expected or time.monotonic() > deadline:
                    time.sleep(0.5)  # and one more, if there is one, to be told
                    alerts, self.alerts = self.alerts, []
                    return alerts
            time.sleep(0.1)

    def focus_on(self, name):
        """The focused object once it is heard as name, or whatever has the focus after a while."""
        deadline = time.monotonic() + 5 * e2e.PATIENCE
        while True:
            focus = self.focused()
            if (focus is not None and heard(focus) == name) or time.monotonic() > deadline:
                return focus
            time.sleep(0.1)

    def application(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "QMXReg_Ord2":
                return app
        return None

    def focused(self):
        app = self.application()
        if app is None:
            return None
        found = pyatspi.findDescendant(app, lambda o: o.getState().contains(pyatspi.STATE_FOCUSED))
        return found

    def named(self, name):
        return pyatspi.findDescendant(self.application(), lambda o: o.name == name and o.getRole() != pyatspi.ROLE_LABEL)


def bus_named(name):
    from gi.repository import Gio, GLib
    reply = Gio.bus_get_sync(Gio.BusType.SESSION, None).call_sync(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        GLib.Variant("(s)", (name,)), None, Gio.DBusCallFlags.NONE, -1, None)
    return reply.unpack()[0]


def states(obj):
    return {pyatspi.stateToString(s) for s in obj.getState().getStates()}


def ancestors(obj):
    found = []
    while (obj := obj.parent) is not None:
        found.append(obj)
    return found


def heard(obj):
    """The name a reader says: the text of the labels it is labelled by (a group labelling what it holds
    is said as the context, not as the name), else its own name."""
    around = ancestors(obj)
    labels = [target for relation in obj.getRelationSet()
              if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
              for target in (relation.getTarget(i) for i in range(relation.getNTargets())) if target not in around]
    return " ".join(label.name.strip() for label in labels) if labels else obj.name


def describe(obj):
    return (obj.getRoleName(), heard(obj), obj.description, sorted(states(obj) - COMMON))


def check(reader, failures):
    first = wait_for("the focus in the first box", lambda: (f := reader.focused()) and heard(f) == STOPS[0][1] and f)
    seen = [first]
    for _, name, _ in STOPS[1:]:
        keys("Tab")
        seen.append(reader.focus_on(name))
    for obj, (role, name, extra) in zip(seen, STOPS):
        if obj is None:
            failures.append(f"no focus where {name!r} was expected")
            continue
        got = describe(obj)
        if got != (role, name, "", sorted(extra)):
            failures.append(f"stop {got!r}, expected {(role, name, '', sorted(extra))!r}")
    product = seen[8]
    if product is not None and (product.parent.name != GROUP or product.parent.getRoleName() != "panel"):
        failures.append(f"the products lie in {describe(product.parent)!r}, not in their group")

    # A refusal of the empty form, sent from the button.
    reader.take_alerts()
    keys("Return")
    alerts = reader.take_alerts(expected=1)
    if alerts != [REFUSAL]:
        failures.append(f"the refusal announced {alerts!r}, expected [{REFUSAL!r}]")
    focus = reader.focus_on(STOPS[-1][1])
    if focus is None or heard(focus) != STOPS[-1][1]:
        failures.append(f"after the refusal the focus is on {focus and describe(focus)!r}")
    for name, reason in REASONS.items():
        obj = reader.named(name)
        if obj is None or obj.description != reason:
            failures.append(f"{name!r} is described {obj and obj.description!r}, expected {reason!r}")

    # Filled in, the product and the licence chosen, the consent given: the question is said.
    keys("Tab")
    for text, tabs in [("Istituto Comprensivo", 2), ("Via Roma 1", 1), ("Torino", 3), ("scuola@istituto.example", 1),
                       ("scuola@istituto.example", 1)]:
        type_text(text)
        keys(*["Tab"] * tabs)
    keys("space", "Tab", "space", "Tab", "Tab")
    reader.take_alerts()
    keys("space")
    alerts = reader.take_alerts(expected=1)
    question = reader.named("Risolvi l'operazione   ->")
    question = question.queryText().getText(0, -1) if question else ""
    focus = reader.focus_on(f"Answer the question -> {question} =")
    if not question or alerts != [f"Question - Domanda: {question} ="]:
        failures.append(f"the consent announced {alerts!r} with the question {question!r}")
    if focus is None or heard(focus) != f"Answer the question -> {question} =":
        failures.append(f"after the consent the focus is on {focus and describe(focus)!r}")
    name_box = reader.named("Name Surname/Company: name")
    if name_box is None or name_box.description:
        failures.append("the name box still gives a reason once filled in")


def main():
    qmxreg = os.path.abspath(sys.argv[1])
    folder = tempfile.mkdtemp(prefix="qmxreg-a11y-")
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    program = None
    failures = []
    try:
        with open(os.path.join(folder, "qmxreg.ini"), "w", encoding="utf-8", newline="\r\n") as f:
            f.write(e2e.SETTINGS)
        os.chmod(os.path.join(folder, "qmxreg.ini"), 0o600)
        # The program asks the session bus for the accessibility bus as it starts: the launcher must have
        # its name by then, or the bus would start a second one.
        wait_for("the accessibility bus", lambda: bus_named("org.a11y.Bus"), seconds=30)
        env = dict(os.environ, QMXREG_CONFIG=os.path.join(folder, "qmxreg.ini"), QT_QPA_PLATFORM="xcb",
                   QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        errors = open(os.path.join(folder, "stderr.txt"), "w+")
        program = subprocess.Popen([qmxreg], cwd=folder, env=env, stdout=subprocess.DEVNULL, stderr=errors)
        reader = Reader()
        try:
            window = wait_for("the request form", lambda: program.poll() is None and subprocess.run(
                ["xdotool", "search", "--name", "QMX SOFTWARE - Modulo"], capture_output=True, text=True).stdout.split())
        except SystemExit:
            errors.seek(0)
            print(f"the program's status: {program.poll()}; its errors: {errors.read()[-3000:]}")
            raise
        xdotool("windowfocus", "--sync", window[0])
        wait_for("the program on the accessibility bus", reader.application)

        def run():
            try:
                check(reader, failures)
            except BaseException as e:  # noqa: BLE001 - reported as a failure
                failures.append(f"{type(e).__name__}: {e}")
            finally:
                pyatspi.Registry.stop()

        threading.Thread(target=run, daemon=True).start()
        pyatspi.Registry.start()
    finally:
        if program is not None:
            program.terminate()
            program.wait(timeout=30)
        bus.terminate()
        bus.wait(timeout=30)
        shutil.rmtree(folder, ignore_errors=True)
    e2e.conclude(failures, "a screen reader hears every field by its name, the refusal and the question")


if __name__ == "__main__":
    main()
