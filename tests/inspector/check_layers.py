#!/usr/bin/env python3
"""The inspector's layers, as they are meant to be: model/ at the bottom; loading/ and analysis/
each on model/ alone; formats/ and command_line/ on analysis/; output/ on analysis/ and formats/
(it writes the phones' files through the formats' writers); commands/ on everything, and nothing
on commands/. This table is the oracle; the build's links are what it checks. For each
layer's library, each folder's header is preprocessed with that library's include directories:
a folder below it must be found, and a folder it must not depend on must not be.

Usage: check_layers.py COMPILER LAYER=DIR|DIR... ...; exits 1 naming each layer that finds a
folder it must not, or misses one it stands on."""
import os
import subprocess
import sys
import tempfile

# A header of each folder that includes little, so that only the layering decides.
PROBE = {
    "model": "model/printable.h",
    "loading": "loading/loader_choice.h",
    "analysis": "analysis/decimal_number.h",
    "formats": "formats/finding.h",
    "output": "output/text_layout.h",
    "command_line": "command_line/exit_codes.h",
    "commands": "commands/commands.h",
}
# What each layer stands on, itself included.
SEES = {
    "model": {"model"},
    "loading": {"model", "loading"},
    "analysis": {"model", "analysis"},
    "formats": {"model", "analysis", "formats"},
    "output": {"model", "analysis", "formats", "output"},
    "command_line": {"model", "analysis", "command_line"},
}


def finds(compiler, dirs, header, cwd):
    """Whether the header is found; None when preprocessing failed for another reason."""
    run = subprocess.run([compiler, "-E", "-x", "c++", "-std=c++17", "-o", os.devnull] +
                         [f"-I{d}" for d in dirs] + ["-"],
                         input=f'#include "{header}"\n', capture_output=True, text=True,
                         cwd=cwd)
    if run.returncode == 0:
        return True
    missing = f"{header}: No such file or directory" in run.stderr or \
        f"'{header}' file not found" in run.stderr
    return False if missing else None


def main():
    compiler = sys.argv[1]
    layers = dict(arg.split("=", 1) for arg in sys.argv[2:])
    if set(layers) != set(SEES):
        print(f"layers given: {sorted(layers)}; expected {sorted(SEES)}")
        return 1
    faults = []
    with tempfile.TemporaryDirectory() as cwd:
        for layer, dirs in sorted(layers.items()):
            dirs = [d for d in dirs.split("|") if d]
            for folder, header in PROBE.items():
                found = finds(compiler, dirs, header, cwd)
                if found is None:
                    faults.append(f"{layer}: {header} fails to preprocess for another reason")
                elif found and folder not in SEES[layer]:
                    faults.append(f"{layer} finds {header}: it depends on {folder}/")
                elif not found and folder in SEES[layer]:
                    faults.append(f"{layer} does not find {header}, though it stands on {folder}/")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
