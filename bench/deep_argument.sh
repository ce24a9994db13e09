#!/usr/bin/env bash
# The whole-process rename-drop run of Vexlo (no review dialog, prefix "x_") on "a.txt DEEP b.txt",
# DEEP one argument of PARTS path parts, beside a plain run on "a.txt b.txt": the time (median of
# the rounds) and the peak memory of each. Such an argument should cost about what its length
# costs to read: its folder is resolved in one pass, up to its first part missing or too long.
#
#   missing      a/a/.../f, no "a" there
#   then-missing 1,000 folders that are there, then b/b/.../f
#   too-deep     a chain of 3,000 folders (deeper than PATH_MAX), then more parts
#   dot-dot      a/../a/../.../f, "a" there (resolves to f, which is renamed); at most 52,000
#                parts, which fill 128 KB
#   deepest-first  300 arguments a/.../f inside a chain of 2,000 folders, the deepest first (each
#                its own folder, none inside one seen before)
#
# One argument may hold at most 128 KB (MAX_ARG_STRLEN): PARTS stays at or below 64,000.
#
# usage: bench/deep_argument.sh [--build DIR] [--vexlo FILE] [--before FILE] [--rounds N] [PARTS]
#   --build DIR    a Release build holding bin/vexlo and bin/rename_drop_helper (build/release)
#   --vexlo FILE   the program to time (DIR/bin/vexlo)
#   --before FILE  an earlier build of the program, timed in the same rounds for a before/after
#   PARTS          the parts of the deep argument (60000)
set -euo pipefail

. "$(dirname "$0")/process_bench.sh"
bench_options 2,22 "$@"
parts=${positional[0]:-60000}
bench_require "$vexlo" "$helper" /usr/bin/time
bench_work_folder deep-argument-bench

# TEXT repeated COUNT times.
repeat() { yes "$1" | head -n "$2" | tr -d '\n' || true; }
# A chain of COUNT folders "a" in the current folder (mkdir -p goes deeper than PATH_MAX).
chain() { mkdir -p "$(repeat a/ "$1")"; }

# Makes the run folder for a layout and sets args; prints nothing.
prepare() {
    local layout=$1 dir=$2 i
    rm -rf "$dir"
    mkdir "$dir"
    cd "$dir"
    touch a.txt b.txt f
    case "$layout" in
    plain) args=(a.txt b.txt) ;;
    missing) args=(a.txt "$(repeat a/ $((parts - 1)))f" b.txt) ;;
    then-missing) chain 1000; args=(a.txt "$(repeat a/ 1000)$(repeat b/ $((parts - 1001)))f" b.txt) ;;
    too-deep) chain 3000; args=(a.txt "$(repeat a/ $((parts - 1)))f" b.txt) ;;
    dot-dot) mkdir a; args=(a.txt "$(repeat a/../ $((parts / 2 < 26000 ? parts / 2 : 26000)))f" b.txt) ;;
    deepest-first)
        chain 2000
        args=(a.txt)
        for ((i = 2000; i > 1700; --i)); do args+=("$(repeat a/ "$i")f"); done
        args+=(b.txt)
        ;;
    esac
    cd - >/dev/null
}

# Runs one program on a fresh folder of a layout; prints "microseconds peak-KB".
run_once() {
    local program=$1 layout=$2 dir="$work/run" status=0
    prepare "$layout" "$dir"
    local t0 t1
    t0=$(date +%s%N)
    (cd "$dir" && /usr/bin/time -f '%M' -o "$work/peak" "$program" "$rnp" "${args[@]}" >/dev/null 2>"$work/err") ||
        status=$?
    t1=$(date +%s%N)
    # A run that crashed (as a recursive resolver did) is told, not timed as a success.
    if [ "$status" -le 1 ] && { [ ! -e "$dir/x_a.txt" ] || [ ! -e "$dir/x_b.txt" ]; }; then
        echo "$program ($layout): exit $status, a.txt and b.txt not both renamed" >&2
        head -c 600 "$work/err" >&2
        exit 1
    fi
    echo "$(((t1 - t0) / 1000)) $(grep -Eo '^[0-9]+$' "$work/peak" | tail -1) $status"
}


programs=(after)
[ -z "$before" ] || programs+=(before)
layouts=(plain missing then-missing too-deep dot-dot deepest-first)

echo "vexlo: $vexlo"
[ -z "$before" ] || echo "before: $before"
echo "parts: $parts; rounds: $rounds, interleaved; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
if [ -z "$before" ]; then
    echo "| Layout | time | peak memory |"
    echo "|---|---|---|"
else
    echo "| Layout | before time | before peak | after time | after peak |"
    echo "|---|---|---|---|---|"
fi
for layout in "${layouts[@]}"; do
    declare -A times=() peaks=() failed=()
    for ((round = 0; round < rounds; ++round)); do
        for ((k = 0; k < ${#programs[@]}; ++k)); do
            p=${programs[$(((round + k) % ${#programs[@]}))]}
            program=$vexlo
            [ "$p" = after ] || program=$before
            read -r us kb status < <(run_once "$program" "$layout")
            times[$p]+="$us "
            peaks[$p]+="$kb "
            [ "$status" -le 1 ] || failed[$p]=" (exit $status)"
        done
    done
    # shellcheck disable=SC2086
    {
        at=$(median ${times[after]}) ap=$(median ${peaks[after]})
        if [ -n "$before" ]; then bt=$(median ${times[before]}) bp=$(median ${peaks[before]}); fi
    }
    if [ -z "$before" ]; then
        printf '| %s | %s%s | %s |\n' "$layout" "$(seconds "$at")" "${failed[after]:-}" "$(megabytes "$ap")"
    else
        printf '| %s | %s%s | %s | %s%s | %s |\n' "$layout" "$(seconds "$bt")" "${failed[before]:-}" \
            "$(megabytes "$bp")" "$(seconds "$at")" "${failed[after]:-}" "$(megabytes "$ap")"
    fi
    unset times peaks failed
done
echo
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
