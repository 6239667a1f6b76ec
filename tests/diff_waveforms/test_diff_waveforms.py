#!/usr/bin/env python3
"""scripts/diff_waveforms.sh on a temporary git repository holding a copy of this source tree:
its help, refused arguments, the unchanged tree, an edited shape description whose arrays were
not regenerated, a one-sample change to a shape (regenerated with tools/generate_waveforms.py)
over all sets and under one profile with a plot, and a revision or a working tree that does not
build. Each run must leave no worktree and no temporary folder behind."""
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

LIBRARY = "libzelvibratoreffect.nardel.ferrow.so"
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


def run_script(repo, tmp, *args, cwd=None):
    run = subprocess.run(["bash", str(repo / "scripts/diff_waveforms.sh"), *args],
                         cwd=cwd or repo, capture_output=True, text=True, check=False,
                         env={**os.environ, "TMPDIR": str(tmp)})
    # Nothing left behind, whatever the outcome.
    check(list(tmp.iterdir()) == [], f"{args}: left {list(tmp.iterdir())} in TMPDIR")
    worktrees = git(repo, "worktree", "list", "--porcelain").count("worktree ")
    check(worktrees == 1, f"{args}: {worktrees} worktrees after the run")
    return run


def check_refused(run, args, message):
    check(run.returncode == 2, f"{args}: exit {run.returncode}, expected 2")
    check(run.stdout == "", f"{args}: printed {run.stdout!r}")
    check(message in run.stderr, f"{args}: no {message!r} in {run.stderr[-2000:]!r}")


def check_help(repo, tmp):
    run = run_script(repo, tmp, "--help")
    check(run.returncode == 0 and run.stderr == "", f"--help: exit {run.returncode}, "
          f"stderr {run.stderr!r}")
    check(run.stdout.startswith("usage: scripts/diff_waveforms.sh [--profile P | --all]"),
          f"--help: {run.stdout[:200]!r}")
    for option in ["--profile P", "--all", "--image FILE", "--plot",
                   "generate_waveforms.py --check"]:
        check(option in run.stdout, f"--help does not explain {option}")
    wide = [line for line in run.stdout.splitlines() if len(line) > 80]
    check(wide == [], f"--help is wider than 80 columns: {wide}")


def check_refused_arguments(repo, tmp):
    # Options, shell code, missing or empty revisions and extra arguments are refused before
    # any build, and no shell runs what REV says.
    cases = [
        (["--output=x"], "unknown option --output=x"),
        (["$(touch pwned)"], "not a commit: $(touch pwned)"),
        (["HEAD~5"], "not a commit: HEAD~5"),
        (["HEAD", "HEAD"], "one REV at most"),
        ([""], "REV is empty"),
        (["--plot"], "--plot needs a value"),
        (["--plot="], "--plot needs a value"),
        (["--profile"], "--profile needs a value"),
        (["--all", "--profile", "crisp"], "--profile and --all exclude each other"),
        # The image is named as the inspector names it, and a bad name is refused before any
        # build, in the inspector's words.
        (["--image", "change.jpg"], "unknown image format for 'change.jpg' (name a .png or .svg "
                                    "file)"),
        (["--plot=change.gif"], "unknown image format for 'change.gif'"),
        (["--image", "a.png", "--plot", "b.png"],
         "option --image is given twice, as --image and as --plot"),
        (["--image", "--all"], "--image needs a value, not --all"),
        (["--profile", "crisp", "--profile", "gentle"], "option --profile is given twice"),
        (["--format", "pdf"], "unknown format 'pdf' (text or html)"),
        (["--format", "html", "--image", "a.png"],
         "--format html draws its own plots: leave out --image"),
    ]
    for args, message in cases:
        run = run_script(repo, tmp, *args)
        check_refused(run, args, message)
        check("building" not in run.stderr and not (repo / "build").exists(),
              f"{args}: built before refusing")
    check(not (repo / "pwned").exists(), "REV was run as shell code")
    check(not (repo / "x").exists(), "REV was taken as an option")


def check_header(run, repo, what):
    short = git(repo, "rev-parse", "--short", "HEAD").strip()
    lines = run.stdout.splitlines()
    check(lines[:2] == [f"A: HEAD ({short})", "B: the working tree"], f"{what}: {lines[:2]}")
    # REV's library stays readable where the script says it is.
    kept = f"build/diff_waveforms/{short}/{LIBRARY}"
    check((repo / kept).is_file(), f"{what}: no {kept}")
    check(f"A is {kept}" in run.stderr, f"{what}: the kept library is not named")
    return lines


