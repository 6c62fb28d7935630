#!/usr/bin/env python3
"""Writes the release zip from a Windows build folder.

    make_package.py BUILD_DIR GUIDE OUT_DIR

The zip, named after the program and its version (BUILD_DIR/generated/release.env,
written by CMake), holds the executable, the user guide as 使用说明.txt and a
SHA256SUMS file for both. The same inputs give the same bytes: fixed entry
order, every entry dated SOURCE_DATE_EPOCH (from the environment), no owner,
permission or extra time fields. Prints the zip's path.
"""
import hashlib
import os
import re
import sys
import time
import zipfile

GUIDE_NAME = "使用说明.txt"
BOM = b"\xef\xbb\xbf"
UTF8_NAME_FLAG = 0x800


def release_info(build_dir):
    info = {}
    with open(os.path.join(build_dir, "generated", "release.env"), encoding="utf-8") as file:
        for line in file:
            key, _, value = line.rstrip("\n").partition("=")
            if key:
                info[key] = value
    return info


def guide_bytes(path, info):
    """The guide as Notepad reads it best: UTF-8 with a BOM, CRLF line ends."""
    with open(path, encoding="utf-8-sig") as file:
        text = file.read()
    text = text.replace("@APP_NAME@", info["APP_NAME"]).replace("@VERSION@", info["APP_VERSION"])
    leftover = re.search(r"@[A-Z_]+@", text)
    if leftover:
        sys.exit(f"make_package: unknown placeholder in the guide: {leftover.group()}")
    text = text.replace("\r\n", "\n").replace("\n", "\r\n")
    return BOM + text.encode("utf-8")


def zip_entry(name, date_time):
    entry = zipfile.ZipInfo(name, date_time)
    entry.flag_bits |= UTF8_NAME_FLAG
    # Made on Unix, plain files readable by all: the same bits on every build
    # machine. (Marked as made on MS-DOS, Debian's unzip reads the names in an
    # OEM code page despite the UTF-8 flag.)
    entry.create_system = 3
    entry.external_attr = 0o100644 << 16
    entry.compress_type = zipfile.ZIP_DEFLATED
    return entry


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    build_dir, guide, out_dir = sys.argv[1:]
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if not epoch:
        sys.exit("make_package: SOURCE_DATE_EPOCH is not set")
    # A zip holds local DOS times from 1980 on, two seconds apart: the commit's
    # time in UTC, the same wherever the package is made.
    date_time = time.gmtime(max(int(epoch), 315532800))[:6]

    info = release_info(build_dir)
    exe_name = info["APP_NAME"] + ".exe"
    with open(os.path.join(build_dir, exe_name), "rb") as file:
        exe = file.read()
    contents = [(exe_name, exe), (GUIDE_NAME, guide_bytes(guide, info))]
    sums = "".join(f"{hashlib.sha256(data).hexdigest()}  {name}\n" for name, data in contents)
    contents.append(("SHA256SUMS", sums.encode("utf-8")))

    os.makedirs(out_dir, exist_ok=True)
    zip_path = os.path.join(out_dir, info["APP_NAME"] + ".zip")
    with zipfile.ZipFile(zip_path, "w") as archive:
        for name, data in contents:
            archive.writestr(zip_entry(name, date_time), data, compresslevel=9)
    print(zip_path)


if __name__ == "__main__":
    main()
