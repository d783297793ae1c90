#!/usr/bin/env bash
# Measures the exe under Wine against plain Win32 yardsticks: start-up, a backup of a mixed stick and of one ten
# times larger in entries, the check, the restore and the changes of a backup, repeat backups with "link unchanged
# files" (unchanged, against the least such a run does, and after 1 % of the files changed), size and memory; prints
# each ratio beside its goal.
# Usage: bench/run.sh   VK_BENCH_RUNS=7 start-ups, VK_BENCH_COPIES=4 backups of the mixed stick,
#                       VK_BENCH_LARGE_COPIES=2 of the large one, VK_BENCH_TARGETS="win32 win64",
#                       VK_BENCH_WINEPREFIX the prefix (made on first use), VK_BENCH_JOBS=6 build jobs,
#                       VK_BENCH_ONLY=startup start-up, idle memory and size only, without the backups,
#                       VK_BENCH_BEFORE=DIR start-up also of DIR/build/<target>/+Vemokeep.exe, an earlier build
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source tools/wine-env.sh

runs="${VK_BENCH_RUNS:-7}"
copies="${VK_BENCH_COPIES:-4}"
large_copies="${VK_BENCH_LARGE_COPIES:-2}"
targets="${VK_BENCH_TARGETS:-win32 win64}"
only="${VK_BENCH_ONLY:-}"
case "$only" in
  "" | startup) ;;
  *) echo "bench: VK_BENCH_ONLY is startup or unset, not $only" >&2; exit 2 ;;
esac
work="$root/build/bench"
mixed="$work/stick"
large="$work/large"
target="$work/target"
results="$work/results.txt"

vk_wine_env "${VK_BENCH_WINEPREFIX:-$HOME/.local/share/vemokeep-wine-bench}"

mkdir -p "$work"
: >"$results"

# -- the exe and the helpers, each for the target it is measured on
# (the helpers land in build/<target>/bench)
for t in $targets; do
  cmake --preset "$t" >/dev/null
  cmake --build --preset "$t" --parallel "${VK_BENCH_JOBS:-6}" --target vemokeep bench_probe bench_minimal_window \
    bench_minimal_cc6 bench_direct_copy >/dev/null
done

# -- the sticks, each made once: a few thousand small files in nested folders and a few large ones; and about
# 30,000 small files, ten times the entries
make_stick() {
  local dir=$1 id=$2
  [ "$(cat "$dir.id" 2>/dev/null)" = "$id" ] && return 0
  rm -rf "$dir"
  python3 - "$dir" "$id" <<'EOF'
import os, random, sys
root, kind = sys.argv[1], sys.argv[2]
rng = random.Random(1)

def write(path, size):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(os.urandom(size))

if kind.startswith("v1-3000x"):
    for i in range(3000):
        write(os.path.join(root, "docs", f"year{i % 6}", f"project{i % 50:02d}", f"note{i:04d}.txt"),
              rng.randint(1024, 32 * 1024))
    os.makedirs(os.path.join(root, "media"), exist_ok=True)
    for i in range(4):
        with open(os.path.join(root, "media", f"video{i}.bin"), "wb") as f:
            for _ in range(48):
                f.write(os.urandom(1 << 20))
else:
    for i in range(30000):
        write(os.path.join(root, "docs", f"year{i % 10}", f"project{i % 1000 // 10:02d}", f"note{i:05d}.txt"),
              rng.randint(256, 4096))
EOF
  echo "$id" >"$dir.id"
}
make_stick "$mixed" "v1-3000x1..32k-4x48M"
[ "$only" = startup ] || make_stick "$large" "v1-30000x256..4k"
mkdir -p "$target"

