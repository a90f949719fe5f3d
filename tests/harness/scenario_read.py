#!/usr/bin/python3
"""The Linux program as the keyboard scenario reads it (scenario.sh,
keyboard_scenario.txt), through the accessibility bus as a screen reader
sees it: one KEY=VALUE a line. The title is the X property's, read by
scenario.sh. Names of the Windows program's controls stand for Qt's."""

import re
import sys

import pyatspi

sys.dont_write_bytecode = True  # nothing written into the source tree
from harness import children, descendants  # noqa: E402 (the harness folder is this script's own)

MARKS = "①②③"
FIELDS = [f"設定{mark} {unit}" for mark in MARKS for unit in ("時間", "分", "秒")]
BUTTONS = {"START": "Button1", "STOP": "Button2", "RESET": "Button3", "CLEAR": "Button4"}


def name_of(node, in_notice):
    """The scenario's name of a control."""
    role = node.getRole()
    if in_notice:
        return "notice.Button1" if role == pyatspi.ROLE_PUSH_BUTTON else "notice"
    if role == pyatspi.ROLE_CHECK_BOX:
        return "CheckBox1"
    if role == pyatspi.ROLE_PUSH_BUTTON:
        return BUTTONS.get(node.name.split(" ")[0], node.name)
    if role == pyatspi.ROLE_RADIO_BUTTON:
        return "RadioButton%d" % (MARKS.index(node.name[-1]) + 1) if node.name[-1:] in MARKS else node.name
    if node.name in FIELDS:
        return "SpinEdit%d" % (FIELDS.index(node.name) + 1)
    if role in (pyatspi.ROLE_GROUPING, pyatspi.ROLE_PANEL) and node.name == "設定①～③":
        return "GroupBox1"
    return "%s:%s" % (node.getRoleName(), node.name)


def main(main_title):
    desktop = pyatspi.Registry.getDesktop(0)
    app = next((a for a in children(desktop) if a is not None and a.name == "kachirin"), None)
    if app is None:
        return
    windows = {w.name: w for w in children(app) if w is not None}
    main, notice = windows.get(main_title), windows.get("Kachirin")
    if main is None:
        return
    showing = notice is not None and notice.getState().contains(pyatspi.STATE_SHOWING)
    print("notice=%d" % showing)
    focus = "none"
    for window, in_notice in ((main, False), (notice, True)):
        if window is None:
            continue
        for node in descendants(window):
            states = node.getState()
            if states.contains(pyatspi.STATE_FOCUSED):
                focus = name_of(node, in_notice)
            role = node.getRole()
            if in_notice:
                continue
            if node.name in FIELDS:
                print("SpinEdit%d=%s" % (FIELDS.index(node.name) + 1, node.queryText().getText(0, -1)))
            elif role == pyatspi.ROLE_RADIO_BUTTON and states.contains(pyatspi.STATE_CHECKED):
                print("selector=%d" % (MARKS.index(node.name[-1]) + 1))
            elif role == pyatspi.ROLE_CHECK_BOX:
                print("repeat=%d" % states.contains(pyatspi.STATE_CHECKED))
            elif role == pyatspi.ROLE_PUSH_BUTTON and states.contains(pyatspi.STATE_SHOWING):
                if node.name.startswith("START"):
                    print("state=stopped")
                elif node.name.startswith("STOP"):
                    print("state=running")
            elif role == pyatspi.ROLE_STATUS_BAR:
                time = re.fullmatch(r"残り (\d+)時間 (\d+)分 (\d+)秒", node.name)
                if time:
                    print("display=%s:%s:%s" % time.groups())
    print("focus=" + focus)


if __name__ == "__main__":
    main(sys.argv[1])
