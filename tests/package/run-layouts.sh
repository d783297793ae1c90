#!/usr/bin/env bash
# Unpacks each release ZIP as a user would and runs the acceptance suite's first-run case from it, the exe
# started where its layout puts it: the stick's root for the plain ZIP, PortableApps\<its folder> for the
# PortableApps.com one (VemokeepPortable, the 64-bit one VemokeepPortable64).
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: run-layouts.sh FOLDER_WITH_THE_ZIPS test_e2e.exe" >&2
    exit 2
fi
zips=$(readlink -f "$1")
driver=$(readlink -f "$2")
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

plain=$(find "$zips" -maxdepth 1 -name '+Vemokeep-*-win??.zip')
portable=$(find "$zips" -maxdepth 1 -name '+Vemokeep-*-win??-PortableApps.zip')
if [[ $(wc -w <<<"$plain") -ne 1 || $(wc -w <<<"$portable") -ne 1 ]]; then
    echo "run-layouts: wants one plain and one PortableApps ZIP in $zips" >&2
    exit 1
fi
# The checksums as a user checks them.
(cd "$zips" && sha256sum --check --strict -- "$(basename "$plain").sha256" "$(basename "$portable").sha256")

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vk-layouts.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

windows_path() {
    local path=$1
    echo "Z:${path//\//\\}"
}

status=0
run_layout() {
    local name=$1 zip=$2 into=$3 home=$4
    mkdir -p "$scratch/$name/$into"
    unzip -q "$zip" -d "$scratch/$name/$into"
    echo "== first run from the $name layout: ${home:-the root of the stick}"
    VEMOKEEP_E2E_LAYOUT=$(windows_path "$scratch/$name") VEMOKEEP_E2E_HOME=$home \
        "$root/tests/e2e/run-e2e.sh" "$driver" "$scratch/$name/${home//\\//}/+Vemokeep.exe" \
        --gtest_filter=Stick.FirstStartInEnglishBacksUpTheWholeStick | tee "$scratch/$name.log" || status=1
    # A filter that matches nothing passes too: the case must have run.
    grep -q '^\[  PASSED  \] 1 test\.' "$scratch/$name.log" || { echo "run-layouts: the first-run case did not pass" >&2; status=1; }
}
run_layout plain "$plain" "" ""
folder=$(unzip -Z1 "$portable" | cut -d/ -f1 | sort -u)
if [[ $(wc -w <<<"$folder") -ne 1 ]]; then
    echo "run-layouts: wants one folder at the top of $portable, has: $folder" >&2
    exit 1
fi
run_layout portable "$portable" PortableApps "PortableApps\\$folder"
exit $status
