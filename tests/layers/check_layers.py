#!/usr/bin/env python3
"""Fails when a file or a library of the tree uses a layer above its own.

The layers are the order of the top-level CMakeLists.txt's folder list, the
lowest first; within core/ the order of core/CMakeLists.txt's list, the
highest first; frame/entry/ is above the rest of frame/; the consoles stand
side by side, so none uses another. Each use against the layers is named:
an #include with its file and line, a library or target a CMakeLists.txt
names with its file and line.
"""
import pathlib
import re
import sys

top = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()


def folder_list(cmake_file):
    text = (top / cmake_file).read_text()
    match = re.search(r"foreach\(folder ([^)]*)\)", text)
    return match.group(1).split()


layers = folder_list("CMakeLists.txt")  # lowest first
core_parts = folder_list("core/CMakeLists.txt")  # highest first


def place(path):
    """The layer of a path of the tree, as a comparable key, or None outside
    the layers (tests, benchmarks, fuzz targets, tools)."""
    parts = pathlib.PurePosixPath(path).parts
    if not parts or parts[0] not in layers:
        return None
    rank = layers.index(parts[0])
    if parts[0] == "core" and len(parts) > 2 and parts[1] in core_parts:
        return (rank, len(core_parts) - core_parts.index(parts[1]), "")
    if parts[0] == "frame":
        return (rank, 1 if len(parts) > 2 and parts[1] == "entry" else 0, "")
    if parts[0] == "consoles" and len(parts) > 2:
        return (rank, 0, parts[1])
    return (rank, 0, "")


def allowed(user, used):
    if used[:2] != user[:2]:
        return used[:2] < user[:2]
    return used[2] == user[2]


def layer_name(path):
    parts = pathlib.PurePosixPath(path).parts
    return "/".join(parts[:2]) if len(parts) > 2 and parts[0] in ("core", "consoles", "frame") else parts[0]


faults = []
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
for source in sorted(top.rglob("*")):
    rel = source.relative_to(top).as_posix()
    if source.suffix not in (".h", ".cpp") or place(rel) is None:
        continue
    for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
        match = include.match(line)
        if not match:
            continue
        used = place(match.group(1))
        if used is not None and not allowed(place(rel), used):
            faults.append(f"{rel}:{number}: includes {match.group(1)}, of {layer_name(match.group(1))}, "
                          f"above {layer_name(rel)}")

# The build's arrows: every target a folder's CMakeLists.txt names must be
# defined in a layer below it, or in its own.
definers = re.compile(r"\b(?:rlcalc_library|add_library|add_executable|add_custom_target)\(\s*([\w-]+)")
programs = re.compile(r"\brlcalc_program\(\s*\w+\s+([\w-]+)")
cmake_files = [f for f in sorted(top.rglob("CMakeLists.txt")) if place(f.relative_to(top).as_posix()) is not None]
defined = {}
for cmake in cmake_files:
    rel = cmake.relative_to(top).as_posix()
    text = cmake.read_text()
    for match in list(definers.finditer(text)) + list(programs.finditer(text)):
        if "$" not in match.group(1):
            defined.setdefault(match.group(1), rel)
for cmake in cmake_files:
    rel = cmake.relative_to(top).as_posix()
    user = place(rel)
    for number, line in enumerate(cmake.read_text().splitlines(), 1):
        code = line.split("#", 1)[0]
        words = re.split(r"[\s()]+", re.sub(r'"[^"]*"', "", code))
        words += re.findall(r"\$<TARGET_[A-Z_]+:([\w-]+)>", code)
        for word in words:
            where = defined.get(word)
            if where is not None and not allowed(user, place(where)):
                faults.append(f"{rel}:{number}: uses {word}, of {layer_name(where)}, above {layer_name(rel)}")

for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
