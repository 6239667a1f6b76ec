"""Runs dump_effect_streams and reads what the library serves under every profile."""

import json
import os
import subprocess

from library_checks import PROFILES


def _with_library_dir(command, library_dir):
    """The command and environment that make the loader take the library from library_dir first.

    Natively that is LD_LIBRARY_PATH (searched before the program's RUNPATH); under qemu the
    emulator's own -E LD_LIBRARY_PATH=... setting is the guest's, so the folder goes in front.
    """
    env = dict(os.environ)
    command = list(command)
    setting = "LD_LIBRARY_PATH="
    for i, arg in enumerate(command[:-1]):
        if arg == "-E" and command[i + 1].startswith(setting):
            command[i + 1] = setting + library_dir + ":" + command[i + 1][len(setting):]
            return command, env
    env["LD_LIBRARY_PATH"] = library_dir + ":" + env.get("LD_LIBRARY_PATH", "")
    return command, env


def dump(command, library_dir=None):
    """Returns ({"library": path, "base": address}, {(profile, number): record or None})."""
    env = None
    if library_dir:
        command, env = _with_library_dir(command, library_dir)
    out = subprocess.run(list(command) + list(PROFILES), check=True, capture_output=True,
                         text=True, env=env)
    lines = out.stdout.splitlines()
    library = json.loads(lines[0])
    served = {}
    for line in lines[1:]:
        r = json.loads(line)
        record = None
        if r["record"] is not None:
            record = dict(r, samples_at=int(r["samples_at"], 16))
        served[(r["profile"], r["number"])] = record
    return library, served