def main():
    source = Path(sys.argv[1]).resolve()
    with tempfile.TemporaryDirectory() as folder:
        repo, tmp, caller = Path(folder) / "repo", Path(folder) / "tmp", Path(folder) / "caller"
        for path in repo, tmp, caller:
            path.mkdir()
        copy_tree(source, repo)
        os.environ.update(GIT_AUTHOR_NAME="test", GIT_AUTHOR_EMAIL="test@example.com",
                          GIT_COMMITTER_NAME="test", GIT_COMMITTER_EMAIL="test@example.com",
                          GIT_CONFIG_NOSYSTEM="1", GIT_CONFIG_GLOBAL=os.devnull)
        git(repo, "init", "-q")
        git(repo, "add", "-A")
        git(repo, "commit", "-q", "-m", "the tree under test")

        check_help(repo, tmp)
        check_refused_arguments(repo, tmp)

        run = run_script(repo, tmp)
        check(run.returncode == 0, f"unchanged: exit {run.returncode}: {run.stderr[-2000:]}")
        check_header(run, repo, "unchanged")
        check(run.stdout.endswith("\n0 of 75 records differ\n"), f"unchanged: {run.stdout!r}")

        # One sample of a shape: the velkdef silence ends in 1. velksoft serves the same shape.
        shapes = repo / "src/waveforms/shapes/velkdef.py"
        text = shapes.read_text()
        check('ExactShape("silence", "0*10")' in text, "the velkdef silence is not 0*10")
        shapes.write_text(text.replace('ExactShape("silence", "0*10")',
                                       'ExactShape("silence", "0*9, 1")'))
        # Not regenerated: the arrays would still serve the old shape, so nothing is compared.
        check_refused(run_script(repo, tmp), "stale", "python3 tools/generate_waveforms.py")

        subprocess.run([sys.executable, "tools/generate_waveforms.py"], cwd=repo, check=True,
                       capture_output=True)
        run = run_script(repo, tmp, "HEAD")
        check(run.returncode == 1, f"changed: exit {run.returncode}: {run.stderr[-2000:]}")
        lines = check_header(run, repo, "changed")
        block = ["  samples:  10 -> 10", "  differ:   1 sample, at 9",
                 "  largest:  |delta| 1 at 9 (0 -> 1)", "  peak:     0 -> 1",
                 "  rms:      0.0 -> 0.3", "  lobes:    moved   zeros 0-9 -> zeros 0-8",
                 "            added   +1 at 9 (9, flat 1)"]
        want = ["", "velkdef 0x8000 no-op", *block, "", "velksoft 0x8000 no-op", *block, "",
                "2 of 75 records differ"]
        check(lines[2:] == want, "changed: got\n" + "\n".join(lines[2:]))

        # The review page: each side named by what it was built from, and only the changed
        # record open, ahead of the folded unchanged ones.
        run = run_script(repo, tmp, "--format", "html", "--profile", "velkdef")
        check(run.returncode == 1, f"--format html: exit {run.returncode}: {run.stderr[-2000:]}")
        short = git(repo, "rev-parse", "--short", "HEAD").strip()
        page = run.stdout
        check(page.startswith("<!DOCTYPE html>") and f"<h2>A: HEAD ({short})</h2>" in page and
              "<h2>B: the working tree</h2>" in page, "--format html: the sides are not named")
        opened = page.split('<details class="folded">')[0]
        check(opened.count('<article class="card"') == 1 and 'id="velkdef-0x8000"' in opened,
              "--format html: not only velkdef 0x8000 open")

        # One profile, and a plot whose relative path is the caller's, not the repository's.
        run = run_script(repo, tmp, "--profile", "velkgentle", "--image", "change.png",
                         cwd=caller)
        check(run.returncode == 1, f"--profile: exit {run.returncode}: {run.stderr[-2000:]}")
        lines = check_header(run, repo, "--profile")
        plot = caller / "change.png"
        want = ['set: velksoft (profile "velkgentle")', "", "velksoft 0x8000 no-op", *block, "",
                "1 of 15 records differs"]
        wrote = [line for line in lines if line.startswith(f"wrote {plot} (")]
        check([line for line in lines[2:] if line not in wrote] == want and len(wrote) == 1,
              "--profile: got\n" + "\n".join(lines[2:]))
        check(plot.is_file() and plot.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n",
              f"--image: no PNG at {plot}")

        # A working tree that does not build: named, and REV is not built.
        broken = repo / "src/lookup/get_effect_stream.cpp"
        good = broken.read_text()
        broken.write_text(good + "\n#error not a build\n")
        run = run_script(repo, tmp, "HEAD")
        check_refused(run, "broken tree",
                      "diff_waveforms: the build of the working tree (build/host) failed")
        check("building HEAD" not in run.stderr, "broken tree: REV was built all the same")

        # A revision that does not build: named, and still nothing left.
        git(repo, "commit", "-q", "-am", "does not build")
        broken.write_text(good)
        short = git(repo, "rev-parse", "--short", "HEAD").strip()
        check_refused(run_script(repo, tmp, "HEAD"), "broken REV",
                      f"diff_waveforms: the build of HEAD ({short}) failed")

    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
