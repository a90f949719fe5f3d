#!/usr/bin/python3
"""Reads the JUnit files of ctest rounds (ctest --output-junit) and prints,
for each test, in how many rounds it ran and failed, and the first failure
line of each failed run (the first line that says FAIL, else the last line
of its output).
    stress_table.py ROUND.xml..."""

import sys
import xml.etree.ElementTree as ET


def first_failure(output):
    lines = [line.strip() for line in (output or "").splitlines() if line.strip()]
    for line in lines:
        if "FAIL" in line:
            return line
    return lines[-1] if lines else "(no output)"


def main(paths):
    runs, failures = {}, {}
    for round_number, path in enumerate(paths, 1):
        for case in ET.parse(path).getroot().iter("testcase"):
            name = case.get("name")
            status = case.get("status", "run")
            if status in ("notrun", "disabled"):
                continue
            runs[name] = runs.get(name, 0) + 1
            if status == "fail" or case.find("failure") is not None:
                out = case.findtext("system-out") or ""
                failures.setdefault(name, []).append(f"round {round_number}: {first_failure(out)[:300]}")
    print(f"{len(paths)} rounds; {sum(len(f) for f in failures.values())} failed runs")
    print("| test | runs | failed | first failure line of each |")
    print("|---|---|---|---|")
    for name in sorted(runs):
        failed = failures.get(name, [])
        print(f"| {name} | {runs[name]} | {len(failed)} | {'<br>'.join(failed)} |")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
