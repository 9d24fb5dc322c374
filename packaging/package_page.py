#!/usr/bin/env python3
"""Writes a page of docs/ as the Linux packages ship it: without the pictures of the Windows
editions (docs/screenshots/, which those packages leave out), so that no picture of a shipped
page is missing. Only a line that holds nothing but such a picture goes, with the blank line
after it; the rest of the page is the repository's, byte for byte.

  package_page.py PAGE OUT
"""
import re
import sys

# A line that is only a picture from the screenshots folder.
SCREENSHOT_LINE = re.compile(r"^[ \t]*!\[[^\]]*\]\(<?screenshots/[^)]*\)[ \t]*\r?\n?$")


def blank(line):
    return not line.strip()


def shipped(lines):
    out, after_picture = [], False
    for line in lines:
        if SCREENSHOT_LINE.match(line):
            after_picture = True
            continue
        if after_picture and blank(line):
            continue
        after_picture = False
        out.append(line)
    # A page that ended in pictures ends where its text does.
    if lines and not blank(lines[-1]):
        while out and blank(out[-1]):
            out.pop()
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    with open(sys.argv[1], encoding="utf-8", newline="") as f:
        lines = f.readlines()
    with open(sys.argv[2], "w", encoding="utf-8", newline="") as f:
        f.writelines(shipped(lines))


if __name__ == "__main__":
    main()
