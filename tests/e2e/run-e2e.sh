#!/usr/bin/env bash
# Runs the acceptance suite under Wine on fresh scratch drives (stick E:, target D:, full F:, read-only G:,
# write-protected sticks H: and I:, a stick of many files J: with its target K:, removable L:, a stick of
# names that differ only in case M:, a stick labelled outside the code page N:, a target whose manifests sha256sum checks O:).
set -euo pipefail

if [[ $# -lt 2 ]]; then
    echo "usage: run-e2e.sh test_e2e.exe +Vemokeep.exe [gtest options...]" >&2
    exit 2
fi
driver=$(readlink -f "$1")
exe=$(readlink -f "$2")
shift 2
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# F: (1 MB), G: (read-only), H: and I: (read-only sticks with the exe) are tmpfs mounts, made only where mounting
# works (root); their cases skip otherwise.

source "$root/tools/wine-env.sh"
# A prefix of its own: the drives mapped here must not appear in suites that run meanwhile.
vk_wine_env "${VK_E2E_WINEPREFIX:-$HOME/.local/share/vemokeep-wine-e2e}"

# The win32 and win64 suites share the drive letters: one run at a time, whichever build tree it comes from.
mkdir -p "$(dirname "$WINEPREFIX")"
exec 8>"$WINEPREFIX.e2e.lock"
flock 8

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vk-e2e.XXXXXX")
dosdevices="$WINEPREFIX/dosdevices"
mounted=()
cleanup() {
    set +e
    # Wine lets go of the drives only when its server has ended; a program left behind must not block us.
    timeout 60 wineserver -w || wineserver -k
    for letter in d: e: f: g: h: i: j: k: l: m: n: o:; do
        rm -f "$dosdevices/$letter"
    done
    for dir in "${mounted[@]}"; do
        umount "$dir"
    done
    chattr -R -i "$scratch/target" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

# The prefix first, then the mapping, while no Wine process runs that could cache drives.
# L: is a removable drive, which has no Recycle Bin (the key is read by the 64-bit mount manager).
vk_wine_prefix
wine reg add 'HKLM\Software\Wine\Drives' /v l: /t REG_SZ /d floppy /f /reg:64 >/dev/null 2>&1 || true
wineserver -w
mkdir -p "$scratch/stick" "$scratch/target" "$scratch/full" "$scratch/readonly" "$scratch/removable"
vk_map_drive d "$scratch/target"
vk_map_drive e "$scratch/stick"
vk_map_drive l "$scratch/removable"
export VEMOKEEP_E2E_REMOVABLE=L:
# Wine's Recycle Bin is the desktop's trash below XDG_DATA_HOME: one of this run's own, which the suite reads.
export XDG_DATA_HOME="$scratch/xdg"
mkdir -p "$XDG_DATA_HOME"
export VEMOKEEP_E2E_TRASH="$(vk_winpath "$XDG_DATA_HOME")\\Trash"
# Named VEMOKEEP_*: Wine does not hand variables that begin with VK_ on to Windows programs.
unset VEMOKEEP_E2E_TWINS VEMOKEEP_E2E_LABELLED VEMOKEEP_E2E_CHECKED VEMOKEEP_E2E_FULL VEMOKEEP_E2E_READONLY VEMOKEEP_E2E_LOCKED_STICK VEMOKEEP_E2E_LOCKED_SETTINGS VEMOKEEP_E2E_BUSY VEMOKEEP_E2E_BUSY_TARGET
if mount -t tmpfs -o size=1m vk-e2e-full "$scratch/full" 2>/dev/null; then
    mounted+=("$scratch/full")
    vk_map_drive f "$scratch/full"
    export VEMOKEEP_E2E_FULL=F:
else
    echo "run-e2e: cannot mount a tmpfs here (needs root): the full-drive case is skipped" >&2
fi
if mount -t tmpfs -o ro,size=1m vk-e2e-readonly "$scratch/readonly" 2>/dev/null; then
    mounted+=("$scratch/readonly")
    vk_map_drive g "$scratch/readonly"
    export VEMOKEEP_E2E_READONLY=G:
else
    echo "run-e2e: cannot mount a read-only tmpfs here (needs root): the read-only case is skipped" >&2
fi

# Sticks with their lock switch on: filled first, then made read-only. H: holds the exe and a file; I: holds the
# program's folder as well, with German chosen and the initials RO (the test expects exactly these).
locked_stick() {
    local letter=$1 variable=$2 with_settings=$3 dir="$scratch/stick-$1"
    mkdir -p "$dir"
    if ! mount -t tmpfs -o size=16m "vk-e2e-stick-$letter" "$dir" 2>/dev/null; then
        echo "run-e2e: cannot mount a tmpfs here (needs root): the write-protected stick $letter: is skipped" >&2
        return 0
    fi
    mounted+=("$dir")
    cp "$exe" "$dir/+Vemokeep.exe"
    mkdir "$dir/Ordner"
    printf 'written before the stick was locked\r\n' >"$dir/Ordner/note.txt"
    if [[ $with_settings == yes ]]; then
        mkdir -p "$dir/+Vemo/+Vemokeep"
        printf '[frmLanguages]\r\nOption2=-1\r\nOption1=0\r\n' >"$dir/+Vemo/+Vemokeep/+Vemo.ini"
        printf '"RO"\r\n' >"$dir/+Vemo/+Vemokeep/+Vemokeep_Initialen.txt"
    fi
    if mount -o remount,ro "$dir" 2>/dev/null; then
        vk_map_drive "$letter" "$dir"
        export "$variable=${letter^^}:"
    else
        echo "run-e2e: cannot make a tmpfs read-only: the write-protected stick $letter: is skipped" >&2
    fi
}
locked_stick h VEMOKEEP_E2E_LOCKED_STICK no
locked_stick i VEMOKEEP_E2E_LOCKED_SETTINGS yes

# A stick of 30,000 small files as J:, made here in one pass: from inside Wine it would take minutes.
mkdir -p "$scratch/busy"
python3 - "$scratch/busy" <<'PY'
import os, sys
root = sys.argv[1]
for folder in range(300):
    path = os.path.join(root, "Ordner %03d" % folder)
    os.mkdir(path)
    for file in range(100):
        with open(os.path.join(path, "Datei %03d.txt" % file), "w") as out:
            out.write("%d/%d\r\n" % (folder, file))
PY
ln -sfn "$scratch/busy" "$dosdevices/j:"
# Its backup goes to K:, which nothing wipes from inside Wine (that alone would take a quarter of a minute).
mkdir -p "$scratch/busy-target"
ln -sfn "$scratch/busy-target" "$dosdevices/k:"
export VEMOKEEP_E2E_BUSY=J: VEMOKEEP_E2E_BUSY_TARGET=K:

# A stick with two names that differ only in case, as a stick written on Linux may hold: made here, since Wine
# itself opens the one name for the other.
mkdir -p "$scratch/twins/Docs"
cp "$exe" "$scratch/twins/+Vemokeep.exe"
printf 'one\r\n' >"$scratch/twins/Docs/Plan.txt"
printf 'two\r\n' >"$scratch/twins/Docs/PLAN.txt"
vk_map_drive m "$scratch/twins"
export VEMOKEEP_E2E_TWINS=M:
# A stick whose label the ANSI code page cannot hold (Wine reads .windows-label when it maps the drive).
mkdir -p "$scratch/labelled"
cp "$exe" "$scratch/labelled/+Vemokeep.exe"
printf 'a note\r\n' >"$scratch/labelled/note.txt"
printf '\xc5\x81\xc3\x93DZ' >"$scratch/labelled/.windows-label"
vk_map_drive n "$scratch/labelled"
export VEMOKEEP_E2E_LABELLED=N:
# Files that refuse a further name, as a file at NTFS's limit of 1023 links does: the immutable mark, which the
# suite sets and clears on the target's backups through this script (Wine starts Unix programs too). Only where
# the target's file system keeps the mark.
unset VEMOKEEP_E2E_PIN
touch "$scratch/target/.probe"
if chattr +i "$scratch/target/.probe" 2>/dev/null; then
    chattr -i "$scratch/target/.probe"
    cat >"$scratch/pin" <<SH
#!/bin/sh
# pin +i|-i NAME: the mark on all of the backup NAME of the target, or off again; then says so in the target's
# .pinned, which the suite waits for, as Wine cannot wait for a Unix program.
chattr -R "\$1" "$scratch/target/+Vemokeep/\$2" && echo "\$1" >"$scratch/target/.pinned.new" &&
    mv "$scratch/target/.pinned.new" "$scratch/target/.pinned"
SH
    chmod +x "$scratch/pin"
    export VEMOKEEP_E2E_PIN="$(vk_winpath "$scratch/pin")"
else
    echo "run-e2e: the target's file system has no immutable mark: the case of links that fail is skipped" >&2
fi
rm -f "$scratch/target/.probe"
# A target whose backups' manifests are checked with sha256sum itself once the suite has run.
mkdir -p "$scratch/checked"
vk_map_drive o "$scratch/checked"
export VEMOKEEP_E2E_CHECKED=O:

export VEMOKEEP_E2E_STICK=E: VEMOKEEP_E2E_TARGET=D:
VEMOKEEP_E2E_EXE=$(vk_winpath "$exe")
export VEMOKEEP_E2E_EXE
status=0
"$root/tools/wine-run" "$driver" "$@" || status=$?
# The promise of the manifest: sha256sum checks the backup with no program of ours.
if compgen -G "$scratch/checked/+Vemokeep/*.sha256" >/dev/null; then
    if (cd "$scratch/checked/+Vemokeep" && sha256sum --strict --quiet -c -- *.sha256); then
        echo "run-e2e: sha256sum -c passed on the manifests of O:"
    else
        echo "run-e2e: sha256sum -c failed on the manifests of O:" >&2
        status=1
    fi
fi
exit "$status"
