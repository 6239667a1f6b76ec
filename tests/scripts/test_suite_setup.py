#!/usr/bin/env python3
"""scripts/test.sh and scripts/setup.sh on a copy of scripts/ whose parts are stand-ins and whose
apt_install only writes down what it is asked for: a whole run sets up once, a part run alone
still sets itself up, and the run stops at the first part that fails."""
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

# What a stand-in part does: the set-up first, as every part of scripts/ci/ does.
PART = """#!/usr/bin/env bash
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/setup.sh
echo "$(basename "$0")" >>"$PARTS_LOG"
"""
# Writes one line per call; the first call of a set-up asks for cmake.
APT_INSTALL = """apt_install() { echo "$*" >>"$APT_LOG"; }
"""

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def main():
    source = Path(sys.argv[1]).resolve()
    with tempfile.TemporaryDirectory() as folder:
        root = Path(folder)
        scripts = root / "scripts"
        (scripts / "lib").mkdir(parents=True)
        (scripts / "ci").mkdir()
        for name in ["test.sh", "setup.sh"]:
            shutil.copy2(source / "scripts" / name, scripts / name)
        (scripts / "lib/apt_install.sh").write_text(APT_INSTALL)
        for name in ["10-first.sh", "20-second.sh"]:
            (scripts / "ci" / name).write_text(PART)
        apt_log, parts_log = root / "apt.log", root / "parts.log"
        # This test may itself run under scripts/test.sh, which marks its set-up as done.
        env = {k: v for k, v in os.environ.items() if not k.startswith("HAPTIC_")}
        env.update(APT_LOG=str(apt_log), PARTS_LOG=str(parts_log))

        def run(*command):
            for log in apt_log, parts_log:
                log.write_text("")
            done = subprocess.run(["bash", *command], cwd=root, env=env, capture_output=True,
                                  text=True, check=False)
            setups = sum(line.split()[:1] == ["cmake"]
                         for line in apt_log.read_text().splitlines())
            return done, setups, parts_log.read_text().split()

        done, setups, parts = run("scripts/test.sh")
        check(done.returncode == 0, f"test.sh: exit {done.returncode}: {done.stderr}")
        check(parts == ["10-first.sh", "20-second.sh"], f"test.sh ran {parts}")
        check(setups == 1, f"test.sh: {setups} set-ups, expected 1")
        check("=== all parts passed: [10-first " in done.stdout, f"test.sh: {done.stdout!r}")

        done, setups, parts = run("scripts/ci/20-second.sh")
        check(done.returncode == 0, f"a part alone: exit {done.returncode}: {done.stderr}")
        check(setups == 1, f"a part alone: {setups} set-ups, expected 1")

        (scripts / "ci/10-first.sh").write_text(PART + "exit 1\n")
        done, setups, parts = run("scripts/test.sh")
        check(done.returncode == 1, f"a failing part: exit {done.returncode}")
        check(parts == ["10-first.sh"], f"a failing part: ran {parts}")
        check("=== 10-first FAILED after " in done.stdout, f"a failing part: {done.stdout!r}")

    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
