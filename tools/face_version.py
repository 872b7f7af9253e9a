#!/usr/bin/python3
"""Prints the version a face gives itself: the numbers of its name table's version string ("Version 2.1.5").

    face_version.py FACE.ttf

Prints nothing, and fails, when the face names no version.
"""

import re
import sys

from fontTools.ttLib import TTFont

VERSION_NAME_ID = 5


def face_version(path):
    with TTFont(path, lazy=True) as face:
        text = face["name"].getDebugName(VERSION_NAME_ID) or ""
    match = re.search(r"(\d+(?:\.\d+)*)", text)
    if not match:
        return None
    return match.group(1)


if __name__ == "__main__":
    version = face_version(sys.argv[1])
    if version is None:
        sys.exit(f"{sys.argv[1]} names no version")
    print(version)
