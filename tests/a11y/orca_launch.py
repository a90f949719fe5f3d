#!/usr/bin/python3
"""Starts Orca as /usr/bin/orca does, with its own arguments, in a session of
the test's own. Orca refuses to start while any other Orca of the same user
runs (it asks pgrep for processes named "orca"), and it names itself "orca"
so that another instance would see it: on a machine shared with other
sessions, each on a bus of its own, this Orca keeps its interpreter's name
and looks for no others. Its debug output is written line by line, so that
the test reads what was spoken as it is spoken. Nothing else of Orca is
changed.
    orca_launch.py ORCA-ARGUMENTS..."""

import builtins
import runpy
import sys

sys.dont_write_bytecode = True
launcher = runpy.run_path("/usr/bin/orca", run_name="orca_launcher")
main = launcher["main"]
main.__globals__["otherOrcas"] = lambda: []
main.__globals__["setProcessName"] = lambda name: False
main.__globals__["open"] = lambda name, mode="r": builtins.open(name, mode, buffering=1, encoding="utf-8")
sys.argv = ["orca", *sys.argv[1:]]
sys.exit(main())
