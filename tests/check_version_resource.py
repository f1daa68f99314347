#!/usr/bin/env python3
"""Reads the version resource of each Windows program and checks it against the sources.

  check_version_resource.py SOURCE_DIR PROGRAM.exe...

The product is console-programs, the version that of CMakeLists.txt's project(), in the
strings and in the fixed part; the description is the line under NAME of the program's
manual page, the copyright the licence's line.
"""
import os
import re
import struct
import sys

RT_VERSION = 16


def resource_data(path):
    """The bytes of the first RT_VERSION resource of a PE file, or None."""
    data = open(path, "rb").read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise SystemExit(f"{path}: not a PE file")
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    resource_rva, resource_size = struct.unpack_from("<II", data, directories + 2 * 8)
    if not resource_size:
        return None
    table = optional + optional_size
    for index in range(sections):
        virtual_size, virtual_address, raw_size, raw_pointer = struct.unpack_from("<IIII", data, table + 40 * index + 8)
        if virtual_address <= resource_rva < virtual_address + max(virtual_size, raw_size):
            delta = raw_pointer - virtual_address
            break
    else:
        raise SystemExit(f"{path}: the resource directory lies in no section")
    base = resource_rva + delta

    def entries(offset):
        named, numbered = struct.unpack_from("<12xHH", data, base + offset)
        for entry in range(named + numbered):
            name, target = struct.unpack_from("<II", data, base + offset + 16 + 8 * entry)
            yield name, target

    for name, target in entries(0):
        if name != RT_VERSION:
            continue
        offset = target & 0x7FFFFFFF
        while target & 0x80000000:  # down the name and language levels to the first entry
            target = next(entries(offset))[1]
            offset = target & 0x7FFFFFFF
        rva, size = struct.unpack_from("<II", data, base + offset)
        return data[rva + delta:rva + delta + size]
    return None


def parse_block(data, offset):
    """(key, value, children, end) of one VS_VERSIONINFO block."""
    length, value_length, kind = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    position = offset + 6
    key_end = position
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[position:key_end].decode("utf-16-le")
    position = (key_end + 2 + 3) & ~3
    if kind == 1:  # text: value_length counts characters, the final zero included
        value = data[position:position + 2 * value_length].decode("utf-16-le").rstrip("\0")
        position += 2 * value_length
    else:
        value = data[position:position + value_length]
        position += value_length
    position = (position + 3) & ~3
    children = []
    while position < end:
        child = parse_block(data, position)
        children.append(child)
        position = (child[3] + 3) & ~3
    return key, value, children, end


def strings(block):
    found = {}
    for key, value, children, _ in block[2]:
        if key == "StringFileInfo":
            for table in children:
                for name, text, _, _ in table[2]:
                    found[name] = text
    return found


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    source, programs = sys.argv[1], sys.argv[2:]
    cmake = open(os.path.join(source, "CMakeLists.txt")).read()
    version = re.search(r"project\(\S+ VERSION (\d+)\.(\d+)\.(\d+)", cmake).groups()
    copyright_line = next(line for line in open(os.path.join(source, "LICENSE")) if line.startswith("Copyright "))
    failures = 0
    for path in programs:
        program = os.path.basename(path)[:-len(".exe")]
        page = open(os.path.join(source, "man", program + ".1")).read()
        description = re.search(r"\n\.SH NAME\n%s \\- (.*)\n" % program, page).group(1)
        expected = {
            "ProductName": "console-programs",
            "FileDescription": description[0].upper() + description[1:],
            "FileVersion": ".".join(version),
            "ProductVersion": ".".join(version),
            "LegalCopyright": copyright_line.strip(),
            "OriginalFilename": program + ".exe",
        }
        data = resource_data(path)
        if data is None:
            print(f"FAIL {path}: no version resource")
            failures += 1
            continue
        block = parse_block(data, 0)
        found = strings(block)
        problems = [f"{key} is {found.get(key)!r}, not {value!r}" for key, value in expected.items()
                    if found.get(key) != value]
        signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", block[1], 0)
        numbers = tuple(int(part) for part in version)
        wanted_ms, wanted_ls = numbers[0] << 16 | numbers[1], numbers[2] << 16
        if block[0] != "VS_VERSION_INFO" or signature != 0xFEEF04BD:
            problems.append("the fixed part is missing")
        elif (file_ms, file_ls, product_ms, product_ls) != (wanted_ms, wanted_ls, wanted_ms, wanted_ls):
            problems.append(f"the fixed part's version is {file_ms >> 16}.{file_ms & 0xFFFF}.{file_ls >> 16}")
        if problems:
            print(f"FAIL {path}: " + "; ".join(problems))
            failures += 1
        else:
            print(f"ok   {path}: {found['ProductName']} {found['ProductVersion']}, "
                  f"\"{found['FileDescription']}\", {found['LegalCopyright']}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
