#!/usr/bin/env python3
"""Packs the release into a folder of its own with the packing command given after `--`, as `--target package`
does, and checks what a user gets: the files of each ZIP, their times and modes, the PortableApps.com appinfo.ini
(the package's own AppID, 64-bit marked, licence keys as NOTICE.txt says) and icons, the version everywhere, the
installer's name and version resource, and the SHA-256 files. What the installer installs is tried under Wine
(run-installer.sh)."""

import argparse
import configparser
import hashlib
import io
import os
import re
import shutil
import struct
import subprocess
import sys
import time
import zipfile

NAME = "+Vemokeep"
EXE = NAME + ".exe"
ICON_PNGS = (16, 32, 75, 128)
# Each package is its own app to the platform: the folder and AppID, the name's suffix, whether it needs 64-bit Windows.
PORTABLE = {"win32": ("VemokeepPortable", "", "no"), "win64": ("VemokeepPortable64", " (64-bit)", "yes")}

# section: keys that must be there and not be empty.
APPINFO_KEYS = {
    "Format": ("Type", "Version"),
    "Details": ("Name", "AppID", "Publisher", "Homepage", "Category", "Description", "Language"),
    "License": ("Shareable", "OpenSource", "Freeware", "CommercialUse"),
    "Version": ("PackageVersion", "DisplayVersion"),
    "Dependencies": ("Requires64bitOS",),
    "Control": ("Icons", "Start"),
}
CATEGORIES = {"Accessibility", "Development", "Education", "Games", "Graphics & Pictures", "Internet", "Music & Video",
              "Office", "Security", "Utilities"}


class Problems(list):
    def check(self, condition, text):
        if not condition:
            self.append(text)
        return condition


def names_of(archive):
    """The files of a ZIP (folder entries left out), each once."""
    names = [i.filename for i in archive.infolist() if not i.is_dir()]
    return names, {n for n in names if names.count(n) > 1}


def check_checksum(problems, folder, zip_name):
    path = os.path.join(folder, zip_name + ".sha256")
    if not problems.check(os.path.isfile(path), f"{zip_name}: no {zip_name}.sha256 beside it"):
        return
    with open(path, encoding="ascii") as f:
        lines = f.read().splitlines()
    digest = hashlib.sha256(open(os.path.join(folder, zip_name), "rb").read()).hexdigest()
    # One line as sha256sum -c reads it: the digest, two blanks (or a blank and *), the file's name.
    match = re.fullmatch(r"([0-9a-f]{64}) [ *](.+)", lines[0]) if len(lines) == 1 else None
    if problems.check(match, f"{zip_name}.sha256: not one line of digest and name: {lines!r}"):
        problems.check(match.group(1) == digest, f"{zip_name}.sha256: digest {match.group(1)} is not {digest}")
        problems.check(match.group(2) == zip_name, f"{zip_name}.sha256: names {match.group(2)!r}")


def fixed_file_version(exe_bytes):
    """FILEVERSION of the exe's version resource, from the fixed record's signature on."""
    at = exe_bytes.find(struct.pack("<I", 0xFEEF04BD))
    if at < 0:
        return None
    ms, ls, pms, pls = struct.unpack_from("<IIII", exe_bytes, at + 8)
    return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}", f"{pms >> 16}.{pms & 0xFFFF}.{pls >> 16}.{pls & 0xFFFF}"


def check_exe(problems, where, data, built, version):
    problems.check(data == built, f"{where}: not the exe that was built")
    versions = fixed_file_version(data)
    problems.check(versions == (version, version),
                   f"{where}: version resource says file/product {versions}, the package {version}")
    problems.check(version.encode("utf-16-le") in data, f"{where}: no version text {version} in its resources")


def check_text(problems, where, data, version):
    problems.check(b"\r\n" in data and b"\n" not in data.replace(b"\r\n", b""), f"{where}: lines not ended CRLF")
    problems.check(version.encode() in data, f"{where}: does not name version {version}")
    problems.check(b"@" + b"VK_" not in data, f"{where}: a placeholder was left in")


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    w, h, depth, colour = struct.unpack_from(">IIBB", data, 16)
    return w, h, depth, colour


