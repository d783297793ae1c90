#!/usr/bin/env python3
"""Packs the release ZIPs listed in a manifest, each with a SHA-256 file beside it, so that one commit gives the
same bytes on every machine: entries sorted by name, every time the commit's (SOURCE_DATE_EPOCH, else the last
commit's time), fixed permissions, no owner or extra fields, one compression level.

The manifest has one line per file: the ZIP's name, the path inside it and the file, separated by tabs."""

import argparse
import hashlib
import os
import subprocess
import sys
import time
import zipfile

# The earliest time a ZIP entry can hold (1980-01-01).
ZIP_EPOCH = 315532800


def commit_time(source):
    value = os.environ.get("SOURCE_DATE_EPOCH", "").strip()
    if value:
        return int(value)
    try:
        run = subprocess.run(["git", "-C", source, "log", "-1", "--format=%ct"], capture_output=True, text=True, check=True)
        return int(run.stdout.strip())
    except (OSError, subprocess.CalledProcessError, ValueError):
        sys.exit(f"pack_release: {source} is no git checkout; set SOURCE_DATE_EPOCH to the release's time")


def read_manifest(path):
    zips = {}
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if line:
                zip_name, inside, file = line.split("\t")
                zips.setdefault(zip_name, []).append((inside, file))
    return zips


def pack(path, entries, epoch):
    # Times in ZIPs have no zone: the commit's time in UTC, whatever the machine's zone.
    stamp = time.gmtime(max(epoch, ZIP_EPOCH))[:6]
    partial = path + ".partial"
    with zipfile.ZipFile(partial, "w") as archive:
        for inside, file in sorted(entries):
            info = zipfile.ZipInfo(inside, date_time=stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3  # Unix, so the modes below are read
            mode = 0o755 if inside.lower().endswith(".exe") else 0o644
            info.external_attr = (0o100000 | mode) << 16
            with open(file, "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)
    os.replace(partial, path)
    with open(path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    # As sha256sum writes it, so that `sha256sum -c` checks the ZIP.
    with open(path + ".sha256", "w", encoding="ascii", newline="\n") as f:
        f.write(f"{digest}  {os.path.basename(path)}\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--source", required=True, help="the source tree, for the commit's time")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    epoch = commit_time(args.source)
    os.makedirs(args.out, exist_ok=True)
    for zip_name, entries in sorted(read_manifest(args.manifest).items()):
        pack(os.path.join(args.out, zip_name), entries, epoch)
        print(f"pack_release: {os.path.join(args.out, zip_name)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
