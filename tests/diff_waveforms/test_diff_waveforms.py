#!/usr/bin/env python3
"""scripts/diff_waveforms.sh on a temporary git repository holding a copy of this source tree:
refused revisions, the unchanged tree, a one-sample change to a shape description (regenerated
with tools/generate_waveforms.py), and a revision that does not build. Each run must leave no
worktree and no temporary folder behind."""
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def git(repo, *args):
    return subprocess.run(["git", "-C", str(repo), *args], check=True, capture_output=True,
                          text=True).stdout


def copy_tree(source, repo):
    """The files git knows of, and new ones it does not ignore: what a commit would hold."""
    listed = subprocess.run(["git", "-C", str(source), "ls-files", "-z", "--cached", "--others",
                             "--exclude-standard"], capture_output=True, check=False)
    if listed.returncode != 0:
        print(f"{source} is not a git checkout: nothing to copy")
        sys.exit(77)
    for name in listed.stdout.decode().split("\0"):
        path = source / name
        if not name or not path.is_file():
            continue
        (repo / name).parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(path, repo / name)


def run_script(repo, tmp, *args):
    run = subprocess.run(["bash", "scripts/diff_waveforms.sh", *args], cwd=repo,
                         capture_output=True, text=True, check=False,
                         env={**os.environ, "TMPDIR": str(tmp)})
    # Nothing left behind, whatever the outcome.
    check(list(tmp.iterdir()) == [], f"{args}: left {list(tmp.iterdir())} in TMPDIR")
    worktrees = git(repo, "worktree", "list", "--porcelain").count("worktree ")
    check(worktrees == 1, f"{args}: {worktrees} worktrees after the run")
    return run


def main():
    source = Path(sys.argv[1]).resolve()
    with tempfile.TemporaryDirectory() as folder:
        repo, tmp = Path(folder) / "repo", Path(folder) / "tmp"
        repo.mkdir()
        tmp.mkdir()
        copy_tree(source, repo)
        os.environ.update(GIT_AUTHOR_NAME="test", GIT_AUTHOR_EMAIL="test@example.com",
                          GIT_COMMITTER_NAME="test", GIT_COMMITTER_EMAIL="test@example.com",
                          GIT_CONFIG_NOSYSTEM="1", GIT_CONFIG_GLOBAL=os.devnull)
        git(repo, "init", "-q")
        git(repo, "add", "-A")
        git(repo, "commit", "-q", "-m", "the tree under test")

        # Options, shell code, missing revisions and extra arguments are refused before any
        # build, and no shell runs what REV says.
        for args in [["--output=x"], ["$(touch pwned)"], ["HEAD~5"], ["HEAD", "HEAD"]]:
            run = run_script(repo, tmp, *args)
            check(run.returncode == 2, f"{args}: exit {run.returncode}, expected 2")
            check(run.stdout == "", f"{args}: printed {run.stdout!r}")
        check(not (repo / "pwned").exists(), "REV was run as shell code")
        check(not (repo / "x").exists(), "REV was taken as an option")

        run = run_script(repo, tmp)
        check(run.returncode == 0, f"unchanged: exit {run.returncode}: {run.stderr[-2000:]}")
        check(run.stdout.endswith("\n0 of 75 records differ\n"), f"unchanged: {run.stdout!r}")

        # One sample of a shape: the velkdef silence ends in 1. velksoft serves the same shape.
        shapes = repo / "src/waveforms/shapes/velkdef.py"
        text = shapes.read_text()
        check('ExactShape("silence", "0*10")' in text, "the velkdef silence is not 0*10")
        shapes.write_text(text.replace('ExactShape("silence", "0*10")',
                                       'ExactShape("silence", "0*9, 1")'))
        subprocess.run([sys.executable, "tools/generate_waveforms.py"], cwd=repo, check=True)
        run = run_script(repo, tmp, "HEAD")
        check(run.returncode == 1, f"changed: exit {run.returncode}: {run.stderr[-2000:]}")
        lines = run.stdout.splitlines()
        check(lines[:1] == [f"A is HEAD ({git(repo, 'rev-parse', '--short', 'HEAD').strip()}),"
                            " B the working tree"], f"changed: {lines[:1]}")
        block = ["  samples:  10 -> 10", "  differ:   1 sample, at 9",
                 "  largest:  |delta| 1 at 9 (0 -> 1)", "  peak:     0 -> 1",
                 "  rms:      0.0 -> 0.3", "  lobes:    moved   zeros 0-9 -> zeros 0-8",
                 "            added   +1 at 9 (9, flat 1)"]
        want = ["", "velkdef 0x8000 no-op", *block, "", "velksoft 0x8000 no-op", *block, "",
                "2 of 75 records differ"]
        check(lines[3:] == want, "changed: got\n" + "\n".join(lines[3:]))

        # A revision that does not build: a failure of its own, and still nothing left.
        broken = repo / "src/lookup/get_effect_stream.cpp"
        good = broken.read_text()
        broken.write_text(good + "\n#error not a build\n")
        git(repo, "commit", "-q", "-am", "does not build")
        broken.write_text(good)
        run = run_script(repo, tmp, "HEAD")
        check(run.returncode == 2, f"broken: exit {run.returncode}")
        check("diff_waveforms: the build failed" in run.stderr, "broken: no message")

    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