def ico_images(data):
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if reserved != 0 or kind != 1:
        return set()
    images = set()
    for i in range(count):
        w, h, _, _, _, bits, _, _ = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        images.add((w or 256, h or 256, bits))
    return images


def licence_keys(notice):
    """The [License] keys NOTICE.txt's terms give: freeware is free of charge to use, at work too unless the notice
    says otherwise, and to pass on; its source is not offered unless the notice names an open licence."""
    text = notice.decode("utf-8", "replace").lower()
    freeware = "freeware" in text
    return {
        "Freeware": freeware,
        "Shareable": freeware,
        "CommercialUse": freeware and not re.search(r"non-?commercial|(private|personal) use only", text),
        "OpenSource": bool(re.search(r"open source|source code|\bgpl\b|mit licen|bsd licen", text)),
    }


def check_appinfo(problems, data, version, files, arch, notice):
    folder, suffix, needs_64bit = PORTABLE[arch]
    ini = configparser.ConfigParser(interpolation=None)
    ini.optionxform = str  # the keys are spelt as the format spells them
    try:
        ini.read_string(data.decode("utf-8"))
    except (configparser.Error, UnicodeDecodeError) as e:
        problems.append(f"appinfo.ini: unreadable: {e}")
        return
    for section, keys in APPINFO_KEYS.items():
        if not problems.check(ini.has_section(section), f"appinfo.ini: no [{section}]"):
            continue
        for key in keys:
            problems.check(ini.get(section, key, fallback="").strip(), f"appinfo.ini: [{section}] {key}= missing or empty")
    get = lambda section, key: ini.get(section, key, fallback="")
    problems.check(get("Format", "Type") == "PortableApps.comFormat", "appinfo.ini: [Format] Type is not PortableApps.comFormat")
    problems.check(re.fullmatch(r"\d+\.\d+", get("Format", "Version")), "appinfo.ini: [Format] Version is not n.n")
    problems.check(get("Details", "AppID") == folder, f"appinfo.ini: AppID is {get('Details', 'AppID')!r}, wants the folder's name {folder}")
    problems.check(re.fullmatch(r"[A-Za-z0-9.+_-]+", get("Details", "AppID")), "appinfo.ini: AppID has characters the format forbids")
    problems.check(get("Details", "Name") == f"{NAME} Portable{suffix}", f"appinfo.ini: Name {get('Details', 'Name')!r} does not say {NAME} Portable{suffix}")
    problems.check(get("Details", "Category") in CATEGORIES, f"appinfo.ini: Category {get('Details', 'Category')!r} is not one of the format's")
    problems.check(len(get("Details", "Description")) <= 512, "appinfo.ini: Description longer than 512 characters")
    for key, wanted in licence_keys(notice).items():
        problems.check(get("License", key) == str(wanted).lower(), f"appinfo.ini: [License] {key}={get('License', key)}, NOTICE.txt says {str(wanted).lower()}")
    problems.check(get("Dependencies", "Requires64bitOS") == needs_64bit, f"appinfo.ini: [Dependencies] Requires64bitOS={get('Dependencies', 'Requires64bitOS')}, the {arch} exe wants {needs_64bit}")
    problems.check(get("Version", "PackageVersion") == version, f"appinfo.ini: PackageVersion is not {version}")
    problems.check(re.fullmatch(r"\d+\.\d+\.\d+\.\d+", get("Version", "PackageVersion")), "appinfo.ini: PackageVersion is not n.n.n.n")
    problems.check(get("Control", "Icons") == "1", "appinfo.ini: Icons is not 1")
    start = get("Control", "Start").replace("\\", "/")
    problems.check(start == EXE and f"{folder}/{start}" in files, f"appinfo.ini: Start={start!r} does not name the exe in {folder}/")


