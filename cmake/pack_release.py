#!/usr/bin/env python3
"""Packs the release ZIPs listed in a manifest, each with a SHA-256 file beside it, so that one commit gives the
same bytes on every machine: entries sorted by name, every time the commit's (SOURCE_DATE_EPOCH, else the last
commit's time), fixed permissions, no owner or extra fields, one compression level.

The manifest has one line per file: the ZIP's name, the path inside it and the file, separated by tabs.

With --installer, makensis also builds the PortableApps.com installer from the script given: it holds the tree of
the ZIP named by --installer-tree (below its one top folder), staged with the commit's time, as makensis stores each
file's time."""

import argparse
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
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
    write_checksum(path)


def write_checksum(path):
    with open(path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    # As sha256sum writes it, so that `sha256sum -c` checks the ZIP.
    with open(path + ".sha256", "w", encoding="ascii", newline="\n") as f:
        f.write(f"{digest}  {os.path.basename(path)}\n")


def nsis_path(relative):
    return relative.replace("/", "\\")


def installer_files(entries, stage):
    """The include the script takes: VK_EXTRACT unpacks the staged tree below $Stage, VK_EACH_FILE OP calls
    OP DIR FILE for each file, in the ZIP's order."""
    extract, each, folder = ["!macro VK_EXTRACT"], ["!macro VK_EACH_FILE OP"], None
    for inside, _ in entries:
        parent = os.path.dirname(inside)
        sub = "\\" + nsis_path(parent) if parent else ""
        if parent != folder:
            extract.append(f'  SetOutPath "$Stage{sub}"')
            folder = parent
        extract.append(f'  File "{os.path.join(stage, inside)}"')
        each.append(f'  !insertmacro ${{OP}} "{sub}" "{nsis_path(inside)}"')
    return "\n".join(extract + ["!macroend"] + each + ["!macroend"]) + "\n"


def build_installer(makensis, script, path, entries, epoch):
    """The installer at path, of the ZIP's entries below their one top folder."""
    tops = {inside.split("/", 1)[0] for inside, _ in entries}
    if len(tops) != 1 or any("/" not in inside for inside, _ in entries):
        sys.exit(f"pack_release: the installer's ZIP wants one folder at its top, has {sorted(tops)}")
    top = tops.pop() + "/"
    tree = sorted((inside[len(top):], file) for inside, file in entries)
    # Even seconds, as the ZIP's times are: the installed files' times come out so.
    stamp = epoch - epoch % 2
    with tempfile.TemporaryDirectory(prefix="vk-installer.") as scratch:
        stage = os.path.join(scratch, "tree")
        for inside, file in tree:
            staged = os.path.join(stage, inside)
            os.makedirs(os.path.dirname(staged), exist_ok=True)
            shutil.copyfile(file, staged)
            os.utime(staged, (stamp, stamp))
        files = os.path.join(scratch, "files.nsh")
        with open(files, "w", encoding="utf-8") as f:
            f.write(installer_files(tree, stage))
        partial = path + ".partial"
        icon = os.path.join(stage, "App", "AppInfo", "appicon.ico")
        run = subprocess.run([makensis, "-V2", "-INPUTCHARSET", "UTF8", f"-DVK_FILES={files}", f"-DVK_ICON={icon}",
                              f"-DVK_OUT={partial}", script], capture_output=True, text=True,
                             env=dict(os.environ, SOURCE_DATE_EPOCH=str(epoch)))
        if run.returncode != 0:
            sys.exit(f"pack_release: makensis failed on {script}:\n{run.stdout}{run.stderr}")
    os.replace(partial, path)
    write_checksum(path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--source", required=True, help="the source tree, for the commit's time")
    parser.add_argument("--out", required=True)
    parser.add_argument("--installer", help="the PortableApps.com installer's name")
    parser.add_argument("--installer-tree", help="the ZIP whose tree the installer holds")
    parser.add_argument("--installer-script", help="its NSIS script")
    parser.add_argument("--makensis", default="makensis")
    args = parser.parse_args()

    epoch = commit_time(args.source)
    os.makedirs(args.out, exist_ok=True)
    zips = read_manifest(args.manifest)
    for zip_name, entries in sorted(zips.items()):
        pack(os.path.join(args.out, zip_name), entries, epoch)
        print(f"pack_release: {os.path.join(args.out, zip_name)}")
    if args.installer:
        if args.installer_tree not in zips or not args.installer_script:
            sys.exit("pack_release: --installer wants --installer-tree (a ZIP of the manifest) and --installer-script")
        build_installer(args.makensis, args.installer_script, os.path.join(args.out, args.installer),
                        zips[args.installer_tree], epoch)
        print(f"pack_release: {os.path.join(args.out, args.installer)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
