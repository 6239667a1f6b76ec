#!/usr/bin/env python3
"""Fails on a broken relative link in the project's Markdown files: a link to a file or folder
that does not exist, or to a heading anchor (#name) that the target Markdown file does not have.
Links to web addresses are left alone; nothing is fetched."""

import argparse
import os
import re
import subprocess
import sys

# [text](target) and ![alt](target); a target ends at the first blank or closing parenthesis.
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
FENCE = re.compile(r"^\s*(```|~~~)")


def markdown_files(root):
    """The Markdown files git tracks, or every one under root outside build trees."""
    try:
        out = subprocess.run(["git", "-C", root, "ls-files", "-co", "--exclude-standard", "*.md"],
                             check=True, capture_output=True, text=True).stdout
        return sorted(os.path.join(root, p) for p in out.splitlines() if os.path.exists(
            os.path.join(root, p)))
    except (OSError, subprocess.CalledProcessError):
        found = []
        for top, dirs, files in os.walk(root):
            dirs[:] = [d for d in dirs if d not in (".git", "build")]
            found += [os.path.join(top, f) for f in files if f.endswith(".md")]
        return sorted(found)


def prose_lines(path):
    """(line number, text) of the lines outside fenced code blocks."""
    inside = False
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if FENCE.match(line):
                inside = not inside
                continue
            if not inside:
                yield number, re.sub(r"`[^`]*`", "", line)


def anchor(heading):
    """The anchor a heading gets on the usual Markdown hosts: lower case, punctuation dropped,
    blanks made hyphens."""
    text = re.sub(r"[^\w\- ]", "", heading.strip().lower())
    return text.replace(" ", "-")


def anchors(path):
    found, seen = set(), {}
    for _, line in prose_lines(path):
        m = re.match(r"^#{1,6}\s+(.*?)\s*#*\s*$", line)
        if m:
            base = anchor(m.group(1))
            n = seen.get(base, 0)
            seen[base] = n + 1
            found.add(base if n == 0 else "%s-%d" % (base, n))
    return found


def broken_links(path):
    faults = []
    for number, line in prose_lines(path):
        for target in LINK.findall(line):
            if re.match(r"^[a-z][a-z0-9+.-]*:", target):
                continue  # https:, mailto: and the like
            file_part, _, fragment = target.partition("#")
            resolved = os.path.normpath(os.path.join(os.path.dirname(path), file_part)) \
                if file_part else path
            where = "%s:%d: %s" % (path, number, target)
            if not os.path.exists(resolved):
                faults.append("%s: no such file %s" % (where, resolved))
            elif fragment and resolved.endswith(".md") and fragment not in anchors(resolved):
                faults.append("%s: %s has no heading #%s" % (where, resolved, fragment))
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", help="the checkout to check")
    args = parser.parse_args()
    files = markdown_files(os.path.abspath(args.root))
    faults = [f for path in files for f in broken_links(path)]
    for fault in faults:
        print(fault)
    print("%d Markdown files, %d broken links" % (len(files), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
