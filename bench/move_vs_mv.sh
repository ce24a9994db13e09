#!/bin/bash
# A move of a folder of small files to another file system (tmpfs to the disk's temporary folder)
# by the program ("Move Checked To": a copy, then the removal of what was copied and is unchanged)
# beside mv of the same folder, side by side, in rounds; prints the median times, their ratio and
# the peak memory of each. Needs a build with -DMORVANE_BENCH=ON (its move_helper) and
# /usr/bin/time (Debian package "time").
#
#   bench/move_vs_mv.sh [--build build/release] [--before OLD/bin/move_helper] [--rounds 5]
#                       [--from /dev/shm] [--to $TMPDIR] [COUNT]
#
# COUNT files (100,000 unless given) of about 100 bytes, 1,000 to a folder. The folders moved are
# made anew before each move (not timed). --before times an earlier build's helper in the same
# rounds.
set -euo pipefail

build=build/release
rounds=5
before=""
from=/dev/shm
to=${TMPDIR:-/tmp}
count=100000
while [ $# -gt 0 ]; do
    case "$1" in
    --build) build=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --before) before=$(realpath "$2"); shift 2 ;;
    --from) from=$2; shift 2 ;;
    --to) to=$2; shift 2 ;;
    -h | --help) sed -n '2,13p' "$0"; exit 0 ;;
    *) count=$1; shift ;;
    esac
done
helper=$(realpath -m "$build/bin/move_helper")
for tool in "$helper" /usr/bin/time; do
    if [ ! -x "$tool" ]; then
        echo "missing $tool (configure $build with -DMORVANE_BENCH=ON and build move_helper; Debian package \"time\")" >&2
        exit 1
    fi
done
if [ "$(stat -c %d "$from")" = "$(stat -c %d "$to")" ]; then
    echo "$from and $to are on one file system: the move would be a rename" >&2
    exit 1
fi

src=$(mktemp -d "$from/move_vs_mv.XXXXXX")
dst=$(mktemp -d "$to/move_vs_mv.XXXXXX")
trap 'rm -rf "$src" "$dst"' EXIT

# Runs "$@" under /usr/bin/time; prints "SECONDS KILOBYTES".
measured() {
    local out
    out=$(/usr/bin/time -f '%e %M' "$@" 2>&1 >/dev/null | tail -1)
    echo "$out"
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
maximum() { printf '%s\n' "$@" | sort -n | tail -1; }

ours=() mvs=() olds=() ours_kb=() mv_kb=() old_kb=()
sides="ours mv"
[ -n "$before" ] && sides="ours mv before"
for ((round = 1; round <= rounds; round++)); do
    for who in $sides; do
        rm -rf "$src/tree" "$dst/tree"
        "$helper" make "$src/tree" "$count"
        sync
        if [ $who = ours ]; then
            read -r s kb < <(measured "$helper" move "$src/tree" "$dst/tree")
            ours+=("$s") ours_kb+=("$kb")
        elif [ $who = mv ]; then
            read -r s kb < <(measured mv "$src/tree" "$dst/tree")
            mvs+=("$s") mv_kb+=("$kb")
        else
            read -r s kb < <(measured "$before" move "$src/tree" "$dst/tree")
            olds+=("$s") old_kb+=("$kb")
        fi
        if [ -e "$src/tree" ] || [ "$(find "$dst/tree" -type f | wc -l)" != "$count" ]; then
            echo "round $round: $who did not move all $count files" >&2
            exit 1
        fi
    done
    echo "round $round: ours ${ours[-1]} s (${ours_kb[-1]} KB), mv ${mvs[-1]} s (${mv_kb[-1]} KB)" \
        "${before:+, before ${olds[-1]} s (${old_kb[-1]} KB)}"
done
o=$(median "${ours[@]}")
m=$(median "${mvs[@]}")
echo "$count files from $from to $to, median of $rounds rounds:"
echo "  ours  $o s, peak memory $(maximum "${ours_kb[@]}") KB"
echo "  mv    $m s, peak memory $(maximum "${mv_kb[@]}") KB"
awk -v a="$o" -v b="$m" 'BEGIN { printf "  ours/mv %.2fx\n", a / b }'
if [ -n "$before" ]; then
    b=$(median "${olds[@]}")
    echo "  before $b s, peak memory $(maximum "${old_kb[@]}") KB"
    awk -v a="$o" -v b="$b" 'BEGIN { printf "  ours/before %.2fx\n", a / b }'
fi
