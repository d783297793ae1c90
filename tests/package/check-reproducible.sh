#!/usr/bin/env bash
# Makes the release of one target twice, as two machines would from one commit: from two copies of the tree at
# different absolute paths, in different time zones and with different umasks. The exes, ZIPs, installers and
# checksums must be the same byte for byte.
set -euo pipefail

if [[ $# -ne 1 || ($1 != win32 && $1 != win64) ]]; then
    echo "usage: check-reproducible.sh win32|win64" >&2
    exit 2
fi
arch=$1
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vk-reproducible.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# The tree as it is now (changes not yet committed included), without builds or anything git ignores, as a
# checkout of one commit made at the time of the last one: as a clone, it gives the release that time.
epoch=$(git -C "$root" log -1 --format=%ct)
unset SOURCE_DATE_EPOCH
copy_tree() {
    mkdir -p "$1"
    git -C "$root" ls-files -z --cached --others --exclude-standard |
        tar -C "$root" --null --files-from=- --ignore-failed-read -cf - 2>/dev/null | tar -C "$1" -xf -
    git -C "$1" init -q
    git -C "$1" add -A
    GIT_AUTHOR_DATE="@$epoch +0000" GIT_COMMITTER_DATE="@$epoch +0000" git -C "$1" -c user.name=check \
        -c user.email=check@localhost -c commit.gpgsign=false commit -q --no-verify -m "the tree under test"
}

first=$scratch/a/src
second=$scratch/another/machine/with/a/deeper/vemokeep
copy_tree "$first"
copy_tree "$second"
(umask 022 && TZ=UTC "$first/tools/release" --arch "$arch" "$scratch/a/out") >"$scratch/first.log" 2>&1 ||
    { cat "$scratch/first.log"; exit 1; }
(umask 077 && TZ=Pacific/Kiritimati "$second/tools/release" --arch "$arch" "$scratch/another/out") \
    >"$scratch/second.log" 2>&1 || { cat "$scratch/second.log"; exit 1; }

status=0
compare() {
    if [[ ! -f $1 || ! -f $2 ]]; then
        echo "check-reproducible: missing: $1 or $2"
        status=1
    elif ! cmp -- "$1" "$2"; then
        status=1
    fi
}
compare "$scratch/a/out/$arch-build/+Vemokeep.exe" "$scratch/another/out/$arch-build/+Vemokeep.exe"
made=0
for file in "$scratch/a/out/"+Vemokeep-* "$scratch/a/out/"VemokeepPortable*.paf.exe*; do
    [[ -f $file ]] || continue
    compare "$file" "$scratch/another/out/$(basename "$file")"
    made=$((made + 1))
done
if [[ $made -ne 6 ]]; then
    echo "check-reproducible: the release of $arch made $made files, wants two ZIPs, the installer and their checksums"
    status=1
fi
[[ $status -eq 0 ]] && echo "check-reproducible: $arch: the exe, both ZIPs, the installer and their checksums are the same from both trees"
exit $status
