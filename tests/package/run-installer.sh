#!/usr/bin/env bash
# Runs the release's PortableApps.com installer under Wine as the platform does (/DESTINATION=D:\PortableApps\
# /SILENT) and checks what it leaves: the ZIP's tree byte for byte, dated with the commit's time, and nothing in the
# registry; the installed exe through the acceptance suite's first-run case; a second install over it that replaces
# the program's files and keeps the user's; destinations that cannot be written, which fail with a message and leave
# the drive as it was; and, for the 64-bit one, its refusal of a 32-bit Windows.
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: run-installer.sh FOLDER_WITH_THE_RELEASE test_e2e.exe" >&2
    exit 2
fi
release=$(readlink -f "$1")
driver=$(readlink -f "$2")
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

installer=$(find "$release" -maxdepth 1 -name '*.paf.exe')
portable=$(find "$release" -maxdepth 1 -name '+Vemokeep-*-win??-PortableApps.zip')
if [[ $(wc -w <<<"$installer") -ne 1 || $(wc -w <<<"$portable") -ne 1 ]]; then
    echo "run-installer: wants one installer and one PortableApps ZIP in $release" >&2
    exit 1
fi
(cd "$release" && sha256sum --check --strict -- "$(basename "$installer").sha256")
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vk-installer.XXXXXX")
mounted=()
cleanup() {
    set +e
    for dir in "${mounted[@]}"; do
        umount "$dir"
    done
    chattr -R -i "$scratch" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

unzip -q "$portable" -d "$scratch/zip"
folder=$(ls "$scratch/zip")
if [[ $(wc -w <<<"$folder") -ne 1 ]]; then
    echo "run-installer: wants one folder at the top of $portable, has: $folder" >&2
    exit 1
fi
tree=$scratch/zip/$folder

source "$root/tools/wine-env.sh"
# The acceptance suite's prefix, which maps drives; its lock keeps the suites of both targets apart.
vk_wine_env "${VK_E2E_WINEPREFIX:-$HOME/.local/share/vemokeep-wine-e2e}"
vk_wine_prefix

status=0
fail() {
    echo "run-installer: $*" >&2
    status=1
}

# run_installer DRIVE ARGS...: the installer with DRIVE (a folder) as D:; sets code (its exit code) and message
# (what it wrote to the standard error). WINEPREFIX may name another prefix.
run_installer() {
    local drive=$1
    shift
    code=0
    (
        flock 8
        wineserver -w
        vk_map_drive d "$drive"
        rc=0
        wine "$(vk_winpath "$installer")" "$@" 2>"$scratch/message" || rc=$?
        wineserver -w
        rm -f "$WINEPREFIX/dosdevices/d:"
        exit $rc
    ) 8>"$WINEPREFIX.e2e.lock" || code=$?
    message=$(tr -d '\r' <"$scratch/message")
}

# Every name, kind, mode and content below a folder, and the files' sizes and times (a folder's time is its last
# change of entries, which a failed install may make and undo).
snapshot() {
    (cd "$1" && find . \( -type d -printf '%p d %m\n' \) -o -printf '%p %y %s %m %T@\n' | LC_ALL=C sort &&
        find . -type f -print0 | LC_ALL=C sort -z |
        xargs -0r sha256sum)
}

# The registry's keys and value names, whatever Wine itself refreshes in their values and times. The Wine server
# writes the registry's files when it ends: it is waited for first, so that what is read is what it holds.
registry_names() {
    wineserver -w
    python3 - "$WINEPREFIX"/*.reg <<'PY'
import re, sys
for path in sys.argv[1:]:
    key = None
    for line in open(path, encoding="utf-8", errors="replace"):
        if line.startswith("["):
            key = re.sub(r"\] \d+$", "]", line.strip())
            print(path, key)
        elif line.startswith(('"', "@")):
            print(path, key, line.split("=", 1)[0])
PY
}

# expect_tree APP [EXTRA...]: APP holds the ZIP's files byte for byte, dated with the commit's time, and besides
# them only the files EXTRA (relative to it).
expect_tree() {
    local app=$1 file
    shift
    local wanted got
    wanted=$({ (cd "$tree" && find . -type f -printf '%P\n'); [[ $# -eq 0 ]] || printf '%s\n' "$@"; } | LC_ALL=C sort)
    got=$(cd "$app" && find . -type f -printf '%P\n' | LC_ALL=C sort)
    [[ $got == "$wanted" ]] || fail "$app holds: $(tr '\n' ' ' <<<"$got"), wants: $(tr '\n' ' ' <<<"$wanted")"
    while IFS= read -r file; do
        if ! cmp -s "$tree/$file" "$app/$file"; then
            fail "$app/$file is not the ZIP's"
        elif [[ $(stat -c %Y "$app/$file") -ne $((epoch - epoch % 2)) ]]; then
            fail "$app/$file dated $(stat -c %Y "$app/$file"), the commit $epoch (to even seconds, as the ZIP)"
        fi
    done < <(cd "$tree" && find . -type f -printf '%P\n')
}

# A PortableApps folder holding the app's folder alone: nothing unpacked or moved aside stays beside it.
expect_alone() {
    local names
    names=$(ls -A "$1")
    [[ $names == "$folder" ]] || fail "$1 holds: $(tr '\n' ' ' <<<"$names"), wants $folder alone"
}

echo "== installed as the platform installs it"
stick=$scratch/stick
mkdir -p "$stick"
registry_before=$(registry_names)
run_installer "$stick" '/DESTINATION=D:\PortableApps\' /SILENT
[[ $code -eq 0 ]] || fail "the install ended with $code: $message"
app=$stick/PortableApps/$folder
expect_tree "$app"
expect_alone "$stick/PortableApps"
# What the install added: Wine itself drops a few keys of a new prefix on its next run.
registry_added=$(LC_ALL=C comm -13 <(LC_ALL=C sort <<<"$registry_before") <(registry_names | LC_ALL=C sort))
[[ -z $registry_added ]] || fail "the install wrote to the registry: $(head -5 <<<"$registry_added")"

echo "== the first run of the installed exe"
VEMOKEEP_E2E_LAYOUT=$(vk_winpath "$stick") VEMOKEEP_E2E_HOME="PortableApps\\$folder" \
    "$root/tests/e2e/run-e2e.sh" "$driver" "$app/+Vemokeep.exe" \
    --gtest_filter=Stick.FirstStartInEnglishBacksUpTheWholeStick | tee "$scratch/e2e.log" || status=1
# A filter that matches nothing passes too: the case must have run.
grep -q '^\[  PASSED  \] 1 test\.' "$scratch/e2e.log" || fail "the first-run case did not pass"

echo "== installed over an earlier copy"
mkdir -p "$app/+Vemo/+Vemokeep" "$app/Data"
printf '[frmLanguages]\r\nOption2=-1\r\nOption1=0\r\n' >"$app/+Vemo/+Vemokeep/+Vemo.ini"
printf 'the user'"'"'s own\r\n' >"$app/Data/notes.txt"
cp -a "$app/+Vemo" "$app/Data" "$scratch/"
# An older program file, and one the older copy did not have.
printf 'an older help\r\n' >"$app/help.html"
rm "$app/Other/NOTICE.txt"
run_installer "$stick" '/DESTINATION=D:\PortableApps\' /SILENT
[[ $code -eq 0 ]] || fail "the second install ended with $code: $message"
expect_tree "$app" +Vemo/+Vemokeep/+Vemo.ini Data/notes.txt
cmp -s "$scratch/+Vemo/+Vemokeep/+Vemo.ini" "$app/+Vemo/+Vemokeep/+Vemo.ini" || fail "the settings file changed"
cmp -s "$scratch/Data/notes.txt" "$app/Data/notes.txt" || fail "the user's file changed"
expect_alone "$stick/PortableApps"

# refused NAME DRIVE DESTINATION WORDS: the install onto DRIVE (made as the case wants) fails with a message that
# says WORDS, and DRIVE is as it was.
refused() {
    local name=$1 drive=$2 destination=$3 words=$4 before
    echo "== refused: $name"
    before=$(snapshot "$drive")
    run_installer "$drive" "/DESTINATION=$destination" /SILENT
    [[ $code -ne 0 ]] || fail "$name: the install ended with 0"
    [[ $message == *"$words"* ]] || fail "$name: the message says '$message', wants '$words'"
    [[ $(snapshot "$drive") == "$before" ]] || fail "$name: the drive changed: $(diff <(echo "$before") <(snapshot "$drive"))"
}

mkdir -p "$scratch/blocked/PortableApps"
printf 'a file\r\n' >"$scratch/blocked/PortableApps/$folder"
refused "a file where the app's folder goes" "$scratch/blocked" 'D:\PortableApps\' \
    "A file is in the way: D:\\PortableApps\\$folder"

# mount_tmpfs FOLDER OPTIONS: true when FOLDER is now a tmpfs of its own (as root).
mount_tmpfs() {
    mkdir -p "$1"
    mount -t tmpfs -o "$2" vk-installer "$1" 2>/dev/null || return 1
    mounted+=("$1")
}
if mount_tmpfs "$scratch/readonly" ro,size=1m; then
    refused "a read-only drive" "$scratch/readonly" 'D:\PortableApps\' 'Cannot write into D:\PortableApps.'
else
    echo "run-installer: cannot mount a tmpfs here (needs root): the read-only drive is skipped" >&2
fi
# Too small for the tree: the unpacking fails halfway, after the folder above the app's was made.
if mount_tmpfs "$scratch/full" size=64k; then
    refused "a drive that runs full" "$scratch/full" 'D:\PortableApps\' 'Nothing was installed.'
else
    echo "run-installer: cannot mount a tmpfs here (needs root): the drive that runs full is skipped" >&2
fi
# An earlier copy with a program file that cannot be moved (the immutable mark): the files moved aside before it
# come back, the new ones go.
locked=$scratch/locked
mkdir -p "$locked/PortableApps"
cp -a "$app" "$locked/PortableApps/"
printf 'an older help\r\n' >"$locked/PortableApps/$folder/help.html"
if chattr +i "$locked/PortableApps/$folder/help.html" 2>/dev/null; then
    refused "a program file that cannot be replaced" "$locked" 'D:\PortableApps\' \
        "Cannot replace D:\\PortableApps\\$folder\\help.html"
    chattr -i "$locked/PortableApps/$folder/help.html"
else
    echo "run-installer: no immutable mark here (needs root): the file that cannot be replaced is skipped" >&2
fi

if [[ $folder == *64 ]]; then
    # A 32-bit Windows: a prefix of that kind beside the suite's, made once.
    win32_prefix=$WINEPREFIX-win32
    (
        export WINEPREFIX=$win32_prefix WINEARCH=win32
        flock 9
        if [[ ! -f $WINEPREFIX/.vk-ready ]]; then
            wineboot -i >/dev/null 2>&1 || true
            wineserver -w
            [[ ! -d $WINEPREFIX/drive_c/windows/syswow64 ]] || { echo "run-installer: $WINEPREFIX is not 32-bit" >&2; exit 1; }
            touch "$WINEPREFIX/.vk-ready"
        fi
    ) 9>"$win32_prefix.lock"
    mkdir -p "$scratch/old-windows"
    WINEPREFIX=$win32_prefix refused "a 32-bit Windows" "$scratch/old-windows" 'D:\PortableApps\' \
        "needs a 64-bit Windows"
fi

[[ $status -eq 0 ]] && echo "run-installer: $(basename "$installer") installs, upgrades and refuses as it should"
exit $status
