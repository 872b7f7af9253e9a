#!/usr/bin/python3
"""Checks that README.md and CONTRIBUTING.md name only commands and files that exist.

Every `make TARGET` they show must be a target of the Makefile, and every path they name, in code or as a
link, must be in the source tree. What the build writes (build/, build-asan/), placeholders in capitals
(DIR/WINDOW.png), absolute paths and addresses are not the tree's, and are left alone.

    docs_test.py SOURCE_DIR
"""

import os
import re
import sys

DOCUMENTS = ["README.md", "CONTRIBUTING.md"]
# The folders the build makes: named in the documents as where things land, never in the tree.
BUILT = ("build/", "build-asan/", "./build/", "build-windows/")
# A name without a folder that still names a file of the tree.
FILE_NAME = re.compile(r"^\.?[A-Za-z][\w.-]*\.(md|txt|json|cmake|supp|py|sh|cpp|h)$|^\.[a-z][\w-]+$")
PATH_CHARACTERS = re.compile(r"^[\w./@*…-]+$")


def makefile_targets(makefile):
    targets = set()
    rule = re.compile(r"^([\w.-]+(?:[ \t]+[\w.-]+)*)[ \t]*:(?!=)")
    with open(makefile, encoding="utf-8") as text:
        for line in text:
            match = rule.match(line)
            if match:
                targets.update(match.group(1).split())
    return targets


def code_of(markdown):
    """The texts in code: inline spans and the lines of indented or fenced blocks, each with its line number."""
    fenced = False
    for number, line in enumerate(markdown.splitlines(), 1):
        if line.startswith("```"):
            fenced = not fenced
            continue
        if fenced or line.startswith("    "):
            yield number, line.strip()
            continue
        for span in re.findall(r"`([^`]+)`", line):
            yield number, span


def links_of(markdown):
    for number, line in enumerate(markdown.splitlines(), 1):
        for target in re.findall(r"\]\(([^)\s]+)\)", line):
            yield number, target


def named_make_targets(markdown):
    for number, code in code_of(markdown):
        for target in re.findall(r"(?:^|[\s;&(])make\s+([a-z][\w-]*)", code):
            yield number, target


def is_tree_path(word):
    if not word or not PATH_CHARACTERS.match(word) or word.startswith(("/", "http")):
        return False
    if word.startswith(BUILT) or any(mark in word for mark in "*…"):
        return False
    if "/" in word:
        # A segment in capitals stands for any name (DIR/WINDOW.png).
        return not any(re.fullmatch(r"[A-Z]+(@[A-Z]+)?(\.\w+)?", part) for part in word.strip("/").split("/"))
    return bool(FILE_NAME.match(word))


def named_paths(markdown):
    for number, code in code_of(markdown):
        for word in code.split():
            word = word.strip("(),;:'\"")
            if word.startswith("-"):
                continue
            if is_tree_path(word):
                yield number, word
    for number, target in links_of(markdown):
        if "://" not in target and not target.startswith("#"):
            yield number, target.split("#")[0]


def tree_files(source):
    names = set()
    for folder, folders, files in os.walk(source):
        folders[:] = [name for name in folders if name != ".git" and not name.startswith("build")]
        names.update(files)
    return names


def exists(source, path, file_names):
    if "/" not in path and not path.startswith("."):
        return path in file_names  # a file named alone, as main.cpp in the table of layers
    path = path.rstrip("/")
    # A path inside the sources is often written from src/ (chart/chart_window.cpp), as the code includes it; a
    # header the build makes from a template is there as its template.
    return any(os.path.exists(os.path.join(source, base, path + suffix))
               for base in ("", "src") for suffix in ("", ".in"))


def problems(source):
    targets = makefile_targets(os.path.join(source, "Makefile"))
    file_names = tree_files(source)
    found = []
    for document in DOCUMENTS:
        with open(os.path.join(source, document), encoding="utf-8") as text:
            markdown = text.read()
        for number, target in named_make_targets(markdown):
            if target not in targets:
                found.append("%s:%d: `make %s`: the Makefile has no target '%s'" % (document, number, target, target))
        for number, path in named_paths(markdown):
            if not exists(source, path, file_names):
                found.append("%s:%d: %s: no such file or folder in the tree" % (document, number, path))
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    found = problems(sys.argv[1])
    for problem in found:
        print(problem)
    if found:
        sys.exit(1)


if __name__ == "__main__":
    main()
