# Shared by the whole-process benchmarks of the run without windows (rename_drop.sh,
# folder_follow.sh, deep_argument.sh): their options, the prefix settings file and the program's
# environment, and the figures they print. Sourced, not run.

# Reads the common options into build, vexlo, before and rounds; the other words go into
# `positional`. `help_lines` is the range of the script's own lines that --help prints.
bench_options() {
    local help_lines=$1
    shift
    build=build/release
    vexlo=""
    before=""
    rounds=5
    positional=()
    while [ $# -gt 0 ]; do
        case "$1" in
        --build) build=$2; shift 2 ;;
        --vexlo) vexlo=$2; shift 2 ;;
        --before) before=$(realpath "$2"); shift 2 ;;
        --rounds) rounds=$2; shift 2 ;;
        -h | --help) sed -n "${help_lines}p" "$0"; exit 0 ;;
        *) positional+=("$1"); shift ;;
        esac
    done
    vexlo=$(realpath -m "${vexlo:-$build/bin/vexlo}")
    helper=$(realpath -m "$build/bin/rename_drop_helper")
}

# Stops with a line on what to install or build when a tool the script calls is missing.
bench_require() {
    local tool
    for tool in "$@"; do
        if [ ! -x "$tool" ]; then
            echo "missing $tool" >&2
            case "$tool" in
            */file-rename) echo "install the Debian package \"rename\"" >&2 ;;
            */time) echo "install the Debian package \"time\"" >&2 ;;
            *) echo "configure $build with -DMORVANE_BENCH=ON and build vexlo and rename_drop_helper" >&2 ;;
            esac
            exit 1
        fi
    done
}

# Makes the work folder `work` (removed on exit) under $TMPDIR with the settings file `rnp` of
# the prefix "x_", and gives the program an environment of its own there.
bench_work_folder() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/home" "$work/config"
    rnp="$work/prefix.rnp"
    "$helper" rnp "$rnp" x_
    export QT_QPA_PLATFORM=offscreen VEXLO_HOME="$work/home" VEXLO_MESSAGES=stderr
    export HOME="$work" XDG_CONFIG_HOME="$work/config"
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
maximum() { printf '%s\n' "$@" | sort -n | tail -1; }
seconds() { awk -v us="$1" 'BEGIN { printf "%.3f s", us / 1e6 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", a / b }'; }
megabytes() { awk -v kb="$1" 'BEGIN { printf "%.0f MB", kb / 1024 }'; }