def check_portable(problems, archive, files, built, version, arch, installer):
    folder = PORTABLE[arch][0]
    appinfo = f"{folder}/App/AppInfo/"
    wanted = {f"{folder}/{EXE}", f"{folder}/help.html", f"{folder}/Other/NOTICE.txt", appinfo + "appinfo.ini",
              appinfo + "appicon.ico"} | {appinfo + f"appicon_{s}.png" for s in ICON_PNGS}
    problems.check(set(files) == wanted, f"PortableApps ZIP: extra {sorted(set(files) - wanted)}, missing {sorted(wanted - set(files))}")
    read = lambda name: archive.read(name) if name in files else b""
    check_exe(problems, f"{folder}/{EXE}", read(f"{folder}/{EXE}"), built, version)
    notice = read(f"{folder}/Other/NOTICE.txt")
    check_appinfo(problems, read(appinfo + "appinfo.ini"), version, files, arch, notice)
    check_text(problems, f"{folder}/Other/NOTICE.txt", notice, version)
    help_html = read(f"{folder}/help.html")
    check_text(problems, f"{folder}/help.html", help_html, version)
    problems.check(help_html.lstrip().lower().startswith(b"<!doctype html>") and b"</html>" in help_html,
                   "help.html: not a whole HTML page")
    problems.check(f"<code>{folder}</code>".encode() in help_html, f"help.html: does not name the folder {folder}")
    for name in (installer, f"{NAME}-{version}-{arch}.zip"):
        problems.check(f"<code>{name}</code>".encode() in help_html, f"help.html: does not say when to take {name}")
    for s in ICON_PNGS:
        got = png_size(read(appinfo + f"appicon_{s}.png"))
        problems.check(got == (s, s, 8, 6), f"appicon_{s}.png: {got}, wants {s}x{s} truecolour with alpha")
    images = ico_images(read(appinfo + "appicon.ico") or bytes(6))
    needed = {(s, s, b) for s in (16, 32, 48) for b in (8, 32)}
    problems.check(needed <= images, f"appicon.ico: has {sorted(images)}, wants 16, 32 and 48 at 8 and 32 bits")


def pe_header(data):
    """The machine and the subsystem of a PE file, or None."""
    if data[:2] != b"MZ":
        return None
    at = struct.unpack_from("<I", data, 0x3C)[0]
    if data[at:at + 4] != b"PE\0\0":
        return None
    machine = struct.unpack_from("<H", data, at + 4)[0]
    subsystem = struct.unpack_from("<H", data, at + 24 + 68)[0]
    return machine, subsystem


def version_string(data, key):
    """A value of the version resource's string table: the key in UTF-16, its padding, the value up to its end."""
    at = data.find(key.encode("utf-16-le") + b"\0\0")
    if at < 0:
        return None
    at += 2 * len(key) + 2
    while data[at:at + 2] == b"\0\0":
        at += 2
    end = at
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[at:end].decode("utf-16-le")


def check_installer(problems, name, data, version, arch):
    folder, suffix, _ = PORTABLE[arch]
    header = pe_header(data)
    # A 32-bit program for both, so that a 32-bit Windows runs the 64-bit one and reads its refusal.
    problems.check(header == (0x14C, 2), f"{name}: not a 32-bit Windows GUI program: {header}")
    problems.check(fixed_file_version(data) == (version, version), f"{name}: version resource says {fixed_file_version(data)}")
    strings = {"ProductName": f"{NAME} Portable{suffix}", "ProductVersion": version, "FileVersion": version,
               "PortableApps.comAppID": folder, "OriginalFilename": name}
    for key, wanted in strings.items():
        got = version_string(data, key)
        problems.check(got == wanted, f"{name}: version resource's {key} is {got!r}, wants {wanted!r}")
    # No elevation: a user without administrator rights installs onto the stick.
    problems.check(b'level="asInvoker"' in data, f"{name}: its manifest does not run it as the user who starts it")


def commit_time(source):
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    return int(subprocess.run(["git", "-C", source, "log", "-1", "--format=%ct"], capture_output=True, text=True,
                              check=True).stdout)


