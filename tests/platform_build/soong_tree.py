"""Soong's analysis of the project's Blueprint files, run as in a platform tree: the project is
copied under a vendor path of a temporary tree, beside stand-ins for every module it depends on
and a probe module (soong/), and soong_build reads every Android.bp there with the
soong.variables of a 64-bit Arm device and an x86_64 host. Nothing is built: Soong only writes
its build.ninja, which soong_graph reads."""

import json
import os
import re
import shutil
import subprocess
import tempfile

import soong_graph

HERE = os.path.dirname(os.path.abspath(__file__))
FILES = os.path.join(HERE, "soong")

# Where the project sits in the tree, as in an integrator's: a vendor path, so that Soong gives
# it the flags and the visibility rules of vendor code.
PROJECT_PATH = "vendor/nardel/ferrow/haptics"
PROBE_PATH = "vendor/nardel/ferrow/platform_defaults_probe"
STANDINS_PATH = "standins"

ANSI = re.compile(r"\x1b\[[0-9;]*m")


class Analysis:
    def __init__(self, returncode, output, blueprint_files, graph, test_mappings):
        self.returncode = returncode
        self.output = output
        self.blueprint_files = blueprint_files
        self.graph = graph
        # {path in the project: its parsed JSON, or the error that stopped the parse}
        self.test_mappings = test_mappings

    def errors(self):
        """Soong's error messages: each line it starts with "error:", or all of its output when
        it failed without one."""
        found = [line for line in self.output.splitlines()
                 if re.match(r"(internal )?error:", line)]
        if self.returncode != 0 and not found:
            found = self.output.strip().splitlines() or ["exit status %d" % self.returncode]
        return found


def project_files(source_dir):
    """The project's files, without build trees and version-control folders."""
    def ignore(folder, names):
        top = os.path.abspath(folder) == os.path.abspath(source_dir)
        return [n for n in names if n.startswith(".") or (top and n == "build")]
    return ignore


def lay_tree(soong_build, source_dir, root):
    shutil.copytree(source_dir, os.path.join(root, PROJECT_PATH), symlinks=True,
                    ignore=project_files(source_dir))
    for src, folder in (("standins.bp", STANDINS_PATH), ("probe.bp", PROBE_PATH)):
        os.makedirs(os.path.join(root, folder))
        shutil.copy(os.path.join(FILES, src), os.path.join(root, folder, "Android.bp"))
    open(os.path.join(root, PROBE_PATH, "probe.cpp"), "w").close()

    out = os.path.join(root, "out", "soong")
    os.makedirs(os.path.join(out, ".bootstrap", "bin"))
    shutil.copy(os.path.join(FILES, "soong.variables"), out)
    # Soong wants its primary builder inside the output folder, where the platform build puts it.
    os.symlink(os.path.abspath(soong_build), os.path.join(out, ".bootstrap", "bin", "soong_build"))


def blueprint_files(root):
    found = []
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        if rel == ".":
            dirs.remove("out")
        if "Android.bp" in files:
            found.append(os.path.normpath(os.path.join(rel, "Android.bp")))
    return sorted(found)


def read_test_mappings(project):
    found = {}
    for folder, _, files in os.walk(project):
        if "TEST_MAPPING" in files:
            path = os.path.join(folder, "TEST_MAPPING")
            try:
                with open(path) as f:
                    found[os.path.relpath(path, project)] = json.load(f)
            except ValueError as e:
                found[os.path.relpath(path, project)] = e
    return found


def run(soong_build, root, timeout=300):
    files = blueprint_files(root)
    listing = os.path.join(root, "out", ".module_paths", "Android.bp.list")
    os.makedirs(os.path.dirname(listing))
    with open(listing, "w") as f:
        f.write("".join(p + "\n" for p in files))
    # The command line the platform build's soong_ui gives soong_build, from the tree's root.
    command = ["out/soong/.bootstrap/bin/soong_build", "-b", "out/soong", "-n", "out",
               "-d", "out/soong/build.ninja.d", "-l", "out/.module_paths/Android.bp.list",
               "-o", "out/soong/build.ninja", "Android.bp"]
    try:
        run = subprocess.run(command, cwd=root, capture_output=True, text=True, timeout=timeout,
                             env={"PATH": os.environ.get("PATH", "/usr/bin:/bin")})
        returncode, output = run.returncode, ANSI.sub("", run.stdout + run.stderr)
    except subprocess.TimeoutExpired:
        returncode, output = -1, "error: soong_build ran for more than %d s" % timeout
    ninja = os.path.join(root, "out", "soong", "build.ninja")
    graph = soong_graph.read(ninja) if returncode == 0 and os.path.exists(ninja) else None
    return Analysis(returncode, output, files, graph,
                    read_test_mappings(os.path.join(root, PROJECT_PATH)))


def analyse(soong_build, source_dir, alter=None):
    """Soong's analysis of the project at source_dir; alter(project), when given, changes the
    copy in the tree first."""
    with tempfile.TemporaryDirectory(prefix="soong-tree-") as root:
        lay_tree(soong_build, source_dir, root)
        if alter:
            alter(os.path.join(root, PROJECT_PATH))
        return run(soong_build, root)
