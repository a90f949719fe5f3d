#!/usr/bin/python3
"""Drives the running program from the keyboard (xdotool) as a blind user
would, with Orca running, and compares what Orca spoke (the "SPEECH OUTPUT"
lines of its debug output) with what it must speak, step by step: the table
STEPS below. Preset 1 runs 45 s, presets 2 and 3 run 5 and 6 s with REPEAT
on, so that the notice comes up at the first expiry and again at two later
ones while it is still open; the expiry after those comes while the user
works in another program (xlogo). Orca's echo of each key pressed (an utterance
ending in a space, "tab ") is left out of the comparison."""

import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True

DEBUG = os.environ["ORCA_DEBUG"]
MAIN_TITLE = os.environ["KACHIRIN_TITLE"]
MAIN_WINDOW = os.environ["MAIN_WINDOW"]
NOTICE_TEXT = "時間になりました。"
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)' ?[{\[]")
STATUS_BAR = re.compile(r"^残り 0時間 00分 (\d\d)秒 status ?bar\.?$")

said_at = 0  # lines of speech that earlier steps have read


def spoken(echo=False):
    with open(DEBUG, encoding="utf-8", errors="replace") as debug:
        lines = [m.group(1) for m in map(SPEECH.search, debug) if m]
    return lines if echo else [line for line in lines if not line.endswith(" ")]


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    print("  Orca spoke, last:", file=sys.stderr)
    for line in spoken(echo=True)[-30:]:
        print(f"    {line!r}", file=sys.stderr)
    sys.exit(1)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "150", *names], check=True)


def orca_key(name, times=1):
    """NAME with Orca's modifier (Insert in the desktop layout) held, pressed
    TIMES in a row, in one run of xdotool: Orca counts the presses as one
    double press only when they come close together."""
    subprocess.run(["xdotool", "keydown", "Insert", "key", "--delay", "100", *[name] * times, "keyup", "Insert"],
                   check=True)


def tabs_each(*fields):
    """Tab once for each of FIELDS, waiting after each press until Orca has
    spoken that field's name, as a user who listens before the next key does
    (Orca drops a focus event when a newer one is already queued)."""
    for field in fields:
        before = len(spoken())
        keys("Tab")
        deadline = time.monotonic() + 30
        while not any(line.startswith(field) for line in spoken()[before:]):
            if time.monotonic() > deadline:
                fail(f"Tab to {field}: Orca did not speak it within 30 s: {spoken()[before:]}")
            time.sleep(0.1)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "150", text], check=True)


def settle(quiet=1.5, timeout=30):
    """Waits until Orca has said nothing new for QUIET seconds."""
    deadline = time.monotonic() + timeout
    count, since = len(spoken(echo=True)), time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.2)
        now = len(spoken(echo=True))
        if now != count:
            count, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return
    fail(f"Orca did not fall silent within {timeout} s")


def new_speech():
    return spoken()[said_at:]


def in_order(said, expected):
    """Whether the utterances EXPECTED come in SAID in this order."""
    rest = iter(said)
    return all(any(line == want for line in rest) for want in expected)


# The remaining seconds each status-bar command read, and when it was given.
status_seconds = []
status_times = []


def status_bar_command():
    status_times.append(time.monotonic())
    orca_key("KP_Enter", 2)


def status_bar_read(said):
    found = [int(m.group(1)) for m in map(STATUS_BAR.match, said) if m]
    if len(found) != 1:
        return f"not one status bar with the remaining time: {said}"
    status_seconds.append(found[0])
    hidden = [line for line in said if re.match(r"Default button is (START|RESET|CLEAR)", line)]
    return f"a hidden button named as the default: {hidden}" if hidden else None


def live(said):
    if len(status_seconds) < 2:
        return "no two status-bar readings"
    gone = status_seconds[-2] - status_seconds[-1]
    elapsed = status_times[-1] - status_times[-2]
    if abs(gone - elapsed) > 1.5:
        return f"the phrase moved {gone} s in {elapsed:.1f} s: {status_seconds}"
    return None


def status_bar_again(said):
    return status_bar_read(said) or live(said)


def one_line(said):
    lines = [line for line in said if line.startswith("残り")]
    if len(lines) != 1 or not re.match(r"^残り 0時間 00分 \d\d秒", lines[0]):
        return f"flat review did not read the remaining time as one line: {said}"
    units = [line for line in said if line.strip() in ("時間 分 秒", "時間", "分", "秒")]
    return f"the units were read on their own: {units}" if units else None


def no_selection(said):
    told = [line for line in said if "selected" in line.lower()]
    return f"the editor's selection was read: {told}" if told else None


def focus_on_main(said):
    focus = subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True, check=False)
    if focus.stdout.strip() != MAIN_WINDOW:
        return f"the keyboard focus is on window {focus.stdout.strip()}, not the main window {MAIN_WINDOW}"
    return None


other_program = []  # the window of the program the user works in


def work_elsewhere():
    other_program.append(subprocess.Popen(["xlogo"], stderr=subprocess.DEVNULL))  # stopped at the end
    deadline = time.monotonic() + 30
    while True:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "xlogo"],
                               capture_output=True, text=True, check=False).stdout.split()
        if found:
            break
        if time.monotonic() > deadline:
            fail("xlogo's window did not come up")
        time.sleep(0.2)
    other_program.append(found[0])
    subprocess.run(["xdotool", "windowactivate", found[0]], check=False)