def check_entries(problems, zip_name, archive, epoch):
    """What makes the ZIP the same on every machine: sorted entries, the commit's time in UTC, fixed modes and
    nothing of the packing machine (owner, access times) in extra fields."""
    infos = archive.infolist()
    names = [i.filename for i in infos]
    problems.check(names == sorted(names), f"{zip_name}: entries not sorted: {names}")
    stamp = time.gmtime(epoch)[:6]
    stamp = stamp[:5] + (stamp[5] // 2 * 2,)  # a ZIP keeps even seconds
    for i in infos:
        mode = 0o100755 if i.filename.endswith(".exe") else 0o100644
        problems.check(i.date_time == stamp, f"{zip_name}: {i.filename} dated {i.date_time}, the commit {stamp}")
        problems.check(i.create_system == 3 and i.external_attr >> 16 == mode,
                       f"{zip_name}: {i.filename} mode {i.external_attr >> 16:o} from system {i.create_system}, wants {mode:o}")
        problems.check(not i.extra, f"{zip_name}: {i.filename} has extra fields {i.extra!r}")


def main():
    parser = argparse.ArgumentParser()
    for option in ("source", "out", "version", "arch", "exe"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("packer", nargs="+", help="the packing command, after --")
    args = parser.parse_args()

    shutil.rmtree(args.out, ignore_errors=True)
    run = subprocess.run(args.packer + ["--out", args.out], capture_output=True, text=True)
    if run.returncode != 0:
        print(run.stdout + run.stderr)
        return 1
    plain = f"{NAME}-{args.version}-{args.arch}.zip"
    portable = f"{NAME}-{args.version}-{args.arch}-PortableApps.zip"
    installer = f"{PORTABLE[args.arch][0]}_{args.version}.paf.exe"
    made = sorted(n for n in os.listdir(args.out) if os.path.isfile(os.path.join(args.out, n)))
    problems = Problems()
    wanted = sorted(n + end for n in (plain, portable, installer) for end in ("", ".sha256"))
    problems.check(made == wanted, f"the packer made {made}, wants {plain}, {portable} and {installer} with a .sha256 each")
    built = open(args.exe, "rb").read()
    epoch = commit_time(args.source)

    if problems.check(os.path.isfile(os.path.join(args.out, installer)), f"no {installer}"):
        check_checksum(problems, args.out, installer)
        check_installer(problems, installer, open(os.path.join(args.out, installer), "rb").read(), args.version,
                        args.arch)

    for zip_name in (plain, portable):
        if not problems.check(os.path.isfile(os.path.join(args.out, zip_name)), f"no {zip_name}"):
            continue
        check_checksum(problems, args.out, zip_name)
        with zipfile.ZipFile(os.path.join(args.out, zip_name)) as archive:
            problems.check(archive.testzip() is None, f"{zip_name}: a member is damaged")
            check_entries(problems, zip_name, archive, epoch)
            files, doubled = names_of(archive)
            problems.check(not doubled, f"{zip_name}: {sorted(doubled)} more than once")
            problems.check(all(n.isascii() and "\\" not in n for n in files), f"{zip_name}: odd names {files}")
            if zip_name == plain:
                wanted = {EXE, "README.txt", "NOTICE.txt"}
                problems.check(set(files) == wanted, f"{zip_name}: holds {sorted(files)}, wants {sorted(wanted)} at the top")
                read = lambda name: archive.read(name) if name in files else b""
                check_exe(problems, f"{zip_name}: {EXE}", read(EXE), built, args.version)
                for text in ("README.txt", "NOTICE.txt"):
                    check_text(problems, f"{zip_name}: {text}", read(text), args.version)
                problems.check(installer.encode() in read("README.txt"), f"{zip_name}: README.txt does not name {installer}")
            else:
                check_portable(problems, archive, files, built, args.version, args.arch, installer)

    for p in problems:
        print(p)
    if not problems:
        print(f"{plain}, {portable}, {installer} and their checksums fine")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
