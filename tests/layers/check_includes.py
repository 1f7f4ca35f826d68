#!/usr/bin/env python3
"""Checks the layering of the tree's includes.

Usage: check_includes.py SOURCE_ROOT

Every quoted include names its file from the repository root ("render/scene.h"), or a header the
build generates beside a layer's output ("scenes/scene_shaders.h"). A layer includes only itself
and the layers below it; tools/, tests/, bench/ and fuzz/ may include any layer, no layer them.
Prints every offending line and exits 1 if there is one.
"""
import os
import re
import sys

# Bottom up; layers of one rank sit side by side and do not include each other.
LAYER_RANKS = {"platform": 0, "png": 1, "audio": 1, "render": 2, "scenes": 3, "shell": 4, "app": 5}
OUTSIDE = ["tools", "tests", "bench", "fuzz"]
SOURCES = (".h", ".c", ".cpp", ".rc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
# Headers a layer's build writes: the embedded shaders' symbols, and any header it makes in its
# own binary folder (the Windows version resource's, say).
GENERATED = re.compile(r"orbidane_embedded_header\(\s*\S+\s+([^\s)]+)\s*\)|\$\{CMAKE_CURRENT_BINARY_DIR\}/([\w/]+\.h)\b")


def source_files(root, folder):
    for here, dirs, files in os.walk(os.path.join(root, folder)):
        dirs[:] = sorted(d for d in dirs if not d.startswith("build"))
        for name in sorted(files):
            yield os.path.relpath(os.path.join(here, name), root).replace(os.sep, "/")


def generated_headers(root):
    headers = set()
    for layer in LAYER_RANKS:
        cmake = os.path.join(root, layer, "CMakeLists.txt")
        if os.path.exists(cmake):
            with open(cmake, encoding="utf-8") as f:
                headers.update(f"{layer}/{embedded or made}" for embedded, made in GENERATED.findall(f.read()))
    return headers


def problems(root):
    generated = generated_headers(root)
    for folder in list(LAYER_RANKS) + OUTSIDE:
        for path in source_files(root, folder):
            if not path.endswith(SOURCES):
                continue
            with open(os.path.join(root, path), encoding="utf-8") as f:
                text = f.read()
            for match in INCLUDE.finditer(text):
                name = match.group(1)
                where = f"{path}:{text.count(chr(10), 0, match.start()) + 1}"
                top = name.split("/", 1)[0]
                if name not in generated and not os.path.isfile(os.path.join(root, name)):
                    yield f'{where}: "{name}" does not name a file from the root (write "<layer>/.../{name}")'
                    continue
                if folder not in LAYER_RANKS:
                    continue
                if top in OUTSIDE:
                    yield f'{where}: the {folder} layer includes "{name}" from {top}/'
                elif top != folder and LAYER_RANKS.get(top, -1) >= LAYER_RANKS[folder]:
                    yield f'{where}: "{name}" runs up from {folder}/ to {top}/, a layer not below it'


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    found = list(problems(sys.argv[1]))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} includes break the layering (see ARCHITECTURE.md)")
        return 1
    print("Includes: every one names its layer, none runs up")
    return 0


if __name__ == "__main__":
    sys.exit(main())
