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
# Orca 43 and 48 name them otherOrcas and setProcessName; Orca 51 other_orcas
# and set_process_name, and opens its debug file with arguments of its own.
for name in ("otherOrcas", "other_orcas"):
    main.__globals__[name] = lambda: []
for name in ("setProcessName", "set_process_name"):
    main.__globals__[name] = lambda name: False
main.__globals__["open"] = lambda name, mode="r", **kwargs: builtins.open(
    name, mode, **{**kwargs, "buffering": 1, "encoding": "utf-8"})
sys.argv = ["orca", *sys.argv[1:]]
sys.exit(main())
