#!/usr/bin/env python3
"""python3 cmake/presets.py cross|archives|downloads: the visible configure presets of
CMakePresets.json of one kind, one a line, each with its inherited cache variables:
  cross      NAME of each build for another Debian architecture (CROSS_TRIPLET);
  archives   NAME and cross g++ triplet (MUSL_TRIPLET, if any) of each Linux archive
             (MUSL_STATIC true, as CMake's if() reads it);
  downloads  NAME and cpack generator of each download: TGZ for an archive, ZIP for a
             MinGW-w64 build, DEB for release and each cross build.
The scripts' one reader of the presets, whatever their layout."""
import json
import os
import sys

path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "CMakePresets.json")
presets = {p["name"]: p for p in json.load(open(path))["configurePresets"]}


def variables(name):
    """NAME's cache variables, its own over those it inherits, the first parent's first."""
    preset, found = presets[name], {}
    inherits = preset.get("inherits", [])
    for parent in reversed([inherits] if isinstance(inherits, str) else inherits):
        found.update(variables(parent))
    for key, value in preset.get("cacheVariables", {}).items():
        found[key] = value.get("value") if isinstance(value, dict) else value
    return {key: value for key, value in found.items() if value is not None}  # null unsets


def true(value):
    """VALUE as if() reads a variable: a JSON boolean, or none of CMake's false constants."""
    text = str(value).upper()  # a JSON true is cached as TRUE
    return text not in ("", "0", "OFF", "NO", "FALSE", "N", "IGNORE", "NOTFOUND") and not text.endswith("-NOTFOUND")


kind = sys.argv[1] if len(sys.argv) == 2 else None
if kind not in ("cross", "archives", "downloads"):
    sys.exit(__doc__)
for name in (name for name, preset in presets.items() if not preset.get("hidden")):
    found = variables(name)
    generator = ("TGZ" if true(found.get("MUSL_STATIC", False))
                 else "ZIP" if str(found.get("CMAKE_TOOLCHAIN_FILE", "")).endswith("/mingw-w64.cmake")
                 else "DEB" if name == "release" or "CROSS_TRIPLET" in found else None)
    if kind == "cross" and "CROSS_TRIPLET" in found:
        print(name)
    elif kind == "archives" and generator == "TGZ":
        print(name, found.get("MUSL_TRIPLET", ""))
    elif kind == "downloads" and generator:
        print(name, generator)