# -- a display and a prefix of our own; the stick is E:, the target D:
vk_xvfb 1280x1024x24
cleanup() {
  wineserver -w 2>/dev/null || true
  kill "$VK_XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY="$VK_XVFB_DISPLAY"

vk_wine_prefix
wineserver -w
vk_map_drive d "$target"

# key=value lines of a helper, with its target and run number prefixed, into the results file
measure() {
  local t=$1 what=$2 run=$3
  shift 3
  local out
  out=$(timeout 900 wine "$@" 2>/dev/null | tr -d '\r') || { echo "bench: $t $what failed: $out" >&2; return 0; }
  echo "$out" | sed -n "s/^\([a-z_]*\)=\(.*\)$/$t $what $run \1 \2/p" >>"$results"
}

# Written out too, so that one copy's writes are not still reaching the disk during the next.
clear_target() {
  find "$target" -mindepth 1 -delete
  sync
}

# What reached the target must be the whole stick, or the timing means nothing.
check_copy() {
  local t=$1 what=$2 run=$3 dest=$4
  local want got
  # The stick's note of its last backups is written after each backup, so the first backup has none: not counted.
  want=$(find "$stick" -type f ! -name '+Vemokeep_Targets.ini' | wc -l)
  # A complete backup's record stands beside its folder, not inside it: not one of the stick's files.
  got=$(($(find "$dest" -type f ! -name '+Vemokeep_Targets.ini' | wc -l) - $(find "$dest" -maxdepth 1 -type f \( -name '+Vemokeep_*.ini' -o -name '+Vemokeep_*.sha256' \) | wc -l)))
  echo "$t $what $run files $got" >>"$results"
  echo "$t $what $run want $want" >>"$results"
  [ "$got" -eq "$want" ] || echo "bench: $t $what copied $got of $want files" >&2
}

# The stick's settings: in English, the drive list on the first drive (the run picks D: itself), linking 0 or 1.
settings() {
  printf '[Hauptform]\r\nDrive1=0\r\n[frmLanguages]\r\nOption2=0\r\nOption1=-1\r\n[Linking]\r\nLink=%s\r\n' "$1" \
    >"$stick/+Vemo/+Vemokeep/+Vemo.ini"
}

# The stick on E: with the exe on it.
use_stick() {
  stick=$1
  wineserver -w
  vk_map_drive e "$stick"
  cp "build/$t/+Vemokeep.exe" "$stick/+Vemokeep.exe"
  rm -f "$stick/+Vemokeep-before.exe"
  [ -z "${VK_BENCH_BEFORE:-}" ] || cp "$VK_BENCH_BEFORE/build/$t/+Vemokeep.exe" "$stick/+Vemokeep-before.exe"
  mkdir -p "$stick/+Vemo/+Vemokeep"
  settings 0
}

# The newest backup folder on the target.
newest_backup() {
  find "$target/+Vemokeep" -mindepth 1 -maxdepth 1 -type d -printf '%T@ %f\n' | sort -n | tail -1 | cut -d' ' -f2-
}

# With "link unchanged files", after the full backup just made without it: a first repeat of the unchanged stick,
# which protects each file once, then a second, as every later one is, against its floor: one read of the stick
# and of the backup it shares, a hard link a file into a fresh folder as deep, one listing of that (removed again,
# and written out as a cleared target is); then one after 1 % of the files changed against the shell's copy of
# just those (the list for it in $work/changed.txt) plus one listing of the stick and of the backup it shares.
linked_backups() {
  local what=$1 i=$2 first second fresh="$target/+Vemokeep/+Vemokeep_0000-00-00"
  settings 1
  measure "$t" "$what-linked-first" "$i" "$probe" backup "$exe" 'E:\' 'd:'
  first=$(newest_backup)
  check_copy "$t" "$what-linked-first" "$i" "$target/+Vemokeep/$first"
  measure "$t" "$what-linked" "$i" "$probe" backup "$exe" 'E:\' 'd:'
  second=$(newest_backup)
  check_copy "$t" "$what-linked" "$i" "$target/+Vemokeep/$second"
  measure "$t" "$what-floor" "$i" "$probe" floor 'E:\' "D:\\+Vemokeep\\$first" 'D:\+Vemokeep\+Vemokeep_0000-00-00'
  check_copy "$t" "$what-floor" "$i" "$fresh"
  rm -rf "$fresh"
  sync
  measure "$t" "$what-list" "$i" "$probe" list 'E:\' "D:\\+Vemokeep\\$first"
  python3 - "$stick" "$work/changed.txt" "$target/changed" <<'PY'
import os, sys
stick, listing, into = sys.argv[1:4]
names = sorted(os.path.relpath(os.path.join(d, f), stick) for d, _, fs in os.walk(stick) for f in fs
               if not f.startswith("+Vemo") and "+Vemo" not in d)
with open(listing, "w") as out:
    for name in names[::100]:
        path = os.path.join(stick, name)
        size = os.path.getsize(path)
        with open(path, "r+b") as f:
            f.write(os.urandom(size))
        os.makedirs(os.path.dirname(os.path.join(into, name)), exist_ok=True)
        win = name.replace("/", "\\")
        out.write(f"E:\\{win}\tD:\\changed\\{win}\n")
PY
  measure "$t" "$what-changed" "$i" "$probe" backup "$exe" 'E:\' 'd:'
  check_copy "$t" "$what-changed" "$i" "$target/+Vemokeep/$(newest_backup)"
  measure "$t" "$what-changed-copy" "$i" "$direct" "@$(vk_winpath "$work/changed.txt")"
  if [ "$what" = mixed ]; then
    # Changes of that backup against the one before, beside one listing of both.
    measure "$t" changes-exe "$i" "$probe" changes "$exe" 'E:\' 'd:'
    measure "$t" changes-list "$i" "$probe" list "D:\\+Vemokeep\\$(newest_backup)" "D:\\+Vemokeep\\$second"
  fi
  settings 0
}

# Backups through the exe and direct calls of the same copy, interleaved; `what` tells the sticks apart.
backups() {
  local what=$1 count=$2 shallow=$3 i
  for i in $(seq "$count"); do
    clear_target
    measure "$t" "$what-exe" "$i" "$probe" backup "$exe" 'E:\' 'd:'
    check_copy "$t" "$what-exe" "$i" "$target/+Vemokeep"
    if [ "$what" = mixed ]; then
      # The check of that backup against one read of its files, side by side.
      local folder
      folder=$(find "$target/+Vemokeep" -mindepth 1 -maxdepth 1 -type d | head -1)
      measure "$t" "check-exe" "$i" "$probe" check "$exe" 'E:\' 'd:'
      measure "$t" "check-read" "$i" "$probe" read "D:\\+Vemokeep\\$(basename "$folder")"
      # A restore of it into an empty folder, with its check, against one shell copy of its content plus one read
      # of what arrived.
      mkdir -p "$target/restored"
      measure "$t" "restore-exe" "$i" "$probe" restore "$exe" 'E:\' 'd:' 'D:\restored'
      check_copy "$t" "restore-exe" "$i" "$target/restored"
      measure "$t" "restore-copy" "$i" "$direct" "D:\\+Vemokeep\\$(basename "$folder")\\*.*" 'D:\copied'
      check_copy "$t" "restore-copy" "$i" "$target/copied"
      measure "$t" "restore-read" "$i" "$probe" read 'D:\copied'
      rm -rf "$target/restored" "$target/copied"
      sync
    fi
    linked_backups "$what" "$i"
    if [ "$shallow" = yes ]; then
      clear_target
      measure "$t" "$what-direct" "$i" "$direct" 'E:\*.*' 'D:\direct'
      check_copy "$t" "$what-direct" "$i" "$target/direct"
    fi
    # Wine's copy slows with the depth and length of the destination, so also one as deep as the exe's.
    clear_target
    measure "$t" "$what-deep" "$i" "$direct" 'E:\*.*' 'D:\+Vemokeep\+Vemokeep_0000-00-00'
    check_copy "$t" "$what-deep" "$i" "$target/+Vemokeep"
  done
  clear_target
}

for t in $targets; do
  use_stick "$mixed"
  probe=$(vk_winpath "$root/build/$t/bench/probe.exe")
  minimal=$(vk_winpath "$root/build/$t/bench/minimal_window.exe")
  minimal_cc6=$(vk_winpath "$root/build/$t/bench/minimal_cc6.exe")
  direct=$(vk_winpath "$root/build/$t/bench/direct_copy.exe")
  exe='E:\+Vemokeep.exe'

  echo "== $t: start-up, $runs runs each, interleaved"
  # The first start of each pays for loading Wine's libraries from disk.
  wine "$probe" start "$exe" 'E:\' >/dev/null 2>&1 || true
  wine "$probe" start "$minimal" 'E:\' "vk minimal window" >/dev/null 2>&1 || true
  wine "$probe" start "$minimal_cc6" 'E:\' "vk minimal window" >/dev/null 2>&1 || true
  before='E:\+Vemokeep-before.exe'
  [ -z "${VK_BENCH_BEFORE:-}" ] || wine "$probe" start "$before" 'E:\' >/dev/null 2>&1 || true
  for i in $(seq "$runs"); do
    measure "$t" exe-start "$i" "$probe" start "$exe" 'E:\'
    [ -z "${VK_BENCH_BEFORE:-}" ] || measure "$t" before-start "$i" "$probe" start "$before" 'E:\'
    measure "$t" minimal-start "$i" "$probe" start "$minimal" 'E:\' "vk minimal window"
    measure "$t" cc6-start "$i" "$probe" start "$minimal_cc6" 'E:\' "vk minimal window"
  done
  # Not on the stick that the backups copy.
  rm -f "$stick/+Vemokeep-before.exe"

  if [ "$only" != startup ]; then
    echo "== $t: backup of the mixed stick, $copies runs each, interleaved"
    backups mixed "$copies" yes
    echo "== $t: backup of the large stick, $large_copies runs each, interleaved"
    use_stick "$large"
    backups large "$large_copies" no
  fi
  echo "$t exe 1 size $(stat -c %s "build/$t/+Vemokeep.exe")" >>"$results"
done

sizes() { du -sb --exclude=+Vemokeep.exe --exclude=+Vemo "$1" | cut -f1; }
files() { find "$1" -type f -not -name +Vemokeep.exe -not -path '*/+Vemo/*' | wc -l; }
if [ "$only" = startup ]; then
  copies=0 large_copies=0
fi
large_files=0 large_bytes=0
[ -d "$large" ] && large_files=$(files "$large") large_bytes=$(sizes "$large")
python3 - "$results" "$runs" "$copies" "$large_copies" "$(files "$mixed")" "$(sizes "$mixed")" \
  "$large_files" "$large_bytes" <<'EOF'
import statistics, sys
from collections import defaultdict

values = defaultdict(dict)  # (target, what, key) -> {run: value}
for line in open(sys.argv[1]):
    t, what, run, key, value = line.split()
    values[(t, what, key)][run] = float(value)
runs, copies, large_copies = sys.argv[2:5]
mixed_files, mixed_mb = int(sys.argv[5]), int(sys.argv[6]) / 1e6
large_files, large_mb = int(sys.argv[7]), int(sys.argv[8]) / 1e6
nan = float("nan")

def med(t, what, key):
    v = values.get((t, what, key))
    return statistics.median(v.values()) if v else nan

# A base is one measure or a tuple of several, each a name (its figure under the row's key) or a (name, key) pair.
def parts(base, key):
    return [(x, key) if isinstance(x, str) else x for x in (base if isinstance(base, tuple) else (base,))]

# The median of the ratios of runs made side by side, so that the machine's drift between pairs cancels. A base
# of several measures is their sum in each run.
def ratio(t, ours, base, key):
    a = values.get((t, ours, key), {})
    b = [values.get((t, x, k), {}) for x, k in parts(base, key)]
    pairs = [a[r] / sum(x[r] for x in b) for r in a if all(r in x for x in b) and sum(x[r] for x in b)]
    return statistics.median(pairs) if pairs else nan

def med_sum(t, base, key):
    return sum(med(t, x, k) for x, k in parts(base, key))

def num(x, width, digits=0):
    return f"{x:{width}.{digits}f}" if x == x else " " * width

print(f"\nmixed stick: {mixed_files} files, {mixed_mb:.0f} MB; large stick: {large_files} files, {large_mb:.0f} MB;")
print(f"medians of {runs} start-ups, {copies} backups of the mixed stick and {large_copies} of the large one")
print(f"{'target':7} {'measure':38} {'+Vemokeep':>10} {'yardstick':>10} {'ratio':>6} {'goal':>7}  yardstick")
for t in sorted({k[0] for k in values}):
    rows = [
        ("start-up to window shown (ms)", "exe-start", "minimal-start", "startup_ms", 1.10, "minimal window"),
        ("start-up to window shown (ms)", "exe-start", "cc6-start", "startup_ms", None,
         "the same with the program's manifest (common controls 6)"),
        ("start-up to window shown (ms)", "exe-start", "before-start", "startup_ms", None,
         "the earlier build of VK_BENCH_BEFORE"),
        ("backup with hashing, mixed stick (ms)", "mixed-exe", "mixed-deep", "copy_ms", 1.10,
         "one SHFileOperationA into a folder as deep"),
        ("backup, mixed stick (ms)", "mixed-exe", "mixed-direct", "copy_ms", None, "the same into D:\\direct"),
        ("backup with hashing, large stick (ms)", "large-exe", "large-deep", "copy_ms", 1.10,
         "one SHFileOperationA into a folder as deep"),
        ("check of the mixed stick's backup (ms)", "check-exe", "check-read", "check_ms", 1.20,
         "one read of its files"),
        ("restore and its check, mixed (ms)", "restore-exe", (("restore-copy", "copy_ms"), ("restore-read", "check_ms")),
         "restore_ms", 1.10, "one shell copy of the backup's content, plus one read of it"),
        ("Changes, mixed after 1 % (ms)", "changes-exe", (("changes-list", "copy_ms"),), "changes_ms", 1.50,
         "one listing of that backup and of the one before it"),
        *[row for s, stick in (("mixed", "mixed stick"), ("large", "large stick")) for row in (
            (f"linked repeat, {stick} (ms)", f"{s}-linked", f"{s}-floor", "copy_ms", 1.20,
             "one read of the stick and of the earlier backup, a link a file, one listing of the new folder"),
            (f"first linked repeat, {stick} (ms)", f"{s}-linked-first", f"{s}-floor", "copy_ms", None,
             "the same; after a backup without linking, each file protected once"),
            (f"full backup against linked, {s} (x)", f"{s}-exe", f"{s}-linked", "copy_ms", -20,
             "the linked repeat of the unchanged stick"),
            (f"linked after 1 % changed, {s} (ms)", f"{s}-changed", (f"{s}-changed-copy", f"{s}-list"), "copy_ms",
             1.20, "one shell copy of just those files, plus one listing of the stick and of the earlier backup"),
        )],
        ("peak working set, idle (KB)", "exe-start", "minimal-start", "peak_kb", 1.20, "minimal window"),
        ("peak working set, idle (KB)", "exe-start", "cc6-start", "peak_kb", None,
         "the same with the program's manifest"),
        ("peak working set, backup (KB)", "mixed-exe", "mixed-direct", "peak_kb", 1.25, "one SHFileOperationA"),
        ("peak working set, large backup (KB)", "large-exe", "large-deep", "peak_kb", 1.25, "one SHFileOperationA"),
    ]
    for name, ours, base, key, goal, what in rows:
        # A yardstick given for scale only, and not measured in this run (the earlier build's start-up), stays out.
        if goal is None and not any((t, x, k) in values for x, k in parts(base, key)):
            continue
        r = ratio(t, ours, base, key)
        # A negative goal is a speed-up to reach: at least that many times.
        goal_text = f">= {-goal:.0f}" if goal and goal < 0 else f"<= {goal:.2f}" if goal else ""
        print(f"{t:7} {name:38} {num(med(t, ours, key), 10)} {num(med_sum(t, base, key), 10)} {num(r, 6, 2)} "
              f"{goal_text:>7}  {what}")
    print(f"{t:7} {'exe size (KB)':36} {num(med(t, 'exe', 'size') / 1024, 10)} {'':10} {'':6} {'<= 512':>7}")
for (t, what, key), got in sorted(values.items()):
    if key == "files":
        want = values.get((t, what, "want"), {})
        short = [r for r in got if got[r] != want.get(r)]
        if short:
            print(f"warning: {t} {what} did not copy the whole stick in run(s) {', '.join(short)}")
    if key == "hung":
        print(f"warning: {t} {what}: the exe did not end after WM_CLOSE in some run")
EOF
echo "raw figures: $results"
