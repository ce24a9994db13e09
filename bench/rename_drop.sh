#!/usr/bin/env bash
# The whole-process rename-drop run of Vexlo (no review dialog, prefix "x_") timed against perl
# rename (file-rename from the Debian package "rename") and a bare rename(2) loop, on fresh folders
# of COUNT empty files, each run inside the folder with relative names. The runs of a round are
# interleaved and the order turns each round; times are medians of the rounds, peak memory is the
# highest maximum resident size /usr/bin/time reports.
#
# usage: bench/rename_drop.sh [--build DIR] [--vexlo FILE] [--before FILE] [--rounds N] [COUNT...]
#   --build DIR    a Release build holding bin/vexlo and bin/rename_drop_helper (build/release)
#   --vexlo FILE   the program to time (DIR/bin/vexlo), e.g. a copy kept from another build
#   --before FILE  an earlier build of the program, timed in the same rounds for a before/after
#   COUNT...       folder sizes (1000 10000 100000)
set -euo pipefail

. "$(dirname "$0")/process_bench.sh"
bench_options 2,13 "$@"
counts=("${positional[@]}")
[ ${#counts[@]} -gt 0 ] || counts=(1000 10000 100000)
bench_require "$vexlo" "$helper" /usr/bin/time /usr/bin/file-rename
bench_work_folder rename-drop-bench

runners=(vexlo perl loop)
befores=()
[ -z "$before" ] || runners+=(before)

# Runs one tool on a fresh folder of $count files; prints "<seconds> <peak KiB>".
run_once() {
    local tool=$1 count=$2 dir="$work/run" cmd
    rm -rf "$dir"
    mkdir "$dir"
    (cd "$dir" && "$helper" make "$count")
    case "$tool" in
    vexlo) cmd=("$vexlo" "$rnp") ;;
    before) cmd=("$before" "$rnp") ;;
    perl) cmd=(/usr/bin/file-rename 's/^/x_/') ;;
    loop) cmd=("$helper" loop x_) ;;
    esac
    local t0 t1 status=0
    t0=$(date +%s%N)
    (cd "$dir" && /usr/bin/time -f %M -o "$work/peak" "${cmd[@]}" "${names[@]}" >/dev/null 2>"$work/err") || status=$?
    t1=$(date +%s%N)
    local renamed
    renamed=$(find "$dir" -maxdepth 1 -name 'x_*' | wc -l)
    if [ "$status" -ne 0 ] || [ "$renamed" -ne "$count" ]; then
        echo "$tool on $count files: exit $status, $renamed renamed" >&2
        head -5 "$work/err" >&2
        exit 1
    fi
    echo "$(( (t1 - t0) / 1000 )) $(tail -1 "$work/peak")"
}


echo "vexlo: $vexlo"
[ -z "$before" ] || echo "before: $before"
echo "rounds: $rounds, interleaved; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| Files | vexlo rename-drop run | perl rename | rename(2) loop | vexlo/perl | vexlo/loop | peak vexlo | peak perl | peak loop |"
echo "|---|---|---|---|---|---|---|---|---|"
for count in "${counts[@]}"; do
    mapfile -t names < <(seq -f '%06g.t' 0 $((count - 1)))
    declare -A times=() peaks=()
    for ((round = 0; round < rounds; ++round)); do
        for ((k = 0; k < ${#runners[@]}; ++k)); do
            tool=${runners[$(((round + k) % ${#runners[@]}))]}
            read -r us kib < <(run_once "$tool" "$count")
            times[$tool]+="$us "
            peaks[$tool]+="$kib "
        done
    done
    # shellcheck disable=SC2086
    {
        tv=$(median ${times[vexlo]}) tp=$(median ${times[perl]}) tl=$(median ${times[loop]})
        mv=$(maximum ${peaks[vexlo]}) mp=$(maximum ${peaks[perl]}) ml=$(maximum ${peaks[loop]})
    }
    printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$count" "$(seconds "$tv")" "$(seconds "$tp")" \
        "$(seconds "$tl")" "$(ratio "$tv" "$tp")" "$(ratio "$tv" "$tl")" "$(megabytes "$mv")" "$(megabytes "$mp")" "$(megabytes "$ml")"
    if [ -n "$before" ]; then
        # shellcheck disable=SC2086
        tb=$(median ${times[before]}) mb=$(maximum ${peaks[before]})
        befores+=("| $count | $(seconds "$tb") | $(seconds "$tv") | $(ratio "$tb" "$tp") | $(ratio "$tv" "$tp") | $(ratio "$tb" "$tl") | $(ratio "$tv" "$tl") | $(megabytes "$mb") | $(megabytes "$mv") |")
    fi
    unset times peaks
done
if [ -n "$before" ]; then
    echo
    echo "| Files | before | after | before/perl | after/perl | before/loop | after/loop | peak before | peak after |"
    echo "|---|---|---|---|---|---|---|---|---|"
    printf '%s\n' "${befores[@]}"
fi
echo
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
