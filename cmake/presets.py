#!/usr/bin/env python3
"""The configure presets of CMakePresets.json by kind, with their inherited cache variables:

  python3 cmake/presets.py KIND

prints, one a line, each visible preset of KIND:
  cross      a build for another Debian architecture (CROSS_TRIPLET): NAME
  archives   a static musl build, the Linux archive of its processor (MUSL_STATIC ON): NAME,
             then its cross g++'s triplet (MUSL_TRIPLET) where it has one
  downloads  what packaging/release makes of each: NAME and cpack's generator (TGZ for an
             archive, ZIP for a MinGW-w64 build, DEB for release and each cross build)
The one reader of the presets for the scripts: a preset is seen however it is laid out.
"""
import json
import os
import sys

path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "CMakePresets.json")
presets = {p["name"]: p for p in json.load(open(path))["configurePresets"]}


def variables(name):
    """NAME's cache variables, a preset's own over those it inherits, the first parent first."""
    preset, found = presets[name], {}
    inherits = preset.get("inherits", [])
    for parent in reversed([inherits] if isinstance(inherits, str) else inherits):
        found.update(variables(parent))
    for key, value in preset.get("cacheVariables", {}).items():
        found[key] = value["value"] if isinstance(value, dict) else value
    return found


def kind(name, found):
    if found.get("MUSL_STATIC") == "ON":
        return "TGZ"
    if str(found.get("CMAKE_TOOLCHAIN_FILE", "")).endswith("/mingw-w64.cmake"):
        return "ZIP"
    if name == "release" or "CROSS_TRIPLET" in found:
        return "DEB"
    return None


if len(sys.argv) != 2 or sys.argv[1] not in ("cross", "archives", "downloads"):
    sys.exit("usage: python3 cmake/presets.py cross|archives|downloads")
for name, preset in presets.items():
    if preset.get("hidden"):
        continue
    found = variables(name)
    made = kind(name, found)
    if sys.argv[1] == "cross" and "CROSS_TRIPLET" in found:
        print(name)
    elif sys.argv[1] == "archives" and made == "TGZ":
        print(name, found.get("MUSL_TRIPLET", ""))
    elif sys.argv[1] == "downloads" and made:
        print(name, made)