def keyboard_stays_elsewhere(said):
    focus = subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True, check=False)
    if focus.stdout.strip() != other_program[1]:
        return f"the keyboard went to window {focus.stdout.strip()}, not the other program's {other_program[1]}"
    return None


def wait(seconds):
    return lambda: time.sleep(seconds)


# the user does | keys | must speak, in this order | also checked | until spoken (s)
STEPS = [
    ("Tab to START", lambda: keys("Tab"), ["START push button."], None, None),
    ("where am I (KP_Enter) on START", lambda: keys("KP_Enter"), ["START push button.", "Alt+S"], None, None),
    ("Tab to RESET", lambda: keys("Tab"), ["RESET push button."], None, None),
    ("Tab to CLEAR", lambda: keys("Tab"), ["CLEAR push button."], None, None),
    ("Tab to the presets' group box", lambda: keys("Tab"), ["設定①～③ panel."], None, None),
    ("Tab to the presets' choice", lambda: keys("Tab"), ["設定①."], None, None),
    ("Tab into 設定① 時間", lambda: keys("Tab"), ["設定① 時間 0 spin button."], no_selection, None),
    ("Tab into 設定① 分", lambda: keys("Tab"), ["設定① 分 0 spin button."], no_selection, None),
    ("Tab into 設定① 秒", lambda: keys("Tab"), ["設定① 秒 0 spin button."], no_selection, None),
    ("type 45 (a changed value)", lambda: type_text("45"), ["45"], no_selection, None),
    ("Tab ×3 to 設定② 秒", lambda: tabs_each("設定② 時間", "設定② 分", "設定② 秒"),
     ["設定② 時間 0 spin button.", "設定② 分 0 spin button.", "設定② 秒 0 spin button."], no_selection, None),
    ("type 5", lambda: type_text("5"), ["5"], no_selection, None),
    # Orca reads no new value that equals the last it read, in any field.
    ("Tab ×3 to 設定③ 秒", lambda: tabs_each("設定③ 時間", "設定③ 分", "設定③ 秒"), ["設定③ 秒 0 spin button."],
     no_selection, None),
    ("type 6", lambda: type_text("6"), ["6"], no_selection, None),
    ("Alt+S (START)", lambda: keys("alt+s"), [], None, None),
    ("Alt+P (REPEAT)", lambda: keys("alt+p"), ["REPEAT check box checked."], None, None),
    ("Tab to STOP", lambda: keys("Tab"), ["STOP push button."], None, None),
    ("status bar (Orca+KP_Enter twice)", status_bar_command, [], status_bar_read, None),
    ("status bar again, 10 s later", lambda: (time.sleep(10 - 3.5), status_bar_command()), [],
     status_bar_again, None),
    ("flat review: to the last line (Orca+KP_Page_Up)", lambda: orca_key("KP_Page_Up"), [], None, None),
    ("flat review: the current line (KP_Up)", lambda: keys("KP_Up"), [], one_line, None),
    ("flat review off (KP_Subtract)", lambda: keys("KP_Subtract"), [], None, None),
    ("first expiry", wait(0), ["alert Kachirin.", NOTICE_TEXT, "OK push button."], None, 60),
    # The notice, already the focus, is read again as a notification.
    ("a later expiry, the notice left open", wait(0), ["notification " + NOTICE_TEXT], None, 20),
    ("another later expiry, the notice left open", wait(0), ["notification " + NOTICE_TEXT], None, 20),
    ("OK (Space)", lambda: keys("space"), [MAIN_TITLE + " frame.", "STOP push button."], focus_on_main, None),
    # The next expiry, at the end of preset 1 again, while the user works in
    # another program: the notice comes up without its keyboard, and is read.
    ("work in another program (xlogo)", work_elsewhere, [], None, None),
    ("an expiry while another program has the keyboard", wait(0), ["notification " + NOTICE_TEXT],
     keyboard_stays_elsewhere, 70),
]


def main():
    try:
        run_steps()
    finally:
        if other_program:
            other_program[0].terminate()
            other_program[0].wait()


def awaits(must, check):
    """What a step waits to hear before it reads the rest: its utterances in
    order, or the phrase its check reads; None when it listens for nothing."""
    if must:
        return lambda said: in_order(said, must)
    if check in (status_bar_read, status_bar_again, one_line):
        return lambda said: any(line.startswith("残り") for line in said)
    return None


def run_steps():
    global said_at
    settle()
    print("| the user does | Orca speaks now |")
    print("|---|---|")
    for does, action, must, check, until in STEPS:
        settle()
        said_at = len(spoken())
        action()
        if until is not None:
            deadline = time.monotonic() + until
            while not any(NOTICE_TEXT in line for line in new_speech()):
                if time.monotonic() > deadline:
                    fail(f"{does}: {NOTICE_TEXT!r} not spoken within {until} s: {new_speech()}")
                time.sleep(0.2)
        # What the step must hear, waited for, however long a loaded machine
        # keeps Orca from speaking; then whatever else it says with it.
        awaited = awaits(must, check)
        deadline = time.monotonic() + 30
        while awaited and not awaited(new_speech()):
            if time.monotonic() > deadline:
                break  # told below, with what was spoken
            time.sleep(0.1)
        settle()
        said = new_speech()
        print(f"| {does} | {' / '.join(repr(line) for line in said)} |", flush=True)
        if not in_order(said, must):
            fail(f"{does}: Orca must speak {must} in this order, spoke {said}")
        problem = check(said) if check else None
        if problem:
            fail(f"{does}: {problem}")


if __name__ == "__main__":
    main()
