#!/usr/bin/python3
"""Reads the running program through the accessibility bus, as a screen reader
does, and drives it with the keyboard (xdotool): the roles and names of the
tree, the preset fields' values and ranges, the focus, the remaining-time
phrase while counting and the notice's event at each expiry.

Preset 1 is set to 3 seconds and preset 2 to 2 seconds, so the notice comes up
at the first expiry and is told again at the second, while it is still up."""

import os
import subprocess
import sys
import time
from pathlib import Path

import pyatspi
from gi.repository import GLib

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "harness"))
from harness import children, descendants, tabs_to  # noqa: E402 (imported once the harness folder is on sys.path)

MAIN_TITLE = os.environ["KACHIRIN_TITLE"]  # set by CMake from project()
NOTICE_TITLE = "Kachirin"
NOTICE_TEXT = "時間になりました。"
FIELDS = [f"設定{mark} {unit}" for mark in "①②③" for unit in ("時間", "分", "秒")]

events = []  # (type, detail1, role, name), in the order they came


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    for event in events[-40:]:
        print("  event", event, file=sys.stderr)
    sys.exit(1)


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, predicate, timeout=30):
    """Polls generously: the machine may be loaded."""
    deadline = time.monotonic() + timeout
    while True:
        pump()
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            fail(f"{what} within {timeout} s")
        time.sleep(0.05)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "80", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "80", text], check=True)


def on_event(event):
    try:
        role, name = event.source.getRoleName(), event.source.name
    except Exception as error:  # the object may be gone already
        role, name = "?", str(error)
    events.append((event.type, event.detail1, role, name))


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app is not None and app.name == "kachirin":
            return app
    return None


def top_level(app, name):
    for window in children(app):
        if window is not None and window.name == name:
            return window
    return None


def check_main_window(app):
    main = top_level(app, MAIN_TITLE)
    if main is None:
        fail(f"no window named {MAIN_TITLE!r}: {[w.name for w in children(app)]}")
    if main.getRole() != pyatspi.ROLE_FRAME:
        fail(f"the main window is a {main.getRoleName()}, not a frame")
    notice = top_level(app, NOTICE_TITLE)
    if notice is not None and notice.getState().contains(pyatspi.STATE_SHOWING):
        fail("the notice shows at start")

    nodes = list(descendants(main))
    spins = {n.name: n for n in nodes if n.getRole() == pyatspi.ROLE_SPIN_BUTTON}
    if sorted(spins) != sorted(FIELDS):
        fail(f"spin buttons {sorted(spins)}, not the nine preset fields")
    for name, spin in spins.items():
        value = spin.queryValue()
        maximum = 999 if name.endswith("時間") else 59
        got = (value.currentValue, value.minimumValue, value.maximumValue)
        if got != (0, 0, maximum):
            fail(f"{name}: value, minimum, maximum {got}, not (0, 0, {maximum})")
        if spin.childCount != 0:
            fail(f"{name} has {spin.childCount} children: its editor and step buttons show")
        if spin.queryText().getText(0, -1) != "0":
            fail(f"{name} reads {spin.queryText().getText(0, -1)!r}")
    unnamed = [n.getRoleName() for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and not n.name]
    if unnamed:
        fail(f"unnamed buttons in the main window: {unnamed}")
    display = [n for n in nodes if n.name.startswith("残り ")]
    if [n.name for n in display] != ["残り 0時間 00分 00秒"]:
        fail(f"the remaining-time phrase reads {[n.name for n in display]}")
    print(f"ok: frame {MAIN_TITLE!r} with nine spin buttons (0 to 999 / 0 to 59, no children), "
          f"no unnamed buttons, {display[0].name!r}")
    return spins


def focused(name):
    return any(e[:4] == ("object:state-changed:focused", 1, "spin button", name) for e in events)


def set_field(spins, tabs, name, seconds):
    keys(*["Tab"] * tabs)
    wait_for(f"the focus on the spin button {name!r}", lambda: focused(name))
    type_text(str(seconds))
    wait_for(f"{name} reading {seconds}", lambda: spins[name].queryValue().currentValue == seconds)


def notice_shown():
    return [i for i, e in enumerate(events)
            if e[:4] == ("object:state-changed:showing", 1, "alert", NOTICE_TITLE)]


def main():
    app = wait_for("the program on the accessibility bus", application, timeout=60)
    spins = check_main_window(app)
    for kind in ("object:state-changed:focused", "object:state-changed:showing",
                 "object:property-change:accessible-name", "object:property-change:accessible-value",
                 "window:activate"):
        pyatspi.Registry.registerEventListener(on_event, kind)
    # From the first focus, on REPEAT.
    set_field(spins, tabs_to("1s"), "設定① 秒", 3)
    set_field(spins, tabs_to("2s") - tabs_to("1s"), "設定② 秒", 2)
    if not any(e[0] == "object:property-change:accessible-value" and e[3] == "設定② 秒" for e in events):
        fail("no value change event from 設定② 秒")
    # A value set through the bus goes through the field's value setter: into its range.
    spins["設定③ 分"].queryValue().currentValue = 75
    wait_for("設定③ 分 brought to 59", lambda: spins["設定③ 分"].queryText().getText(0, -1) == "59")
    spins["設定③ 分"].queryValue().currentValue = 0
    wait_for("設定③ 分 back to 0", lambda: spins["設定③ 分"].queryValue().currentValue == 0)
    print("ok: the focus and the typed values reach the spin buttons; a value set over the bus is kept in range")
    keys("alt+s")

    first = wait_for("the notice shown as an alert", notice_shown, timeout=40)[0]
    phrases = [e[3] for e in events[:first]
               if e[0] == "object:property-change:accessible-name" and e[3].startswith("残り ")]
    # The event names the object only; its name is read when the event is
    # handled, so a loaded machine may skip a value, never reorder them.
    seconds = [int(p[-3:-1]) for p in dict.fromkeys(phrases) if p.startswith("残り 0時間 00分 0")]
    if len(seconds) < 2 or seconds != sorted(seconds, reverse=True) or not set(seconds) <= {0, 1, 2, 3}:
        fail(f"the remaining-time phrase did not count down from 3 s: {phrases}")
    notice = top_level(app, NOTICE_TITLE)
    if notice is None or notice.getRole() != pyatspi.ROLE_ALERT:
        fail(f"the notice is {notice and notice.getRoleName()}, not an alert")
    texts = [n.name for n in descendants(notice) if n.getRole() == pyatspi.ROLE_LABEL]
    if texts != [NOTICE_TEXT]:
        fail(f"the alert's text is {texts}")
    if notice.description != NOTICE_TEXT:
        fail(f"the alert's description is {notice.description!r}, not its text")
    print(f"ok: the phrase followed the countdown ({' | '.join(dict.fromkeys(phrases))}); "
          f"alert {NOTICE_TITLE!r} reading {NOTICE_TEXT!r}, its description too, announced (state-changed:showing)")

    wait_for("the alert told again at the second expiry, the notice still up",
             lambda: len(notice_shown()) >= 2, timeout=40)
    activations = [e[3] for e in events if e[0] == "window:activate"]
    print(f"ok: the alert is announced at the second expiry too; window:activate seen for {activations}")


if __name__ == "__main__":
    main()
